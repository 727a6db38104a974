#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a screenshot of the keyboard window on a private X display with openbox.
#
#   scripts/screenshot.sh PROGRAM ZOOM OUTPUT.png [OPTION=VALUE ...]
#
# ZOOM is 100, 125, 150 or 200; further OPTION=VALUE pairs go into the
# [quorvane/options] section of a fresh settings file. The image is the
# window with its frame, cut from the whole screen. SCREENSHOT_LAYOUT, when
# set, is handed to setxkbmap first ("de", "-layout us,ru").
set -euo pipefail

program=$1 zoom=$2 output=$3
shift 3

session=$(mktemp -d /tmp/quorvane-shot.XXXXXX)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$session"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp 3>"$session/display" 2>/dev/null &
pids+=($!)
until [ -s "$session/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -n1 "$session/display")"
export HOME="$session/home" XDG_CONFIG_HOME="$session/config" XDG_DATA_HOME="$session/data"
export XDG_RUNTIME_DIR="$session/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Quorvane" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
{
    printf '[quorvane/startupq]\nqstrup=1\n[quorvane/options]\nzoom=%s\n' "$zoom"
    for option in "$@"; do printf '%s\n' "$option"; done
} >"$XDG_CONFIG_HOME/Quorvane/Quorvane.ini"

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do sleep 0.05; done

if [ -n "${SCREENSHOT_LAYOUT:-}" ]; then
    # shellcheck disable=SC2086
    setxkbmap $SCREENSHOT_LAYOUT
fi

"$program" >/dev/null 2>&1 &
pids+=($!)
window=""
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Quorvane' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || { echo "the keyboard window did not appear" >&2; exit 1; }
sleep 1  # the first paints and the window manager's frame

# The frame window openbox put around ours: the top-level child of the root.
frame=$window
while :; do
    parent=$(xwininfo -id "$frame" -tree | sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    [ "$parent" = "$root" ] && break
    frame=$parent
done
geometry=$(xwininfo -id "$frame" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /^  Width/{w=$2} /^  Height/{h=$2} END{printf "%dx%d+%d+%d", w, h, x, y}')
import -window root "$session/screen.png"
convert "$session/screen.png" -crop "$geometry" +repage "$output"
