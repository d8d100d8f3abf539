#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check-install.sh BUILD_DIR: installs the build into a scratch directory, as
# the package gets it, and checks that each file a desktop and a user need is
# there (and each program executable).
set -u
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$1" --prefix /usr >"$root.log" 2>&1 || {
    cat "$root.log"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
status=0
for program in orvdiff orvdiff-report zhpdesc zhpwrite zhpgen; do
    [ -x "$root/usr/bin/$program" ] || { echo "missing /usr/bin/$program"; status=1; }
    [ -f "$root/usr/share/man/man1/$program.1.gz" ] ||
        { echo "missing manual page $program(1)"; status=1; }
done
for file in share/man/ru/man1/orvdiff.1.gz share/man/ru/man1/orvdiff-report.1.gz \
            share/applications/orvdiff.desktop share/mime/packages/orvdiff.xml \
            share/icons/hicolor/16x16/apps/orvdiff.png share/icons/hicolor/32x32/apps/orvdiff.png \
            share/icons/hicolor/48x48/apps/orvdiff.png share/icons/hicolor/128x128/apps/orvdiff.png \
            share/icons/hicolor/scalable/apps/orvdiff.svg share/doc/orvdiff/copyright \
            share/doc/orvdiff/changelog.gz share/doc/orvdiff/examples/old.zhp \
            share/doc/orvdiff/examples/new.zhp; do
    [ -f "$root/usr/$file" ] || { echo "missing /usr/$file"; status=1; }
done
for size in 16 32 48 128; do
    icon="$root/usr/share/icons/hicolor/${size}x$size/apps/orvdiff.png"
    [ ! -f "$icon" ] || file "$icon" | grep -q "PNG image data, $size x $size," ||
        { echo "the ${size}x$size icon is not $size pixels square"; status=1; }
done
ls "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null 2>&1 ||
    { echo "missing the AppStream metainfo"; status=1; }
exit $status
