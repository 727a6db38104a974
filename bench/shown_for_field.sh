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
# shellcheck source=desktop_session.sh
source "$BENCH_DIR/desktop_session.sh"
desktop_session_tools_present gsettings onboard || exit 1

desktop_session_open shown_for_field

cc -std=c11 -O2 -Wall -Wextra -o "$session/field_probe" "$BENCH_DIR/tools/field_probe.c" -lX11 -lXtst

# name|title prefix|where its "a" key is (as xprobe's --at)|its button that puts it away|command
# (onboard with auto-show starts away; Quorvane starts shown, and its Minimize button puts it in
# the notification area)
subjects=("Quorvane|Quorvane 2.1 - |76,-161|125,-25|$quorvane")
[ -n "$compare" ] && subjects+=("Quorvane, compared build|Quorvane 2.1 - |76,-161|125,-25|$compare")
subjects+=("onboard|Onboard|14.7%,50.2%||onboard")

# Each block in a desktop of its own: a keyboard measured after another met the accessibility
# bus, its registry and the notification area as the first one left them, and showed about 3 ms
# slower whichever build it was.
measure_block() {
    local name=$1 title=$2 key=$3 put_away=$4 command=$5 pid desktop="$session/desktop-$6"
    mkdir "$desktop"
    desktop_session_start "$desktop" "$LOG"
    printf '[quorvane/options]\nautoshow=1\n' >>"$XDG_CONFIG_HOME/Quorvane/Quorvane.ini"
    # onboard's auto-show, switched on as its Preferences do: in dconf, in this private home.
    gsettings set org.onboard.auto-show enabled true
    gsettings set org.gnome.desktop.interface toolkit-accessibility true
    # shellcheck disable=SC2086 # the command is a program and its arguments
    setsid $command >>"$LOG" 2>&1 &
    pid=$!
    ${FIELD_PROBE_WRAP:-} "$session/field_probe" --keyboard "$title" --key "$key" ${put_away:+--put-away "$put_away"} --reps "$rounds" -- \
        /usr/bin/python3 "$BENCH_DIR/tools/field_window.py" 2>>"$LOG" | sed "s/^/$name|/" >>"$session/rounds" \
        || echo "$name: not measured (see $LOG)" >&2
    kill -TERM -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    private_session_stop
}

: >"$session/rounds"
for ((block = 1; block <= blocks; block++)); do
    for i in "${!subjects[@]}"; do
        IFS='|' read -r name title key put_away command <<<"${subjects[i]}"
        echo "block $block of $blocks: $name, $rounds rounds"
        measure_block "$name" "$title" "$key" "$put_away" "$command" "$block-$i"
    done
done

python3 "$BENCH_DIR/field_report.py" "$session/rounds" ${out:+--out "$out"}
