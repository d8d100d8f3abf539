#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check-version.sh PROGRAM NAME VERSION: PROGRAM --version prints exactly
# "NAME VERSION", writes nothing else and exits 0.
set -u
out=$("$1" --version 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ "$out" != "$2 $3" ]; then
    echo "$1 --version exited $status and printed:"
    echo "$out"
    echo "expected \"$2 $3\" and 0"
    exit 1
fi
