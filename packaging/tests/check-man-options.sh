#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check-man-options.sh PROGRAM PAGE: every long option that PROGRAM --help
# names is described in the manual page PAGE (roff source).
set -u
help=$("$1" --help 2>&1) || { echo "$1 --help failed"; exit 1; }
page=$(sed 's/\\-/-/g' "$2")
missing=0
for option in $(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    if ! printf '%s\n' "$page" | grep -q -- "$option"; then
        echo "$2 does not describe $option"
        missing=1
    fi
done
exit $missing
