#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Click-to-character time on a headless sway, the Wayland route beside the
# X11 one in the same session, so their ratio means something on a noisy
# machine. Rows:
#   Wayland route (--sender wayland) into foot, a native program
#   X11 route (--sender x11, XTest) into xterm through XWayland
#   Wayland route into the same xterm: the target's share apart from the route's
# A click is the session's virtual pointer pressing and releasing on the "A"
# key; its time runs from writing the click to the pointer tool until the
# target's logger reads the byte, both taken on CLOCK_MONOTONIC. Also times
# quorvane_wayland_sendkeys on a character in the layout and one outside it,
# which costs a keymap upload. Outside ./test: figures belong to the
# machine.
#
#   bench/wayland_click.sh [NAME]    writes bench/results/NAME.md (NAME: <date>-wayland)
#
# QUORVANE_BIN and E2E_TOOLS_DIR name the program and the test tools
# (build/src/quorvane, build/tests/e2e); CLICKS (200) and WARMUP (5) the clicks a row.
set -u

BENCH_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$BENCH_DIR/.." && pwd)"
NAME=${1:-$(date +%F)-wayland}
CLICKS=${CLICKS:-200}
WARMUP=${WARMUP:-5}
SENDS=${SENDS:-10}
export QUORVANE_BIN=${QUORVANE_BIN:-$ROOT/build/src/quorvane}
export E2E_TOOLS_DIR=${E2E_TOOLS_DIR:-$ROOT/build/tests/e2e}
PYTHON=/usr/bin/python3  # the system's: the unprivileged user has no other

# sway refuses root and XWayland admits only its own user's clients: as root,
# run again as "nobody" on copies laid out as in the tree, and move the
# report into bench/results afterwards (nobody cannot write there).
if [[ "$(id -u)" == 0 ]]; then
    command -v setpriv >/dev/null || { echo "setpriv (util-linux) is not installed" >&2; exit 1; }
    copy=$(mktemp -d /tmp/quorvane-wbench.XXXXXX) || exit 1
    mkdir -p "$copy/bin" "$copy/tests/e2e/wayland" "$copy/bench" "$copy/results"
    cp "$QUORVANE_BIN" "$copy/bin/" || exit 1
    for data in libquorvane_presage.so quorvane_words_en.db; do
        [[ -e "$(dirname "$QUORVANE_BIN")/$data" ]] && cp "$(dirname "$QUORVANE_BIN")/$data" "$copy/bin/"
    done
    cp "$E2E_TOOLS_DIR"/quorvane_virtual_pointer "$E2E_TOOLS_DIR"/quorvane_wayland_sendkeys "$copy/bin/" || exit 1
    cp "$ROOT"/tests/e2e/lib.sh "$ROOT"/tests/e2e/program.sh "$copy/tests/e2e/" || exit 1
    cp "$ROOT"/tests/e2e/wayland/* "$copy/tests/e2e/wayland/" || exit 1
    cp "$BENCH_DIR/wayland_click.sh" "$copy/bench/" || exit 1
    chmod -R a+rX "$copy"
    chown -R nobody "$copy"
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env QUORVANE_BIN="$copy/bin/quorvane" E2E_TOOLS_DIR="$copy/bin" BENCH_RESULTS="$copy/results" \
        CLICKS="$CLICKS" WARMUP="$WARMUP" SENDS="$SENDS" TMPDIR=/tmp PATH="$PATH" \
        bash "$copy/bench/wayland_click.sh" "$NAME"
    status=$?
    if [[ -s "$copy/results/$NAME.md" ]]; then
        mkdir -p "$BENCH_DIR/results"
        cp "$copy/results/$NAME.md" "$BENCH_DIR/results/$NAME.md" && echo "Report: $BENCH_DIR/results/$NAME.md"
    fi
    rm -rf "$copy"
    exit "$status"
fi

BENCH_RESULTS=${BENCH_RESULTS:-$BENCH_DIR/results}
source "$ROOT/tests/e2e/program.sh"
source "$ROOT/tests/e2e/wayland/sway_lib.sh"
# A run that stops shows sway's last words: a compositor that died shows
# otherwise only as a socket nobody answers on.
eval "$(declare -f e2e_fail | sed '1s/^e2e_fail/e2e_fail_plain/')"
e2e_fail() {
    [[ -f "$E2E_TMP/sway.log" ]] && tail -n 15 "$E2E_TMP/sway.log" >&2
    e2e_fail_plain "$@"
}

# The logger of tests/e2e/wayland/raw_logger.py, which also stamps every read
# ("monotonic_ns bytes" a line): the arrival time is the target's own, not
# that of whoever polls its file.
cat >"$E2E_TMP/stamp_logger.py" <<'PY'
import os, sys, time, tty
log, stamps = sys.argv[1], sys.argv[2]
tty.setraw(sys.stdin.fileno())
with open(log + ".ready", "w") as ready:
    ready.write("ready\n")
with open(log, "ab", buffering=0) as out, open(stamps, "ab", buffering=0) as stamp:
    while True:
        data = os.read(sys.stdin.fileno(), 1024)
        now = time.monotonic_ns()
        if not data:
            break
        out.write(data)
        stamp.write(b"%d %d\n" % (now, len(data)))
PY

# Clicks the pointer already on the key, one at a time: the next only once
# the byte arrived (or a second passed), then a pause like a quick typist's.
cat >"$E2E_TMP/clicker.py" <<'PY'
import os, sys, time
fifo, stamps, x, y, clicks, warmup = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:7])
GAP = 0.05
TIMEOUT_NS = 1_000_000_000

stamp_file = open(stamps, "rb")
pending = b""
arrived = 0          # bytes stamped so far
arrivals = []        # (monotonic_ns, bytes so far)

def read_stamps():
    global pending, arrived
    pending += stamp_file.read()
    *lines, pending = pending.split(b"\n")
    for line in lines:
        ns, count = map(int, line.split())
        arrived += count
        arrivals.append((ns, arrived))

pointer = os.open(fifo, os.O_WRONLY)
os.write(pointer, b"move %d %d\n" % (x, y))
time.sleep(0.3)
read_stamps()
already = arrived
latencies, misses, late = [], 0, 0
for i in range(warmup + clicks):
    read_stamps()
    before = arrived
    start = time.monotonic_ns()
    os.write(pointer, b"click\n")
    while arrived <= before and time.monotonic_ns() - start < TIMEOUT_NS:
        time.sleep(0.0002)
        read_stamps()
    first = next((ns for ns, total in arrivals if total > before and ns >= start), None)
    if first is None or first - start > TIMEOUT_NS:
        if i >= warmup:
            misses += 1
        # A late byte must not count for the next click.
        time.sleep(0.5)
        read_stamps()
        late += arrived > before
    elif i >= warmup:
        latencies.append((first - start) / 1e6)
    time.sleep(GAP)
read_stamps()
print(" ".join(f"{v:.3f}" for v in latencies))
print(misses, late, arrived - already)
PY

# Settings: no start-up question, word suggestions off (the plain click path).
sway_start us
sway_start_pointer
e2e_skip_startup_question
printf '[quorvane/options]\nwordsuggestions=0\n' >>"$(e2e_settings_file)"

# bench_target KIND FILE: foot (native) or xterm (XWayland) running the stamping logger.
bench_target() {
    local kind=$1 file=$2
    : >"$file"
    : >"$file.stamps"
    if [[ "$kind" == foot ]]; then
        foot -a quorvane-target -T quorvane-target "$PYTHON" "$E2E_TMP/stamp_logger.py" "$file" "$file.stamps" \
            >"$E2E_TMP/foot.log" 2>&1 &
    else
        xterm -T quorvane-xtarget -e "$PYTHON" "$E2E_TMP/stamp_logger.py" "$file" "$file.stamps" \
            >"$E2E_TMP/xterm.log" 2>&1 &
    fi
    e2e_track $!
    e2e_wait_until "$E2E_TIMEOUT" test -e "$file.ready" || e2e_fail "$kind did not start the logger"
}

# bench_start ROUTE: the program with keys going out by ROUTE, its window up.
bench_start() {
    "$QUORVANE_PROGRAM" --sender "$1" >>"$E2E_TMP/quorvane.out" 2>&1 &
    QUORVANE_PID=$!
    e2e_track "$QUORVANE_PID"
    e2e_wait_for_quorvane_window
    sleep 1  # the compositor's clients set up for the new keyboard
}

# bench_row LABEL FILE: clicks A; sets ROW_* from the clicker's answer.
ROWS=()
bench_row() {
    local label=$1 file=$2 x y cx cy answer
    read -r x y <<<"$(e2e_client_origin)"
    read -r cx cy <<<"$(e2e_key_centre "${QUORVANE_KEY_INDEX[A]}")"
    echo "$label: $((WARMUP + CLICKS)) clicks at $((x + cx)),$((y + cy))"
    answer=$("$PYTHON" "$E2E_TMP/clicker.py" "$E2E_TMP/pointer.in" "$file.stamps" \
        $((x + cx)) $((y + cy)) "$CLICKS" "$WARMUP") || e2e_fail "the clicker failed for $label"
    local latencies misses late total other
    latencies=$(sed -n 1p <<<"$answer")
    read -r misses late total <<<"$(sed -n 2p <<<"$answer")"
    other=$(tr -d 'a' <"$file" | wc -c)
    ROWS+=("$label|$latencies|$misses|$late|$total|$other")
    echo "  $total bytes arrived, $misses misses, $late late, $other not \"a\""
}

began=$SECONDS
typed="$E2E_TMP/typed.bin"
bench_target foot "$typed"
e2e_wait_until "$E2E_TIMEOUT" sway_target_focused || e2e_fail "foot did not get the focus"
bench_start wayland
sway_target_focused || e2e_fail "the keyboard took the focus from foot"
bench_row "Wayland route into foot (native)" "$typed"
e2e_stop_quorvane

# The sender tool alone, on foot: a character of the layout, one outside it
# with a keymap upload each time (1.2 s apart, so the extension has gone
# back to the layout in between), and the same again within the second,
# when the extended keymap is still held.
sends=()
for _ in $(seq "$SENDS"); do sends+=("{a}" "{é}"); done
QUORVANE_SEND_GAP_MS=1200 "$E2E_TOOLS_DIR/quorvane_wayland_sendkeys" "${sends[@]}" >"$E2E_TMP/sends.txt" 2>&1 \
    || e2e_fail "quorvane_wayland_sendkeys failed: $(cat "$E2E_TMP/sends.txt")"
sends=()
for _ in $(seq $((SENDS + 1))); do sends+=("{é}"); done
QUORVANE_SEND_GAP_MS=50 "$E2E_TOOLS_DIR/quorvane_wayland_sendkeys" "${sends[@]}" >"$E2E_TMP/sends-held.txt" 2>&1 \
    || e2e_fail "quorvane_wayland_sendkeys failed: $(cat "$E2E_TMP/sends-held.txt")"
sleep 0.5
sent_bytes=$(($(stat -c %s "$typed")))

xtyped="$E2E_TMP/xtyped.bin"
bench_target xterm "$xtyped"
sway_focus '[title="quorvane-xtarget"]'
bench_start x11
bench_row "X11 route (XTest) into xterm through XWayland" "$xtyped"
e2e_stop_quorvane
: >"$xtyped"  # the next row counts its own bytes
bench_start wayland
bench_row "Wayland route into xterm through XWayland" "$xtyped"
e2e_stop_quorvane
grep -q 'quorvane:' "$E2E_TMP/quorvane.out" && echo "The program said: $(grep 'quorvane:' "$E2E_TMP/quorvane.out" | sort -u)"

# The report: median, p90, max a row, ratios in brackets to the first row.
mkdir -p "$BENCH_RESULTS"
report="$BENCH_RESULTS/$NAME.md"
cat >"$E2E_TMP/report.py" <<'PY'
import statistics, sys
name, clicks, warmup, sends, sent_bytes = sys.argv[1], *map(int, sys.argv[2:6])
rows, sends_by_kind, in_sends = [], {}, False
for line in sys.stdin.read().splitlines():
    if line == "---":
        in_sends = True
    elif not in_sends:
        label, values, misses, late, total, other = line.split("|")
        rows.append((label, [float(v) for v in values.split()], int(misses), int(late), int(total), int(other)))
    else:
        kind, ms = line.split()
        sends_by_kind.setdefault(kind, []).append(float(ms))

def p90(values):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(0.9 * len(ordered)))]

def figures(values):
    return (statistics.median(values), p90(values), max(values)) if values else (None, None, None)

def cell(value, base, digits=2):
    if value is None:
        return "—"
    ratio = f" ({value / base:.2f}×)" if base else ""
    return f"{value:.{digits}f} ms{ratio}"

print(f"# Benchmark {name}: click to character on Wayland\n")
print("| Route and target | Latency median | Latency p90 | Latency max | Misses | Bytes not \"a\" |")
print("|---|---|---|---|---|---|")
base = figures(rows[0][1])
for label, values, misses, late, total, other in rows:
    median, p, top = figures(values)
    late_note = f" ({late} late)" if late else ""
    print(f"| {label} | {cell(median, base[0])} | {cell(p, base[1])} | {cell(top, base[2])} | "
          f"{misses} of {clicks}{late_note} | {other} |")

print("\nTime of one send in quorvane_wayland_sendkeys (the sender's own work up to the write to"
      " the compositor, not the arrival):\n")
print("| Text | Median | Max | Sends |")
print("|---|---|---|---|")
labels = {"a": "{a}, in the layout", "upload": "{é}, outside it: keymap extended and uploaded",
          "held": "{é} again within the second: extended keymap still held"}
first = statistics.median(sends_by_kind["a"]) if sends_by_kind.get("a") else None
for kind in ("a", "upload", "held"):
    values = sends_by_kind.get(kind, [])
    if not values:
        print(f"| {labels[kind]} | — | — | 0 |")
        continue
    print(f"| {labels[kind]} | {cell(statistics.median(values), first, 3)} | {max(values):.3f} ms | {len(values)} |")
expected = sends * len("a".encode()) + (2 * sends + 1) * len("é".encode())
print(f"\nfoot received {sent_bytes - rows[0][4]} bytes from the sends, {expected} expected.")
PY
{
    printf '%s\n' "${ROWS[@]}"
    echo "---"
    # Every send counts, the first of each kind too: the median is what the report compares.
    awk '$3 == "{a}" { print "a", $1 }' "$E2E_TMP/sends.txt"
    awk '$3 == "{é}" { print "upload", $1 }' "$E2E_TMP/sends.txt"
    awk '$3 == "{é}" && ++sent > 1 { print "held", $1 }' "$E2E_TMP/sends-held.txt"
} | "$PYTHON" "$E2E_TMP/report.py" "$NAME" "$CLICKS" "$WARMUP" "$SENDS" "$sent_bytes" >"$report"
machine=$(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)
cat >>"$report" <<EOF

How it was measured:

- Machine: ${machine:-unknown}, $(nproc) cores, Linux $(uname -r), load average $(cut -d' ' -f1 /proc/loadavg) at the end of the run
- Session: $(sway --version) headless (pixman renderer, one 1280x800 output), XWayland $(Xwayland -version 2>&1 | awk '/Version/ { for (i = 1; i < NF; i++) if ($i == "Version") print $(i + 1); exit }'), US layout; the program and tools as given by QUORVANE_BIN and E2E_TOOLS_DIR, word suggestions off
- Latency: ${CLICKS} clicks a row after ${WARMUP} unmeasured, each the virtual pointer's press and release on the "A" key (zwlr_virtual_pointer_v1); from writing the click to the pointer tool to the target's logger reading the byte (its own CLOCK_MONOTONIC stamp); the next click 50 ms after the byte; a miss is no byte within 1000 ms
- Targets: foot and xterm each running a raw-mode logger, the only windows besides the keyboard, focused through sway
- Sends: ${SENDS} of each text, the tool's own timer around one sendKeys call; uploads 1.2 s apart (the extension lasts a second), held ones 50 ms apart after one that uploads
- Ratios in brackets are to the first row (latency) or to {a} (sends)
- Took $((SECONDS - began)) s
EOF
cat "$report"
