#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shown for a field: how long a touch-screen user waits, after a GTK entry takes
# the focus, for the on-screen keyboard to come up by itself, and from then
# until a click on its "a" key types into the entry. Quorvane with Show for
# Text Fields on, beside onboard with its own auto-show, in one private session
# with the accessibility bus (as a desktop with an on-screen keyboard has it);
# blocks of rounds alternate between them so that the machine's load falls on
# all alike. Not part of ./test.
#
#   bench/shown_for_field.sh [--rounds N] [--blocks N] [--compare OTHER_QUORVANE] [--out FILE]
#
# QUORVANE_BIN=/path/to/quorvane measures that build (default: build/src/quorvane).
set -euo pipefail

BENCH_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$BENCH_DIR/.." && pwd)"
quorvane="${QUORVANE_BIN:-$ROOT/build/src/quorvane}"
compare=""
rounds=20
blocks=3
out=""
while [ $# -gt 0 ]; do
    case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --blocks) blocks=$2; shift 2 ;;
    --compare) compare=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--rounds N] [--blocks N] [--compare OTHER_QUORVANE] [--out FILE]" >&2; exit 2 ;;
    esac
done
[ -x "$quorvane" ] || { echo "No program at $quorvane (build it, or set QUORVANE_BIN)" >&2; exit 1; }
for tool in Xvfb openbox trayer dbus-daemon gsettings onboard /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (bench/run.sh installs what the benchmark needs)" >&2; exit 1; }
done

session="$(mktemp -d /tmp/quorvane-field.XXXXXX)"
LOG="$session/bench.log"
# shellcheck source=../scripts/private_session.sh
source "$ROOT/scripts/private_session.sh"
cleanup() {
    private_session_stop
    [ -n "$out" ] && [ -f "$LOG" ] && cp "$LOG" "${out%.*}.log"
    rm -rf "$session"
}
trap cleanup EXIT

cc -std=c11 -O2 -Wall -Wextra -o "$session/field_probe" "$BENCH_DIR/tools/field_probe.c" -lX11 -lXtst

private_session_start "$session" "$LOG"
printf '[quorvane/options]\nautoshow=1\n' >>"$XDG_CONFIG_HOME/Quorvane/Quorvane.ini"
dbus-daemon --session --nofork --print-address=3 3>"$session/bus" 2>>"$LOG" &
PRIVATE_SESSION_PIDS+=($!)
private_session_wait "the session bus" test -s "$session/bus"
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$session/bus")"
# The accessibility bus, turned on, as a desktop with an on-screen keyboard has it.
/usr/libexec/at-spi-bus-launcher --launch-immediately >>"$LOG" 2>&1 &
PRIVATE_SESSION_PIDS+=($!)
a11y_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
private_session_wait "the accessibility bus" a11y_up
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
# onboard's auto-show, switched on as its Preferences do: in dconf, in this private home.
gsettings set org.onboard.auto-show enabled true
gsettings set org.gnome.desktop.interface toolkit-accessibility true
gsettings set org.onboard start-minimized false
private_session_window_manager "$LOG"
# A notification area, where Quorvane goes back to (Qt's XEmbed icon: trayer is no
# StatusNotifier host on the bus).
DBUS_SESSION_BUS_ADDRESS= trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    --transparent false >>"$LOG" 2>&1 &
PRIVATE_SESSION_PIDS+=($!)
tray_up() { xwininfo -root -tree | grep '"panel"' >/dev/null; }
private_session_wait trayer tray_up

# name|title prefix|where its "a" key is (as xprobe's --at)|its button that puts it away|command
# (onboard with auto-show starts away; Quorvane starts shown, and its Minimize button puts it in
# the notification area)
subjects=("Quorvane|Quorvane 2.1 - |76,-161|125,-25|$quorvane")
[ -n "$compare" ] && subjects+=("Quorvane, compared build|Quorvane 2.1 - |76,-161|125,-25|$compare")
subjects+=("onboard|Onboard|14.7%,50.2%||onboard")

measure_block() {
    local name=$1 title=$2 key=$3 put_away=$4 command=$5 pid
    # shellcheck disable=SC2086 # the command is a program and its arguments
    setsid $command >>"$LOG" 2>&1 &
    pid=$!
    ${FIELD_PROBE_WRAP:-} "$session/field_probe" --keyboard "$title" --key "$key" ${put_away:+--put-away "$put_away"} --reps "$rounds" -- \
        /usr/bin/python3 "$BENCH_DIR/tools/field_window.py" 2>>"$LOG" | sed "s/^/$name|/" >>"$session/rounds" \
        || echo "$name: not measured (see $LOG)" >&2
    kill -TERM -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

: >"$session/rounds"
for ((block = 1; block <= blocks; block++)); do
    for subject in "${subjects[@]}"; do
        IFS='|' read -r name title key put_away command <<<"$subject"
        echo "block $block of $blocks: $name, $rounds rounds"
        measure_block "$name" "$title" "$key" "$put_away" "$command"
    done
done

[ -n "${FIELD_DEBUG:-}" ] && { echo "debug: session kept in $session; DISPLAY=$DISPLAY"; sleep "$FIELD_DEBUG"; }
python3 "$BENCH_DIR/field_report.py" "$session/rounds" ${out:+--out "$out"}
