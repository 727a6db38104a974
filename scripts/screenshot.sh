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

# shellcheck source=private_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/private_session.sh"
session=$(mktemp -d /tmp/quorvane-shot.XXXXXX)
cleanup() {
    private_session_stop
    rm -rf "$session"
}
trap cleanup EXIT

private_session_start "$session"
{
    printf '[quorvane/options]\nzoom=%s\n' "$zoom"
    for option in "$@"; do printf '%s\n' "$option"; done
} >>"$XDG_CONFIG_HOME/Quorvane/Quorvane.ini"
private_session_window_manager

if [ -n "${SCREENSHOT_LAYOUT:-}" ]; then
    # shellcheck disable=SC2086
    setxkbmap $SCREENSHOT_LAYOUT
fi

"$program" >/dev/null 2>&1 &
PRIVATE_SESSION_PIDS+=($!)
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
