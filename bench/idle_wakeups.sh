#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Idle wake-ups: how often the keyboard's process wakes while nothing happens,
# with every option on (word suggestions and learning, Smart Punctuation, hover
# to type, held-key repeat, zoom, Show for Text Fields; scanning off), on a
# desktop with the accessibility bus and a notification area, and again on a
# session bus that has no accessibility bus at all. Counted as the
# context switches (voluntary and not) of all its threads over a quiet span,
# after five clicks on a key and a rest of the pointer on it, the pointer then
# parked off the keyboard; each run starts the program afresh. Not part of
# ./test.
#
#   bench/idle_wakeups.sh [--seconds S] [--runs N] [--compare OTHER_QUORVANE] [--out FILE]
#
# QUORVANE_BIN=/path/to/quorvane measures that build (default: build/src/quorvane).
set -euo pipefail

BENCH_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$BENCH_DIR/.." && pwd)"
quorvane="${QUORVANE_BIN:-$ROOT/build/src/quorvane}"
compare=""
seconds=10
runs=3
out=""
settle=4
calm=3     # longer than any delay a click or hover starts (hover delay, suggestions, key bindings)
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --compare) compare=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--seconds S] [--runs N] [--compare OTHER_QUORVANE] [--out FILE]" >&2; exit 2 ;;
    esac
done
[ -x "$quorvane" ] || { echo "No program at $quorvane (build it, or set QUORVANE_BIN)" >&2; exit 1; }
# shellcheck source=desktop_session.sh
source "$BENCH_DIR/desktop_session.sh"
desktop_session_tools_present || exit 1

desktop_session_open idle_wakeups
desktop_session_start "$session" "$LOG"
printf '[quorvane/options]\nwordsuggestions=1\nlearnwords=1\nsmartpunctuation=1\nhovertotype=1\nrepeatkeys=1\nzoom=1\nautoshow=1\nfollowlayout=1\nscanning=0\n' \
    >>"$XDG_CONFIG_HOME/Quorvane/Quorvane.ini"

# switches PID: "THREAD COUNT" per thread, voluntary and involuntary context switches together.
switches() {
    local task
    for task in /proc/"$1"/task/*; do
        awk -v name="$(cat "$task/comm" 2>/dev/null)" -v tid="${task##*/}" \
            '/ctxt_switches/ { sum += $2 } END { gsub(/ /, "_", name); print tid, name, sum }' "$task/status" 2>/dev/null
    done
}

# A session bus with no accessibility bus on it and none to start (no activatable services),
# as on a desktop without at-spi2-core: Show for Text Fields waits for one to appear.
dbus-daemon --config-file="$ROOT/tests/e2e/wayland/private_session_bus.conf" --nofork --print-address=3 \
    3>"$session/bare-bus" 2>>"$LOG" &
PRIVATE_SESSION_PIDS+=($!)
private_session_wait "the bare session bus" test -s "$session/bare-bus"
bare_bus="$(head -n1 "$session/bare-bus")"

# measure NAME PROGRAM BUS: one run on that session bus; appends "NAME|THREAD COUNT" lines (and
# "NAME|total COUNT").
measure() {
    local name=$1 program=$2 bus=$3 pid
    DBUS_SESSION_BUS_ADDRESS=$bus "$program" >>"$LOG" 2>&1 &
    pid=$!
    sleep "$settle"  # start-up, the word model, the accessibility bus joined
    # Used first as a user does: five clicks on "A" (typing, suggestions, learning), then the
    # pointer resting on it (hover to type), then parked in a corner, away from the keys.
    local window x y width height
    window=$(xdotool search --name '^Quorvane 2\.1' 2>/dev/null | head -n 1)
    if [ -n "$window" ]; then
        eval "$(xdotool getwindowgeometry --shell "$window" | tr 'A-Z' 'a-z')"
        for _ in 1 2 3 4 5; do
            xdotool mousemove $((x + 76)) $((y + height - 161)) click 1
            sleep 0.2
        done
        sleep 2
    fi
    xdotool mousemove 1270 790 2>/dev/null || true
    sleep "$calm"
    # IDLE_TRACE=FILE: what wakes it, for finding why (the tracer's own stops count too).
    [ -n "${IDLE_TRACE:-}" ] && { strace -f -tt -o "$IDLE_TRACE" -p "$pid" 2>>"$LOG" & }
    sleep 1
    switches "$pid" >"$session/before"
    sleep "$seconds"
    switches "$pid" >"$session/after"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # A thread that started meanwhile counts from zero; one that ended woke at least to end.
    awk -v name="$name" 'NR == FNR { before[$1] = $3; called[$1] = $2; next }
        { d = $3 - before[$1]; total += d; threads[$2] += d; seen[$1] = 1 }
        END { for (t in before) if (!(t in seen)) { total += 1; threads[called[t] "_(ended)"] += 1 }
              for (t in threads) print name "|" t, threads[t]; print name "|total", total }' \
        "$session/before" "$session/after" >>"$session/counts"
}

: >"$session/counts"
subjects=("Quorvane|$quorvane")
[ -n "$compare" ] && subjects+=("Quorvane, compared build|$compare")
for ((run = 1; run <= runs; run++)); do
    for subject in "${subjects[@]}"; do
        IFS='|' read -r name program <<<"$subject"
        echo "run $run of $runs: $name idle for $seconds s"
        measure "$name" "$program" "$DBUS_SESSION_BUS_ADDRESS"
        echo "run $run of $runs: $name idle for $seconds s, on a desktop without an accessibility bus"
        measure "$name, no accessibility bus" "$program" "$bare_bus"
    done
done

# The table: per subject, the total of each run, then each thread's counts summed over the runs.
python3 - "$session/counts" "$seconds" "$runs" <<'PY' | tee ${out:+"$out"}
import collections, sys
path, seconds, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
totals, threads, names = collections.defaultdict(list), collections.defaultdict(collections.Counter), []
for line in open(path):
    name, _, rest = line.rstrip("\n").partition("|")
    thread, count = rest.rsplit(" ", 1)
    if name not in names:
        names.append(name)
    if thread == "total":
        totals[name].append(int(count))
    else:
        threads[name][thread] += int(count)
print(f"| Program | Context switches in {seconds} s idle, each run | Threads that woke (sum over {runs} runs) |")
print("|---|---|---|")
for name in names:
    woke = ", ".join(f"{t} {c}" for t, c in threads[name].most_common() if c) or "none"
    print(f"| {name} | {', '.join(map(str, totals[name]))} | {woke} |")
PY
