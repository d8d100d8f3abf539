#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence's SPDX line at the top of every source file of the tree (C++,
# CMake, shell and Python), after a "#!" line where there is one; a file that
# has the line already is left as it is, so the script can run again at will.
#   tools/add-spdx.sh [ROOT]           add the line where it is missing
#   tools/add-spdx.sh --check [ROOT]   list the files without it; status 1 if any
# ROOT is the source tree (default: the one this script is in). Its files are
# those git tracks there, else every file outside the build folders.
set -euo pipefail
identifier='SPDX-License-Identifier: GPL-3.0-or-later'
check=false
if [ "${1:-}" = --check ]; then
    check=true
    shift
fi
root=${1:-$(dirname "$0")/..}
cd "$root"

list_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files
    else
        find . \( -name .git -o -path './build*' \) -type d -prune -o -type f -print | sed 's|^\./||'
    fi
}

# The comment a file's line is written in, or nothing for a file that is not source.
comment_of() {
    case $1 in
        *.cpp | *.h) echo '//' ;;
        CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py | .ci/run) echo '#' ;;
    esac
}

# The line stands first, or second after a "#!" line.
has_line() {
    head -n 2 "$1" | grep -qF "$identifier"
}

missing=0
while IFS= read -r file; do
    comment=$(comment_of "$file")
    [ -n "$comment" ] && [ -f "$file" ] || continue
    has_line "$file" && continue
    if $check; then
        echo "$file"
        missing=1
        continue
    fi
    line="$comment $identifier"
    if head -n 1 "$file" | grep -q '^#!'; then
        sed -i "1a\\$line" "$file"
    else
        sed -i "1i\\$line" "$file"
    fi
done < <(list_files)
exit $missing
