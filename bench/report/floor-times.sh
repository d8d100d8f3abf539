#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole comparison against its floor, each run in a fresh process, medians
# of 7: reading both files into memory and comparing them (bench_read_floor),
# orvdiff-report's text, JSON and HTML reports and the comparison window
# (bench_gui_open, its steps and through the start dialog) on the 2 x 100 MB
# pair of "Comparison"; and the report of a 2 x 400 MB pair made the same way
# on all cores, on two and on one.
#   floor-times.sh ZHPGEN ORVDIFF_REPORT BENCH_READ_FLOOR BENCH_GUI_OPEN DATA_DIR
set -euo pipefail
zhpgen=$1 report=$2 floor=$3 window=$4 data=$5
mkdir -p "$data"
old=$data/compare-old.zhp new=$data/compare-new.zhp
big_old=$data/big-old.zhp big_new=$data/big-new.zhp
[ -f "$old" ] || "$zhpgen" generate --seed 1 --size-mb 100 --topics 500000 --folders 4000 \
    --max-depth 10 "$old"
[ -f "$new" ] || "$zhpgen" derive --seed 2 --edit 1 --remove 0.1 --add 0.1 --rename 5 "$old" "$new"
[ -f "$big_old" ] || "$zhpgen" generate --seed 1 --size-mb 400 --topics 2000000 --folders 16000 \
    --max-depth 10 "$big_old"
[ -f "$big_new" ] || "$zhpgen" derive --seed 2 --edit 1 --remove 0.1 --add 0.1 --rename 5 \
    "$big_old" "$big_new"

runs=7
median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Wall seconds of a command; the report's status 1 (differences) is fine.
seconds() {
    /usr/bin/time -f '%e' -o "$out/time" "$@" > /dev/null 2>&1 || [ $? -le 1 ] ||
        { echo "failed: $*" >&2; exit 1; }
    tail -n 1 "$out/time"
}
# The median of what a command prints, run $runs times: label, command...
reported() {
    local label=$1 all=()
    shift
    for _ in $(seq "$runs"); do all+=("$("$@")"); done
    printf '  %-34s %s s (median of %s: %s)\n' "$label" "$(printf '%s\n' "${all[@]}" | median)" \
        "$runs" "${all[*]}"
}
measure() {  # label, command...: its wall seconds
    local label=$1
    shift
    reported "$label" seconds "$@"
}
floor_seconds() { "$floor" "$@" | cut -d' ' -f1; }
# The seconds until the window is shown, as bench_gui_open prints them.
window_seconds() {
    QT_QPA_PLATFORM=offscreen "$window" "$@" 2>/dev/null |
        sed -n 's/.*window shown after *\([0-9.]*\) s.*/\1/p'
}

echo "2 x 100 MB pair, load $(cut -d' ' -f1-3 /proc/loadavg):"
reported "floor: read both and compare" floor_seconds "$old" "$new"
for format in text json html; do
    measure "report, $format" "$report" --format=$format "$old" "$new"
done
reported "window shown (steps)" window_seconds "$old" "$new"
reported "window shown (start dialog)" window_seconds --dialog "$old" "$new"

echo "2 x 400 MB pair, load $(cut -d' ' -f1-3 /proc/loadavg):"
reported "floor: read both and compare" floor_seconds "$big_old" "$big_new"
first=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
measure "report, all $(nproc) cores" "$report" "$big_old" "$big_new"
measure "report, two cores" taskset -c "$first,$((first + 1))" "$report" "$big_old" "$big_new"
measure "report, one core" taskset -c "$first" "$report" "$big_old" "$big_new"
