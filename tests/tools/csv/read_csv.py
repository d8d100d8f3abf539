# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a CSV file with Python's csv module, strictly, as RFC 4180 has it
(UTF-8 with a byte order mark), and prints its rows as JSON. Fails when the
records do not all end with CR LF or the rows differ in length."""
import csv
import json
import sys

with open(sys.argv[1], "rb") as raw:
    data = raw.read()
if not data.startswith(b"\xef\xbb\xbf"):
    sys.exit("no byte order mark")
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f, strict=True))
if len({len(row) for row in rows}) > 1:
    sys.exit("rows of different lengths")
# Every record ends with CR LF: as many as there are records, the breaks
# inside quoted cells aside.
quoted_breaks = sum(cell.count("\r\n") for row in rows for cell in row)
if data.count(b"\r\n") != len(rows) + quoted_breaks:
    sys.exit("records not ended by CR LF")
json.dump(rows, sys.stdout)
