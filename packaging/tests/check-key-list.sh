#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check-key-list.sh KEYS FILE...: every key of the key list KEYS (res/keys.txt)
# is named in each FILE (the README, a manual page's roff source), as a key of
# its own: "F3" inside "Shift+F3" does not count.
set -u
keys=$1
shift
missing=0
for file in "$@"; do
    text=$(sed 's/\\-/-/g' "$file")
    for key in $(grep -v -e '^#' -e '^==' -e '^$' "$keys" | cut -f1 | sed 's/, /\n/g' | sort -u); do
        [ "$key" = - ] && continue
        pattern=$(printf '%s' "$key" | sed 's/[][\.*^$+?(){}|/]/\\&/g')
        if ! printf '%s\n' "$text" | grep -Eq "(^|[^A-Za-z0-9+])$pattern(\$|[^A-Za-z0-9])"; then
            echo "$file does not name the key $key"
            missing=1
        fi
    done
done
exit $missing
