#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts the instructions a start costs, under callgrind, from the fork until the window has
# been up for a second: for each program given, the total and what the main parts of a start
# took (inclusive), and how much of it came before the window's map request: the start time
# bench/run.sh reports ends when the window manager lists the window, so what is drawn after the
# map does not count there. Each program gets a fresh private display with openbox and a fresh home.
#
#   bench/start_profile.sh OUTPUT.txt LABEL=COMMAND [LABEL=COMMAND ...]
#
# e.g. bench/start_profile.sh out.txt "now=build/src/quorvane" "bare text=bench/build/bare_qt/bare_qt --text"
set -euo pipefail
# shellcheck source=../scripts/private_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/private_session.sh"

output=$1
shift
work=$(mktemp -d /tmp/quorvane-start-profile.XXXXXX)
trap '[ -n "${KEEP_DUMPS:-}" ] && echo "dumps kept in $work" >&2 || rm -rf "$work"' EXIT

# Function names (callgrind_annotate's spelling, up to the argument list) and how to show them.
parts=(
    "QApplication::QApplication|QApplication set-up"
    "KeyboardWindow::KeyboardWindow|the keyboard window built"
    "KeyPad::KeyPad|  the keys built"
    "QMenuBar::QMenuBar|  the menu bar built"
    "QWidgetPrivate::drawWidget|everything drawn"
    "KeyButton::paintEvent|  the keys drawn"
    "QFusionStyle::drawControl|  the style's controls drawn"
    "QFontDatabasePrivate::load|fonts found and loaded"
    "QFactoryLoader::instance|plugins loaded"
    "QImageReader::read|images read"
)

run_one() {
    local label=$1 command=$2 dump=$3 session
    session=$(mktemp -d "$work/session.XXXXXX")
    (
        private_session_start "$session"
        private_session_window_manager
        # shellcheck disable=SC2086
        # Two dumps: up to the first map request ($dump.1), and the rest ($dump).
        valgrind --tool=callgrind --dump-before=xcb_map_window --callgrind-out-file="$dump" $command \
            >/dev/null 2>"$session/valgrind.log" &
        subject=$!
        for _ in $(seq 1200); do
            xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "0x" && break
            sleep 0.1
        done
        sleep 1
        kill "$subject"
        wait "$subject" 2>/dev/null || true
        private_session_stop
    )
    echo "$label"
}

labels=()
for pair in "$@"; do
    label=${pair%%=*}
    labels+=("$label")
    run_one "$label" "${pair#*=}" "$work/dump.${#labels[@]}" >/dev/null
done

{
    echo "Instructions of a start under callgrind, from the fork until the window had been up a second"
    echo "(inclusive counts; a part that does not occur shows 0)."
    echo
    printf '%-34s' "Part"
    for label in "${labels[@]}"; do printf '%16s' "$label"; done
    echo
    declare -A before after
    for i in "${!labels[@]}"; do
        before[$i]=$(callgrind_annotate --inclusive=yes --threshold=100 "$work/dump.$((i + 1)).1" 2>/dev/null)
        after[$i]=$(callgrind_annotate --inclusive=yes --threshold=100 "$work/dump.$((i + 1))" 2>/dev/null)
    done
    summary() {
        local total
        total=$(grep -m1 -E '^summary:|^totals:' "$1" 2>/dev/null | awk '{print $2}')
        echo "${total:-0}"
    }
    # The outermost recursion level holds the whole cost; the largest count is it.
    cost_in() { (grep -F ":$1(" <<<"$2" || true) | awk '{gsub(",", "", $1); print $1}' | sort -n | tail -n1; }
    printf '%-34s' "everything"
    for i in "${!labels[@]}"; do
        total=$(($(summary "$work/dump.$((i + 1)).1") + $(summary "$work/dump.$((i + 1))")))
        printf '%16s' "$(printf "%'d" "$total")"
    done
    echo
    printf '%-34s' "  of it before the map request"
    for i in "${!labels[@]}"; do printf '%16s' "$(printf "%'d" "$(summary "$work/dump.$((i + 1)).1")")"; done
    echo
    for part in "${parts[@]}"; do
        name=${part%%|*}
        printf '%-34s' "${part#*|}"
        for i in "${!labels[@]}"; do
            # A part may straddle the map request: its two shares together.
            one=$(cost_in "$name" "${before[$i]}")
            two=$(cost_in "$name" "${after[$i]}")
            printf '%16s' "$(printf "%'d" "$((${one:-0} + ${two:-0}))")"
        done
        echo
    done
} >"$output"
cat "$output"
