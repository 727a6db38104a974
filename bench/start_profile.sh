#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts the instructions a start costs, under callgrind, from the fork until the window has
# been up for a second: for each program given, the total and what the main parts of a start
# took (inclusive). Each program gets a fresh private display with openbox and a fresh home.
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
        valgrind --tool=callgrind --callgrind-out-file="$dump" $command >/dev/null 2>"$session/valgrind.log" &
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
    declare -A annotated
    for i in "${!labels[@]}"; do
        annotated[$i]=$(callgrind_annotate --inclusive=yes --threshold=100 "$work/dump.$((i + 1))" 2>/dev/null)
    done
    printf '%-34s' "everything"
    for i in "${!labels[@]}"; do
        total=$(grep -m1 -E '^summary:|^totals:' "$work/dump.$((i + 1))" | awk '{print $2}')
        printf '%16s' "$(printf "%'d" "$total")"
    done
    echo
    for part in "${parts[@]}"; do
        name=${part%%|*}
        printf '%-34s' "${part#*|}"
        for i in "${!labels[@]}"; do
            # The outermost recursion level holds the whole cost; the largest count is it.
            cost=$( (grep -F ":$name(" <<<"${annotated[$i]}" || true) | awk '{gsub(",", "", $1); print $1}' |
                sort -n | tail -n1)
            printf '%16s' "$(printf "%'d" "${cost:-0}")"
        done
        echo
    done
} >"$output"
cat "$output"
