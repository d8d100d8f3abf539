#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes examples/screenshot.png: a comparison window on examples/old.zhp and
# examples/new.zhp with its toolbar and status bar, and a change of a changed
# topic's text selected by "Следующее изменение", under a private Xvfb with the
# openbox window manager (when installed). Also prints how the window manager
# sees the start dialog: its window type and whether it is transient for another
# window (a normal window, not transient, gets a taskbar button). Then takes
# examples/side-by-side.png: a rewritten topic (tools/screenshot/rewritten-*.txt,
# written by zhpwrite) shown "Рядом".
# Builds nothing: run ./build.sh check (or any build of build/app/orvdiff) first.
#   tools/screenshot/take-screenshot.sh [PROGRAM] [OUTPUT] [SIDE_BY_SIDE_OUTPUT]
set -euo pipefail
cd "$(dirname "$0")/../.."

PROGRAM=${1:-build/app/orvdiff}
OUTPUT=${2:-examples/screenshot.png}
SIDE_OUTPUT=${3:-examples/side-by-side.png}
ZHPWRITE=${ZHPWRITE:-build/tools/zhpwrite/zhpwrite}
DISPLAY_NUMBER=${SCREENSHOT_DISPLAY:-97}
[ -x "$PROGRAM" ] || { echo "no program at $PROGRAM; build it first" >&2; exit 1; }
[ -x "$ZHPWRITE" ] || { echo "no zhpwrite at $ZHPWRITE; build it first" >&2; exit 1; }

export DISPLAY=:$DISPLAY_NUMBER
unset QT_QPA_PLATFORM
# A settings folder of its own: the window opens at its first-time size.
config_dir=$(mktemp -d)
export XDG_CONFIG_HOME=$config_dir
Xvfb "$DISPLAY" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
app_pid=
wm_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$config_dir"
}
trap cleanup EXIT

wait_for_window() {  # name -> window id
    local id i
    for i in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "window '$1' did not appear" >&2
    return 1
}

# Clicks at x, y within a window's client area.
click_in() {  # window x y
    local x y
    # xwininfo gives the client area's own corner, also inside a window frame.
    x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
    xdotool mousemove $((x + $2)) $((y + $3))
    sleep 0.2
    xdotool click 1
}

for i in $(seq 1 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done

if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    sleep 1
fi

"$PROGRAM" >/dev/null 2>&1 &
app_pid=$!
dialog=$(wait_for_window "Orv DIFF")
sleep 0.5
if command -v xprop >/dev/null; then
    echo "start dialog: $(xprop -id "$dialog" _NET_WM_WINDOW_TYPE)"
    echo "start dialog: $(xprop -id "$dialog" WM_TRANSIENT_FOR)"
fi

# Positions of the start dialog's controls (res/StartDialog.ui).
click_in "$dialog" 100 44
xdotool type --delay 5 "$PWD/examples/old.zhp"
click_in "$dialog" 100 92
xdotool type --delay 5 "$PWD/examples/new.zhp"
click_in "$dialog" 160 137
frame=$(wait_for_window "Сравнение")
sleep 0.5

# In the tree (below the toolbar): the root's row, then "Следующее изменение"
# (F8) eleven times: the four removed and added folders, the changes of
# "Форматы", the removed "Поиск", "Экспорт", the title of "Открытие" and then
# the first change of its text, selected in the merged text.
click_in "$frame" 60 52
for i in $(seq 1 11); do
    xdotool key F8
    sleep 0.2
done
xdotool mousemove 0 899  # the pointer out of the picture
sleep 0.5
import -window "$frame" "$OUTPUT"
echo "wrote $OUTPUT"

# The rewritten topic, opened from the command line in a wider window: the
# tree's root row, "Рядом" (res/TopicForm.ui), then F8 to the topic and
# through the three changes of its title to the first of its text, selected
# on both sides.
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
"$ZHPWRITE" tools/screenshot/rewritten-old.txt "$config_dir/old.zhp"
"$ZHPWRITE" tools/screenshot/rewritten-new.txt "$config_dir/new.zhp"
"$PROGRAM" "$config_dir/old.zhp" "$config_dir/new.zhp" >/dev/null 2>&1 &
app_pid=$!
frame=$(wait_for_window "Сравнение")
xdotool windowsize --sync "$frame" 1000 520
sleep 0.5
click_in "$frame" 60 52
xdotool key F8
sleep 0.3
click_in "$frame" 642 80
for i in $(seq 1 3); do
    xdotool key F8
    sleep 0.2
done
xdotool mousemove 0 899
sleep 0.5
import -window "$frame" "$SIDE_OUTPUT"
echo "wrote $SIDE_OUTPUT"
