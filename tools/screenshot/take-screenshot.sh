#!/usr/bin/env bash
# Takes examples/screenshot.png: a comparison window on examples/old.zhp and
# examples/new.zhp with a changed topic selected, under a private Xvfb.
# Builds nothing: run ./build.sh check (or any build of build/app/orvdiff) first.
#   tools/screenshot/take-screenshot.sh [PROGRAM] [OUTPUT]
set -euo pipefail
cd "$(dirname "$0")/../.."

PROGRAM=${1:-build/app/orvdiff}
OUTPUT=${2:-examples/screenshot.png}
DISPLAY_NUMBER=${SCREENSHOT_DISPLAY:-97}
[ -x "$PROGRAM" ] || { echo "no program at $PROGRAM; build it first" >&2; exit 1; }

export DISPLAY=:$DISPLAY_NUMBER
unset QT_QPA_PLATFORM
Xvfb "$DISPLAY" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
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

# Clicks at x, y within a window (there is no window manager: focus follows the pointer).
click_in() {  # window x y
    local x y
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2)) $((Y + $3))
    sleep 0.2
    xdotool click 1
}

for i in $(seq 1 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done

"$PROGRAM" >/dev/null 2>&1 &
app_pid=$!
dialog=$(wait_for_window "Orv DIFF")

# Positions of the start dialog's controls (res/StartDialog.ui).
click_in "$dialog" 100 44
xdotool type --delay 5 "$PWD/examples/old.zhp"
click_in "$dialog" 100 92
xdotool type --delay 5 "$PWD/examples/new.zhp"
click_in "$dialog" 160 137
frame=$(wait_for_window "Сравнение")
sleep 0.5

# In the tree: the root's row, then by keyboard to "Работа с файлами", open it
# and go down to its changed topic "Открытие".
click_in "$frame" 60 10
for key in End Up Up Right Down Down Down Down; do
    xdotool key "$key"
    sleep 0.1
done
xdotool mousemove 0 899  # the pointer out of the picture
sleep 0.5
import -window "$frame" "$OUTPUT"
echo "wrote $OUTPUT"
