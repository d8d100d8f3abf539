#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orvdiff as git's difftool in a real repository in a temporary folder, with
# orvdiff-report set as the external diff of *.zhp files (diff.zhp.command), as
# the README sets both up. A stub tool records what git hands a difftool; then,
# when the program is given, it opens and closes each pair's window headless.
#   difftool_integration.sh ORVDIFF_REPORT EXAMPLES_DIR [ORVDIFF]
set -euo pipefail
report=$1 examples=$2 orvdiff=${3:-}
. "$(dirname "$0")/repository.sh"
cp "$examples/old.zhp" help/guide.zhp
cp "$examples/old.zhp" help/gone.zhp
git add . && git commit -qm old
cp "$examples/new.zhp" help/guide.zhp
cp "$examples/new.zhp" help/extra.zhp
git rm -q help/gone.zhp
git add . && git commit -qm new
git config diff.zhp.command "$report --git-external-diff"

# The stub names each side by what it holds: old, new, null (/dev/null).
cat > "$work/stub" <<'STUB'
#!/bin/sh
kind() {
    if [ "$1" = /dev/null ]; then echo null
    elif cmp -s "$1" "$EXAMPLES/old.zhp"; then echo old
    elif cmp -s "$1" "$EXAMPLES/new.zhp"; then echo new
    else echo "other:$1"; fi
}
printf '%s %s\n' "$(kind "$1")" "$(kind "$2")" >> "$CALLS"
STUB
chmod +x "$work/stub"
export EXAMPLES=$examples CALLS=$work/calls
# Sorted: extra.zhp added, guide.zhp changed, gone.zhp deleted.
expected='null new
old new
old null'
calls() { sort "$CALLS"; rm -f "$CALLS"; }

# (a) A configured tool: git hands it every pair, the report in between stays silent.
git config difftool.stub.cmd "$work/stub \"\$LOCAL\" \"\$REMOTE\""
out=$(git difftool -y -t stub HEAD~1 HEAD)
[ "$(calls)" = "$expected" ] || fail "difftool --tool did not get every pair"
[ -z "$out" ] || fail "difftool printed the report:"$'\n'"$out"

# (b) A command for one call.
out=$(git difftool -y -x "$work/stub" HEAD~1 HEAD)
[ "$(calls)" = "$expected" ] || fail "difftool -x did not get every pair"
[ -z "$out" ] || fail "difftool -x printed the report:"$'\n'"$out"

# (c) git diff still shows the report of each pair.
diff=$(git diff HEAD~1 HEAD)
for path in help/extra.zhp help/gone.zhp help/guide.zhp; do
    grep -qxF "=== $path" <<<"$diff" || fail "git diff lacks the report of $path"$'\n'"$diff"
done
[ ! -e "$CALLS" ] || fail "git diff ran the difftool"

# (d) The program itself, headless: each window opens and is closed once shown
# (the same switch as the program's command-line tests), the missing side of the
# added and of the deleted file is an empty help file, not a failure.
if [ -n "$orvdiff" ]; then
    git config difftool.orvdiff.cmd "$orvdiff \"\$LOCAL\" \"\$REMOTE\""
    out=$(QT_QPA_PLATFORM=offscreen ORVDIFF_TEST_AUTOCLOSE=1 XDG_CONFIG_HOME=$work \
          git difftool -y -t orvdiff HEAD~1 HEAD 2>"$work/err") \
        || fail "git difftool -t orvdiff failed: $(cat "$work/err")"
    [ "$(grep -c "^window: Сравнение '" <<<"$out")" = 3 ] || fail "not three windows:"$'\n'"$out"
    grep -q "^window: Сравнение '/dev/null' и '.*extra.zhp'$" <<<"$out" \
        || fail "the added file did not open against an empty file:"$'\n'"$out"
    grep -q "^window: Сравнение '.*gone.zhp' и '/dev/null'$" <<<"$out" \
        || fail "the deleted file did not open against an empty file:"$'\n'"$out"
    ! grep -q '^message:' <<<"$out" || fail "a failure was shown:"$'\n'"$out"
fi
echo "ok: difftool with the external diff set, in a real repository"
