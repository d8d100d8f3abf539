#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Ties the tools into a real git repository in a temporary folder, as the README
# says: zhpdesc as the textconv driver of *.zhp files, then orvdiff-report as
# their external diff, and checks what `git diff` and `git log -p` show.
#   git_integration.sh ZHPDESC ORVDIFF_REPORT EXAMPLES_DIR
set -euo pipefail
zhpdesc=$1 report=$2 examples=$3
. "$(dirname "$0")/repository.sh"
cp "$examples/old.zhp" help/guide.zhp
git add . && git commit -qm old
cp "$examples/new.zhp" help/guide.zhp
cp "$examples/old.zhp" help/extra.zhp
git add . && git commit -qm new

# Without a driver git sees binary files.
git diff HEAD~1 HEAD -- help/guide.zhp | grep -q '^Binary files' || fail "no binary diff without a driver"

# (a) textconv: one line per item with its path, so the changed lines are few
# and each says where it is; the hunk headers name the topic.
git config diff.zhp.textconv "$zhpdesc"
diff=$(git diff HEAD~1 HEAD -- help/guide.zhp)
changed=$(grep -E '^[-+][^-+]' <<<"$diff" | sort)
expected=$(sort <<'LINES'
-F=5 /Устаревшее/
-T=50 /Устаревшее/Печать Печать на принтере
-  /Устаревшее/Печать | Печать на матричном принтере.
-  /Устаревшее/Печать | 
-  /Устаревшее/Печать | Поддерживается только бумага А4.
LINES
)
while IFS= read -r line; do
    grep -qxF -- "$line" <<<"$changed" || fail "textconv diff lacks: $line"$'\n'"$diff"
done <<<"$expected"
grep -qxF -- '-  /Работа с файлами/Открытие | Выберите «Файл» > «Открыть».' <<<"$changed" \
    || fail "the changed text line is not shown with its path"$'\n'"$diff"
grep -qxF -- '+  /Работа с файлами/Открытие | Выберите «Файл» > «Открыть» или нажмите Ctrl+O.' \
    <<<"$changed" || fail "the new text line is not shown with its path"
# Every changed line carries a path: no line of a text stands alone.
if grep -Ev '^[-+](help=|F(=[0-9]+)? /|T(=[0-9]+)? /|  /)' <<<"$changed"; then
    fail "changed lines without a path"
fi
# Unchanged topics stay out of the hunks' changed lines.
grep -q 'Установка' <<<"$changed" && fail "an unchanged topic shows as changed"
# The hunk headers name the item the change is in.
grep -Eq '^@@ .* @@ F=3 /Работа с файлами/Форматы/$' <<<"$diff" \
    || fail "no hunk header names the topic"$'\n'"$diff"
log=$(git log -p --format=%s -- help/guide.zhp)
grep -qxF '+T=20 /Работа с файлами/Открытие Как открыть документ' <<<"$log" \
    || fail "git log -p does not show the textconv listing"

# (b) the external diff: the report of each changed pair under a header.
git config diff.zhp.command "$report --git-external-diff"
diff=$(git diff HEAD~1 HEAD)
expected_report=$("$report" --color=never "$examples/old.zhp" "$examples/new.zhp" || true)
[ "$(grep -A1000 -xF '=== help/guide.zhp' <<<"$diff" | sed -n '2,$p' | head -n "$(wc -l <<<"$expected_report")")" = "$expected_report" ] \
    || fail "git diff does not show the report of the pair"$'\n'"$diff"
# A file added in the commit is reported against an empty help file.
grep -A3 -xF '=== help/extra.zhp' <<<"$diff" | grep -qxF '  + Общие сведения/' \
    || fail "the added file is not reported as all added"$'\n'"$diff"
log=$(git log -p --ext-diff --format=%s)
grep -qxF '=== help/guide.zhp' <<<"$log" || fail "git log -p --ext-diff does not show the report"
echo "ok: textconv and external diff in a real repository"
