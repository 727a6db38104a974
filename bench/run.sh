#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmarks Quorvane against a bare Qt window and other on-screen keyboards on a private X
# display: click-to-keystroke latency, start time and memory, plus a callgrind profile of the
# click path; then how fast it shows for a text field beside onboard (shown_for_field.sh) and
# how often it wakes while idle (idle_wakeups.sh). Not part of ./test: it takes minutes and its figures belong to the machine.
#
#   bench/run.sh [--no-profile] [--only-quorvane]
#
# QUORVANE_BIN=/path/to/quorvane measures that build instead of building one here.
set -euo pipefail

BENCH_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../scripts/setup.sh
source "$BENCH_DIR/../scripts/setup.sh"   # ensure_packages, BUILD_PACKAGES, QUORVANE_ROOT
WORK="$BENCH_DIR/build"
LOG="$WORK/bench.log"
BUILD_TYPE=RelWithDebInfo                 # what ./run builds: the program users get
BUILD_LABEL=$BUILD_TYPE                   # how the report names the measured build

MEASURE_PACKAGES=(xvfb openbox x11-utils valgrind dbus-daemon trayer xdotool at-spi2-core python3-gi gir1.2-gtk-3.0 strace)
PEER_PACKAGES=(xvkbd matchbox-keyboard onboard)

began=$(date +%s)
mkdir -p "$WORK" "$BENCH_DIR/results"
: > "$LOG"

ensure_packages "${BUILD_PACKAGES[@]}" "${MEASURE_PACKAGES[@]}"
for peer in "${PEER_PACKAGES[@]}"; do
    # A peer that cannot be had is reported as not measured; the rest goes on.
    ensure_packages "$peer" >>"$LOG" 2>&1 || echo "Could not install $peer; it will be reported as not measured"
done

echo "Building"
if [ -n "${QUORVANE_BIN:-}" ]; then
    quorvane="$QUORVANE_BIN"
    BUILD_LABEL="as given by QUORVANE_BIN"
else
    # A build folder of our own: the main one may be configured for debugging, which is not
    # what users run.
    generator=()
    [ -f "$WORK/quorvane/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S "$QUORVANE_ROOT" -B "$WORK/quorvane" "${generator[@]}" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" \
        -DQUORVANE_TESTS=OFF >>"$LOG"
    cmake --build "$WORK/quorvane" --target quorvane -j "$(nproc)" >>"$LOG"
    quorvane="$WORK/quorvane/src/quorvane"
fi
generator=()
[ -f "$WORK/bare_qt/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$BENCH_DIR/bare_qt" -B "$WORK/bare_qt" "${generator[@]}" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >>"$LOG"
cmake --build "$WORK/bare_qt" >>"$LOG"
cc -std=c11 -O2 -Wall -Wextra -o "$WORK/xprobe" "$BENCH_DIR/tools/xprobe.c" -lX11 -lXtst

# A private desktop: display, session bus, window manager, and a home of its own so that no
# subject reads or changes the user's settings.
session="$(mktemp -d /tmp/quorvane-bench.XXXXXX)"
# shellcheck source=../scripts/private_session.sh
source "$BENCH_DIR/../scripts/private_session.sh"
cleanup() {
    private_session_stop
    rm -rf "$session"
}
trap cleanup EXIT

wait_for_file() {
    local file=$1 tries=100
    until [ -s "$file" ]; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || { echo "Timed out waiting for $file" >&2; return 1; }
        sleep 0.1
    done
}

private_session_start "$session" "$LOG"
# The same with word suggestions on, for the run of Quorvane with them beside the one without.
suggestions_config="$session/config-suggestions"
mkdir -p "$suggestions_config/Quorvane"
printf '[quorvane/startupq]\nqstrup=1\n[quorvane/options]\nwordsuggestions=1\n' \
    >"$suggestions_config/Quorvane/Quorvane.ini"

# onboard does not start without a session bus; everyone gets the same one, as on a desktop.
dbus-daemon --session --nofork --print-address=3 3>"$session/bus" 2>>"$LOG" &
PRIVATE_SESSION_PIDS+=($!)
wait_for_file "$session/bus"
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$session/bus")"

private_session_window_manager "$LOG"

python3 "$BENCH_DIR/bench.py" --xprobe "$WORK/xprobe" --quorvane "$quorvane" --bare-qt "$WORK/bare_qt/bare_qt" \
    --results "$BENCH_DIR/results" --readme-section "$BENCH_DIR/README-section.md" \
    --build-type "$BUILD_LABEL" --log "$LOG" --work "$WORK" --suggestions-config "$suggestions_config" "$@"

# Shown for a field (beside onboard's auto-show) and idle wake-ups, each in a desktop session of
# its own with the accessibility bus; the same --compare build and --tag as above.
compare=() tag=""
for ((i = 1; i <= $#; i++)); do
    case "${!i}" in
    --compare) j=$((i + 1)); compare=(--compare "${!j}") ;;
    --tag) j=$((i + 1)); tag="-${!j}" ;;
    esac
done
echo "Shown for a field"
QUORVANE_BIN="$quorvane" "$BENCH_DIR/shown_for_field.sh" "${compare[@]}" \
    --out "$BENCH_DIR/results/$(date +%F)$tag-shown.md" || echo "Shown for a field: not measured (see above)"
echo "Idle wake-ups"
QUORVANE_BIN="$quorvane" "$BENCH_DIR/idle_wakeups.sh" "${compare[@]}" \
    --out "$BENCH_DIR/results/$(date +%F)$tag-idle.md" || echo "Idle wake-ups: not measured (see above)"
echo "Done in $(( $(date +%s) - began )) s; details of every step in $LOG"
