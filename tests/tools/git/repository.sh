# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the git tests: a git repository of its own in a temporary folder,
# untouched by the user's settings, removed on exit, with help files marked for
# the zhp diff driver. Leaves the shell in it, with $work its parent folder.
command -v git >/dev/null || { echo "no git here: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cd "$work"
export GIT_CONFIG_NOSYSTEM=1 HOME=$work GIT_PAGER=cat PAGER=cat
git init -q repo
cd repo
git config user.name Test
git config user.email test@example.org
echo '*.zhp diff=zhp' > .gitattributes
mkdir help
