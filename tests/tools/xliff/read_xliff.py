# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads an XLIFF file with translate-toolkit, as translation tools built on it
do, and prints its units as JSON: the file each belongs to, its resname, its
source, its target's state and its alternatives (source and match quality).
Exits with 77 when translate-toolkit is missing."""
import json
import sys

try:
    from translate.storage import factory
except ImportError:
    sys.exit(77)

NS = "{urn:oasis:names:tc:xliff:document:1.2}"

store = factory.getobject(sys.argv[1])
units = []
for unit in store.units:
    if unit.isheader():
        continue
    target = unit.xmlelement.find(NS + "target")
    units.append({
        "file": unit.getid().split("\x04")[0],
        "resname": unit.xmlelement.get("resname"),
        "source": unit.source,
        "state": None if target is None else target.get("state"),
        "alt": [{"source": alt.source, "quality": alt.xmlelement.get("match-quality")}
                for alt in unit.getalttrans()],
    })
json.dump({"files": store.getfilenames(), "units": units}, sys.stdout)
