#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-package.sh PACKAGE.deb: checks the Debian package as a user gets it.
# Runs lintian on it (errors fail), installs it with apt-get, runs the
# installed programs from /usr/bin on the examples, and removes it again.
# Installing replaces an orvdiff package already installed, which is removed
# at the end either way.
set -euo pipefail
cd "$(dirname "$0")/.."

deb=$1
[ -f "$deb" ] || { echo "check-package: no package $deb"; exit 1; }
case $deb in /*) ;; *) deb=./$deb ;; esac  # apt-get takes a path, not a name
version=$(dpkg-deb --field "$deb" Version)
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q
     -o DPkg::Lock::Timeout=600)

fail() {
    echo "check-package: $*"
    exit 1
}

echo "== lintian $deb"
lintian --fail-on error --display-info "$deb"

echo "== apt-get install $deb"
trap '"${apt[@]}" remove orvdiff >/dev/null 2>&1 || true' EXIT
"${apt[@]}" install --reinstall "$deb"

echo "== the installed programs"
for program in orvdiff orvdiff-report zhpdesc zhpwrite zhpgen; do
    [ "$(command -v "$program")" = "/usr/bin/$program" ] ||
        fail "$program is not /usr/bin/$program"
    printed=$("/usr/bin/$program" --version)
    [ "$printed" = "$program $version" ] ||
        fail "/usr/bin/$program --version printed '$printed', not '$program $version'"
done
/usr/bin/orvdiff-report --version

work=$(mktemp -d)
trap 'rm -rf "$work"; "${apt[@]}" remove orvdiff >/dev/null 2>&1 || true' EXIT
for pair in examples /usr/share/doc/orvdiff/examples; do
    status=0
    /usr/bin/orvdiff-report --color=never "$pair/old.zhp" "$pair/new.zhp" >"$work/report" ||
        status=$?
    [ "$status" -eq 1 ] || fail "orvdiff-report on $pair exited $status, not 1 (differences)"
    cmp "$work/report" tests/tools/golden/examples.txt ||
        fail "orvdiff-report on $pair printed another report than tests/tools/golden/examples.txt"
done
echo "orvdiff-report examples/old.zhp examples/new.zhp: the expected report, exit status 1"
/usr/bin/orvdiff-report --moves --color=never examples/old.zhp examples/new.zhp >"$work/moves" ||
    [ $? -eq 1 ] || fail "orvdiff-report --moves on the examples failed"
cmp "$work/moves" tests/tools/golden/examples-moves.txt ||
    fail "orvdiff-report --moves printed another report than tests/tools/golden/examples-moves.txt"
echo "orvdiff-report --moves examples/old.zhp examples/new.zhp: the moves found"
/usr/bin/zhpdesc --tree examples/old.zhp >"$work/old.txt" || fail "zhpdesc --tree failed"
/usr/bin/zhpwrite "$work/old.txt" "$work/old.zhp" || fail "zhpwrite failed"
cmp "$work/old.zhp" examples/old.zhp ||
    fail "zhpdesc --tree and zhpwrite do not give back examples/old.zhp"
echo "zhpdesc --tree, then zhpwrite: examples/old.zhp again"
desktop-file-validate /usr/share/applications/orvdiff.desktop ||
    fail "the installed desktop entry is not valid"

echo "== apt-get remove orvdiff"
"${apt[@]}" remove orvdiff
for program in orvdiff orvdiff-report zhpdesc zhpwrite zhpgen; do
    [ ! -e "/usr/bin/$program" ] || fail "/usr/bin/$program is still there after removal"
done
[ ! -e /usr/share/applications/orvdiff.desktop ] || fail "the desktop entry is still there"
echo "The package passed lintian, installed, ran and was removed."
