#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times orvdiff-report on the benchmark pairs, each run in a fresh process with
# its peak memory (/usr/bin/time): the text, JSON, HTML, XLIFF and CSV reports
# and the word counts of the two ~100 MB files (median of 3), the HTML page's
# size and the time headless Chromium takes to open it, and the pair of 1,500
# completely rewritten 64 KiB topics, whose time is the character diffs', on
# all cores and on one.
#   report-times.sh ZHPGEN ORVDIFF_REPORT DATA_DIR
set -euo pipefail
zhpgen=$1 report=$2 data=$3
mkdir -p "$data"
old=$data/compare-old.zhp new=$data/compare-new.zhp
rw_old=$data/rewritten-old.zhp rw_new=$data/rewritten-new.zhp
[ -f "$old" ] || "$zhpgen" generate --seed 1 --size-mb 100 --topics 500000 --folders 4000 \
    --max-depth 10 "$old"
[ -f "$new" ] || "$zhpgen" derive --seed 2 --edit 1 --remove 0.1 --add 0.1 --rename 5 "$old" "$new"
[ -f "$rw_old" ] || "$zhpgen" generate --seed 7 --topics 1500 --folders 15 --text-bytes 65535 \
    "$rw_old"
[ -f "$rw_new" ] || "$zhpgen" derive --seed 8 --rewrite 100 "$rw_old" "$rw_new"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One run: prints "seconds peak-KB"; the report's status 1 (differences) is fine.
run() {
    local status=0
    /usr/bin/time -f '%e %M' -o "$out/time" "$@" > "$out/report" || status=$?
    [ "$status" -le 1 ] || { echo "failed: $*" >&2; exit 1; }
    tail -n 1 "$out/time"
}
median() { sort -n | sed -n 2p; }

echo "2 x 100 MB pair ($(stat -c %s "$old") and $(stat -c %s "$new") bytes):"
for option in --format=text --format=json --format=html --format=xliff --format=csv --stats; do
    times=() peak=0
    for _ in 1 2 3; do
        read -r seconds kb < <(run "$report" $option "$old" "$new")
        times+=("$seconds")
        peak=$kb
    done
    printf '  %-14s %s s (median of %s), peak %s MB, %s bytes of output\n' "$option" \
        "$(printf '%s\n' "${times[@]}" | median)" "${times[*]}" "$((peak / 1024))" \
        "$(stat -c %s "$out/report")"
    [ "$option" != --format=html ] || cp "$out/report" "$out/page.html"
done

if browser=$(command -v chromium); then
    sandbox=()
    [ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
    start=$(date +%s.%N)
    timeout 300 "$browser" --headless --disable-gpu --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$out/profile" "${sandbox[@]}" \
        --dump-dom "file://$out/page.html" 2>/dev/null > "$out/dom"
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" -v d="$(stat -c %s "$out/dom")" \
        'BEGIN { printf "  html page opened and scripted in Chromium in %.1f s (%d bytes of DOM)\n", e - s, d }'
fi

echo "1,500 rewritten 64 KiB topics ($(stat -c %s "$rw_old") bytes a file):"
read -r all kb < <(run "$report" "$rw_old" "$rw_new")
echo "  all $(nproc) cores: $all s, peak $((kb / 1024)) MB"
first=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
read -r one kb < <(run taskset -c "$first" "$report" "$rw_old" "$rw_new")
echo "  one core:     $one s, peak $((kb / 1024)) MB"
awk -v one="$one" -v all="$all" 'BEGIN { printf "  speed-up %.1fx\n", one / all }'
