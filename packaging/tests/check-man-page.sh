#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check-man-page.sh PAGE: the manual page renders without a warning, as
# lintian checks it.
set -u
command -v man >/dev/null || exit 77  # no man-db: nothing to check with
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
           man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings"
    exit 1
fi
