#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures Quorvane against the bare Qt window and other on-screen keyboards.

Run through bench/run.sh, which provides the X display, the window manager, the session bus
and the built programs. For every subject: start time (median of several starts), resident
memory when idle and after 1,000 clicks, and click-to-keystroke latency on its "a" key.
"""
import argparse
import dataclasses
import datetime
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

START_RUNS = 10
START_WARMUPS = 1            # the first start reads everything from disk; not what a user sees twice
LATENCY_CLICKS = 300
# A finger holds the button down a while, so whatever a press sets off (drawing the key pressed)
# is over by the release; timing from the release then covers only the way to the keystroke.
LATENCY_HOLD_MS = 30
LATENCY_PAUSE_MS = 25
MEMORY_CLICKS = 1000
MEMORY_PAUSE_MS = 10
CALIBRATION_CLICKS = 5       # the last three must type "a": a keyboard may stumble on its first keys
KEY_TIMEOUT_MS = 1000        # a key later than this counts as a miss
IDLE_SETTLE_S = 1.5          # lets a fresh window finish its first paints before memory is read
PROFILE_CLICKS = 200

# Targets, reported and not enforced. The latency targets are the fastest peer's median and p90.
START_LIMIT = 1.25           # times the bare Qt window's start
RSS_LIMIT = 1.2              # times the bare Qt window's idle memory
FLAT_LIMIT_KIB = 1024        # growth over the 1,000 clicks; a 1 KiB-per-click leak reaches it
SUGGESTIONS_LIMIT = 1.10     # latency median with suggestions on, times the one with them off

QUORVANE = "Quorvane"
QUORVANE_SUGGESTIONS = "Quorvane with word suggestions"
QUORVANE_COMPARED = "Quorvane, compared build"
BARE_QT = "bare Qt window"
BARE_QT_TEXT = "bare Qt window with text"
BARE_QT_KEY = "bare Qt key"
# Measured beside the peers but not one of them.
NOT_PEERS = (BARE_QT, BARE_QT_TEXT, BARE_QT_KEY, QUORVANE_COMPARED)


@dataclasses.dataclass
class Subject:
    name: str
    command: list
    title: str
    # Where its "a" key is inside its window, in xprobe's --at notation: pixels from the left/top
    # edge, from the right/bottom edge when negative, or a share of the width/height with "%".
    key_at: str | None
    note: str = ""


def subjects(quorvane: str, bare_qt: str, suggestions_config: str | None = None, compare: str | None = None) -> list:
    with_suggestions = []
    if suggestions_config:
        # The same program with a settings folder that has word suggestions on: the strip stands
        # above the keys, so the "A" key is where it is from the bottom edge. Each click then
        # also asks presage for suggestions, on the program's worker thread.
        with_suggestions = [Subject(QUORVANE_SUGGESTIONS, ["env", f"XDG_CONFIG_HOME={suggestions_config}", quorvane],
                                    "Quorvane 2.1 - ", "76,-161")]
    earlier = []
    if compare:
        # Another build of Quorvane in the same run, so a change is measured under one load.
        earlier = [Subject(QUORVANE_COMPARED, [compare], "Quorvane 2.1 - ", "76,-161", "the build given by --compare")]
    return [
        # The keys sit in a 584x277 area at the bottom of the window, under the menu bar whose
        # height depends on the font; the "A" key's centre is 76 px from the left and 161 px
        # above the bottom edge.
        Subject(QUORVANE, [quorvane], "Quorvane 2.1 - ", "76,-161"),
        *with_suggestions,
        *earlier,
        Subject(BARE_QT, [bare_qt], "Bare Qt window", None, "start and memory only: it has no keys"),
        # The same with one label: the floor for any window that shows text, which loads fonts.
        Subject(BARE_QT_TEXT, [bare_qt, "--text"], "Bare Qt text window", None, "start and memory only"),
        # One button typing "a" through XTest on release: what any Qt Widgets program's click path costs.
        Subject(BARE_QT_KEY, [bare_qt, "--key"], "Bare Qt key window", "50%,50%",
                "one button typing on release: the latency floor for a Qt program"),
        # The peers' keys scale with their windows; positions were read off their default layouts
        # on this 1280x800 screen and every run checks them with calibration clicks first.
        Subject("xvkbd", ["xvkbd", "-no-jump-pointer"], "xvkbd", "12.1%,57.8%"),
        Subject("matchbox-keyboard", ["matchbox-keyboard"], "Keyboard", "9.2%,51%"),
        Subject("onboard", ["onboard"], "Onboard", "14.7%,50.2%"),
    ]


@dataclasses.dataclass
class Result:
    name: str
    note: str = ""
    failed: bool = False         # not installed or not started: nothing more to measure
    start_ms: list = dataclasses.field(default_factory=list)
    latency_ms: list = dataclasses.field(default_factory=list)
    misses: int = 0
    wrong: int = 0
    early: int = 0
    rss_idle_kib: int | None = None
    rss_warm_kib: int | None = None
    rss_after_kib: int | None = None

    @property
    def start_median(self):
        return statistics.median(self.start_ms) if self.start_ms else None

    @property
    def latency_median(self):
        return statistics.median(self.latency_ms) if self.latency_ms else None

    @property
    def latency_p90(self):
        return percentile(self.latency_ms, 90) if self.latency_ms else None

    @property
    def latency_max(self):
        return max(self.latency_ms) if self.latency_ms else None

    @property
    def growth_kib(self):
        if self.rss_warm_kib is None or self.rss_after_kib is None:
            return None
        return self.rss_after_kib - self.rss_warm_kib


def percentile(values, p):
    """Nearest-rank percentile: a value that was actually measured."""
    ordered = sorted(values)
    rank = max(1, -(-len(ordered) * p // 100))
    return ordered[int(rank) - 1]


# ---- process tree memory ------------------------------------------------------------------------

def process_tree(root_pid: int) -> list:
    children = {}
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
        except OSError:
            continue
        # The command name may hold spaces and parentheses; the parent pid follows the last ")".
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        children.setdefault(parent, []).append(int(entry.name))
    tree, pending = [], [root_pid]
    while pending:
        pid = pending.pop()
        tree.append(pid)
        pending.extend(children.get(pid, []))
    return tree


def tree_rss_kib(root_pid: int) -> int | None:
    total, found = 0, False
    for pid in process_tree(root_pid):
        try:
            status = Path(f"/proc/{pid}/status").read_text()
        except OSError:
            continue
        match = re.search(r"^VmRSS:\s+(\d+) kB", status, re.MULTILINE)
        if match:
            total += int(match.group(1))
            found = True
    return total if found else None


# ---- driving xprobe -----------------------------------------------------------------------------

class Bench:
    def __init__(self, xprobe: str, log):
        self.xprobe = xprobe
        self.log = log

    def start_once(self, subject: Subject, timeout_ms: int = 20000) -> float | None:
        done = subprocess.run([self.xprobe, "start", "--title", subject.title, "--timeout-ms", str(timeout_ms),
                               "--", *subject.command], stdout=subprocess.PIPE, stderr=self.log, text=True)
        fields = dict(line.split(" ", 1) for line in done.stdout.splitlines() if " " in line)
        if done.returncode != 0 or "start_us" not in fields:
            return None
        return int(fields["start_us"]) / 1000.0

    def hold(self, subject: Subject, timeout_ms: int = 20000):
        """Starts the subject and keeps it running until the returned handle's stdin closes."""
        process = subprocess.Popen([self.xprobe, "start", "--hold", "--title", subject.title, "--timeout-ms",
                                    str(timeout_ms), "--", *subject.command],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log, text=True)
        fields = {}
        for line in process.stdout:
            key, _, value = line.strip().partition(" ")
            fields[key] = value
            if key == "window":
                break
        if "window" not in fields:
            release(process)
            return None, None, None
        return process, int(fields["pid"]), fields["window"]

    def click(self, window: str, at: str, clicks: int, pause_ms: int, hold_ms: int = 0,
              timeout_ms: int = KEY_TIMEOUT_MS):
        """Returns one (kind, value) per click: ("ok", milliseconds), ("miss", ""), ("wrong", keysym
        name) or ("early", ""); None if xprobe could not run."""
        done = subprocess.run([self.xprobe, "click", "--window", window, "--at", at, "--clicks", str(clicks),
                               "--hold-ms", str(hold_ms), "--pause-ms", str(pause_ms), "--timeout-ms",
                               str(timeout_ms), "--expect", "a"],
                              stdout=subprocess.PIPE, stderr=self.log, text=True)
        if done.returncode != 0:
            return None
        outcomes = []
        for line in done.stdout.splitlines():
            kind, _, value = line.partition(" ")
            outcomes.append((kind, int(value) / 1000.0) if kind == "ok" else (kind, value))
        return outcomes

    def measure_starts(self, pairs: list):
        """Starts every subject in turn, round after round, so that a change in the machine's load
        falls on all of them alike rather than on whichever was measured then."""
        for run in range(START_WARMUPS + START_RUNS):
            print(f"  round {run + 1} of {START_WARMUPS + START_RUNS}", flush=True)
            for subject, result in pairs:
                if result.failed:
                    continue
                elapsed = self.start_once(subject)
                if elapsed is None:
                    result.note, result.failed = "did not start: not measured", True
                    result.start_ms.clear()
                elif run >= START_WARMUPS:
                    result.start_ms.append(elapsed)

    def measure_running(self, subject: Subject, result: Result):
        """Memory, and where the subject has a known "a" key, latency."""
        process, pid, window = self.hold(subject)
        if process is None:
            result.note, result.failed = "did not start: not measured", True
            return
        try:
            time.sleep(IDLE_SETTLE_S)
            result.rss_idle_kib = tree_rss_kib(pid)
            if subject.key_at is not None:
                self.measure_clicks(subject, window, pid, result)
        finally:
            release(process)

    def measure_clicks(self, subject: Subject, window: str, pid: int, result: Result):
        calibration = self.click(window, subject.key_at, CALIBRATION_CLICKS, LATENCY_PAUSE_MS, LATENCY_HOLD_MS)
        if calibration is None or any(kind != "ok" for kind, _ in calibration[-3:]):
            result.note = "its \"a\" key was not found: start and memory only"
            return
        print(f"  {subject.name}: {LATENCY_CLICKS} timed clicks", flush=True)
        timed = self.click(window, subject.key_at, LATENCY_CLICKS, LATENCY_PAUSE_MS, LATENCY_HOLD_MS)
        if timed is None:
            result.note = "clicking failed: start and memory only"
            return
        result.latency_ms = [value for kind, value in timed if kind == "ok"]
        result.misses = sum(1 for kind, _ in timed if kind == "miss")
        result.wrong = sum(1 for kind, _ in timed if kind == "wrong")
        result.early = sum(1 for kind, _ in timed if kind == "early")
        time.sleep(0.3)
        result.rss_warm_kib = tree_rss_kib(pid)
        print(f"  {subject.name}: {MEMORY_CLICKS} clicks for memory", flush=True)
        many = self.click(window, subject.key_at, MEMORY_CLICKS, MEMORY_PAUSE_MS)
        if many is not None:
            time.sleep(0.5)
            result.rss_after_kib = tree_rss_kib(pid)


def release(process):
    """Closes the held subject's xprobe input, which ends the subject, and waits for both."""
    try:
        process.stdin.close()
    except OSError:
        pass
    try:
        process.wait(timeout=15)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# ---- report -------------------------------------------------------------------------------------

def ratio(value, reference):
    if value is None or not reference:
        return ""
    return f" ({value / reference:.2f}×)"


def cell(value, reference, unit, digits):
    if value is None:
        return "—"
    return f"{value:.{digits}f} {unit}{ratio(value, reference)}"


def mib(kib):
    return None if kib is None else kib / 1024.0


def table(results: list) -> str:
    quorvane = next(r for r in results if r.name == QUORVANE)
    header = ("| Subject | Latency median | Latency p90 | Latency max | Misses | Start median "
              "| RSS idle | RSS after 1,000 clicks |")
    rows = [header, "|" + "---|" * 8]
    for r in results:
        if r.latency_ms or r.misses or r.wrong or r.early:
            misses = f"{r.misses} of {len(r.latency_ms) + r.misses + r.wrong + r.early}"
            if r.wrong:
                misses += f", {r.wrong} wrong key"
            if r.early:
                misses += f", {r.early} typed on press"
        else:
            misses = "—"
        name = r.name + (f" ({r.note})" if r.note else "")
        rows.append(" | ".join([
            "| " + name,
            cell(r.latency_median, quorvane.latency_median, "ms", 2),
            cell(r.latency_p90, quorvane.latency_p90, "ms", 2),
            cell(r.latency_max, quorvane.latency_max, "ms", 2),
            misses,
            cell(r.start_median, quorvane.start_median, "ms", 0),
            cell(mib(r.rss_idle_kib), mib(quorvane.rss_idle_kib), "MiB", 1),
            cell(mib(r.rss_after_kib), mib(quorvane.rss_after_kib), "MiB", 1),
        ]) + " |")
    return "\n".join(rows)


def verdict(met: bool | None) -> str:
    return {True: "met", False: "NOT met", None: "not measured"}[met]


def targets(results: list) -> list:
    by_name = {r.name: r for r in results}
    q, bare = by_name[QUORVANE], by_name.get(BARE_QT)
    peers = [r for r in results
             if r.name not in (QUORVANE, QUORVANE_SUGGESTIONS) and r.name not in NOT_PEERS and r.latency_ms]
    text_floor = by_name.get(BARE_QT_TEXT)
    lines = []

    if q.latency_ms and peers:
        fastest = min(peers, key=lambda r: r.latency_median)
        met = q.latency_median <= fastest.latency_median
        lines.append(f"- Latency median no higher than the fastest peer ({fastest.name}, "
                     f"{fastest.latency_median:.2f} ms): {q.latency_median:.2f} ms, {verdict(met)}")
        met = q.latency_p90 <= fastest.latency_p90
        lines.append(f"- Latency p90 no higher than that peer's ({fastest.latency_p90:.2f} ms): "
                     f"{q.latency_p90:.2f} ms, {verdict(met)}")
    else:
        lines.append(f"- Latency median and p90 no higher than the fastest peer's: {verdict(None)}")

    if q.start_ms and bare and bare.start_ms:
        met = q.start_median <= START_LIMIT * bare.start_median
        lines.append(f"- Start at most {START_LIMIT:g}× the bare Qt window: "
                     f"{q.start_median / bare.start_median:.2f}×, {verdict(met)}"
                     + against_text_floor(q.start_median, text_floor and text_floor.start_median))
    else:
        lines.append(f"- Start at most {START_LIMIT:g}× the bare Qt window: {verdict(None)}")

    if q.rss_idle_kib and bare and bare.rss_idle_kib:
        met = q.rss_idle_kib <= RSS_LIMIT * bare.rss_idle_kib
        lines.append(f"- Idle memory at most {RSS_LIMIT:g}× the bare Qt window: "
                     f"{q.rss_idle_kib / bare.rss_idle_kib:.2f}×, {verdict(met)}"
                     + against_text_floor(q.rss_idle_kib, text_floor and text_floor.rss_idle_kib))
    else:
        lines.append(f"- Idle memory at most {RSS_LIMIT:g}× the bare Qt window: {verdict(None)}")

    growth = q.growth_kib
    met = None if growth is None else growth <= FLAT_LIMIT_KIB
    shown = f"grew {growth} KiB, " if growth is not None else ""
    lines.append(f"- Memory flat over 1,000 clicks (at most {FLAT_LIMIT_KIB} KiB growth after the "
                 f"timed clicks): {shown}{verdict(met)}")

    suggesting = by_name.get(QUORVANE_SUGGESTIONS)
    if suggesting is not None:
        within = f"- Latency median with word suggestions on within {SUGGESTIONS_LIMIT - 1:.0%} of off"
        if q.latency_ms and suggesting.latency_ms:
            ratio_on = suggesting.latency_median / q.latency_median
            lines.append(f"{within}: {suggesting.latency_median:.2f} ms against {q.latency_median:.2f} ms, "
                         f"{ratio_on:.2f}×, {verdict(ratio_on <= SUGGESTIONS_LIMIT)}")
        else:
            lines.append(f"{within}: {verdict(None)}")
    return lines


def against_text_floor(value, floor) -> str:
    return f" ({value / floor:.2f}× the window with text)" if value and floor else ""


def environment_lines(args) -> list:
    cpu = "unknown CPU"
    try:
        match = re.search(r"^model name\s*:\s*(.+)$", Path("/proc/cpuinfo").read_text(), re.MULTILINE)
        cpu = match.group(1) if match else cpu
    except OSError:
        pass
    load = os.getloadavg()[0]
    return [
        f"- Machine: {cpu}, {os.cpu_count()} cores, Linux {platform.release()}, load average {load:.1f} "
        "at the end of the run",
        f"- Display: Xvfb 1280x800x24 at 96 DPI, openbox, one session bus; Quorvane built {args.build_type}",
        f"- Latency: {LATENCY_CLICKS} clicks, the button held {LATENCY_HOLD_MS} ms and the clicks "
        f"{LATENCY_PAUSE_MS} ms apart, from the button release to the receiver's KeyPress; a miss is no "
        f"key within {KEY_TIMEOUT_MS} ms",
        f"- Start: median of {START_RUNS} starts (after {START_WARMUPS} unmeasured), from the fork to the "
        "window's appearance in _NET_CLIENT_LIST",
        f"- Memory: RSS of the whole process tree, {IDLE_SETTLE_S:g} s after start and after a further "
        f"{MEMORY_CLICKS} clicks ({MEMORY_PAUSE_MS} ms apart) that follow the timed ones",
        "- Ratios in brackets are to Quorvane's figure",
    ]


# ---- profile ------------------------------------------------------------------------------------

# Functions whose call counts per click tell what the click path spends itself on.
PROFILED_CALLS = [
    ("key clicks handled", r"quorvane::KeyPad::onKeyClicked\("),
    ("key repaints (KeyButton::paintEvent)", r"quorvane::KeyButton::paintEvent\("),
    ("widget draws (QWidgetPrivate::drawWidget)", r"QWidgetPrivate::drawWidget\("),
    ("backing store flushes (QWidgetRepaintManager::flush)", r"QWidgetRepaintManager::flush\("),
    ("heap allocations (malloc)", r"^malloc$"),
    ("heap allocations (operator new)", r"^operator new\("),
    ("Qt round trips after a flush (QXcbConnection::sync)", r"^QXcbConnection::sync\("),
    ("Xlib round trips (_XReply)", r"^_XReply$"),
    ("  of them XkbGetState", r"^XkbGetState$"),
    ("  of them XSync", r"^XSync$"),
    ("keymap reads (XkbGetMap)", r"^XkbGetMap$"),
    ("keymap changes (XChangeKeyboardMapping)", r"^XChangeKeyboardMapping$"),
    ("XTestFakeKeyEvent", r"^XTestFakeKeyEvent$"),
    ("keys sent early, at the release (xcb_test_fake_input)", r"^xcb_test_fake_input$"),
    ("xcb round trips (xcb_get_input_focus_reply: Qt's syncs and the early send's one wait)",
     r"^xcb_get_input_focus_reply$"),
    ("new X connections (XOpenDisplay)", r"^XOpenDisplay$"),
    ("new X connections (xcb_connect)", r"^xcb_connect$"),
    ("font changes (QWidget::setFont)", r"QWidget::setFont\("),
]


# The steps of one click, outermost first, to read their inclusive cost against each other.
CLICK_PATH = [
    ("button press (QAbstractButton::mousePressEvent)", r"^QAbstractButton::mousePressEvent\("),
    ("button release (QAbstractButton::mouseReleaseEvent)", r"^QAbstractButton::mouseReleaseEvent\("),
    ("synchronous repaints (QWidget::repaint)", r"^QWidget::repaint\(\)"),
    ("  key painting (KeyButton::paintEvent)", r"quorvane::KeyButton::paintEvent\("),
    ("  backing store flush (QWidgetRepaintManager::flush)", r"^QWidgetRepaintManager::flush\("),
    ("the key's action (KeyPad::onKeyClicked)", r"quorvane::KeyPad::onKeyClicked\("),
    ("  modifier marks (KeyPad::showModifierMarks)", r"quorvane::KeyPad::showModifierMarks\("),
    ("  typing (XTestKeySender::sendKeys)", r"XTestKeySender::sendKeys\("),
    ("    keymap search (Keymap::find)", r"Keymap::find\("),
    ("    XkbGetState", r"^XkbGetState$"),
    ("    XSync", r"^XSync$"),
    # Its functions are inlined into the thread's body: this is all the release thread did.
    ("the release thread: raw pointer events and the early send", r"XcbReleaseSender.*_M_run\(\)$"),
]


def inclusive_costs(annotation: str) -> dict:
    """Function name to inclusive instructions, from callgrind_annotate --inclusive=yes."""
    costs = {}
    for line in annotation.splitlines():
        match = re.match(r"^\s*([\d,]+) \(\s*[\d.]+%\)\s+[^:]*:(.*?)(?: \[.*\])?$", line)
        if match:
            # Recursion levels ("'2") count once, at the outermost.
            name = re.sub(r"'\d+$", "", match.group(2))
            costs[name] = max(costs.get(name, 0), int(match.group(1).replace(",", "")))
    return costs


def callgrind_calls(path: Path) -> tuple:
    """Total calls per callee name and the total instruction count of a callgrind dump."""
    names, calls, total = {}, {}, 0
    callee = None
    define = re.compile(r"^\((\d+)\)(?: (.*))?$")
    for line in path.read_text(errors="replace").splitlines():
        if line.startswith(("fn=", "cfn=")):
            key, _, text = line.partition("=")
            match = define.match(text)
            if match:
                if match.group(2) is not None:
                    names[match.group(1)] = match.group(2)
                name = names.get(match.group(1), text)
            else:
                name = text
            # Recursion levels ("'2") are one function to us.
            name = re.sub(r"'\d+$", "", name)
            callee = name if key == "cfn" else None
        elif line.startswith("calls=") and callee is not None:
            calls[callee] = calls.get(callee, 0) + int(line[6:].split()[0])
        elif line.startswith(("summary:", "totals:")):
            total = max(total, int(line.split()[1]))
    return calls, total


def profile(bench: Bench, quorvane: Subject, out: Path, work: Path, log) -> bool:
    if shutil.which("valgrind") is None or shutil.which("callgrind_control") is None:
        out.write_text("valgrind is not installed: no profile\n")
        return False
    dump = work / "callgrind.out"
    for stale in work.glob("callgrind.out*"):
        stale.unlink()
    # Instrumentation stays off through the start, which would otherwise crawl and drown the clicks.
    profiled = Subject(quorvane.name, ["valgrind", "--tool=callgrind", "--instr-atstart=no",
                                       f"--callgrind-out-file={dump}", *quorvane.command],
                       quorvane.title, quorvane.key_at)
    process, pid, window = bench.hold(profiled, timeout_ms=120000)
    if process is None:
        out.write_text("Quorvane did not start under valgrind: no profile\n")
        return False
    try:
        time.sleep(2)
        subprocess.run(["callgrind_control", "--instr=on", str(pid)], stdout=log, stderr=log, check=False)
        clicked = bench.click(window, quorvane.key_at, PROFILE_CLICKS, LATENCY_PAUSE_MS, LATENCY_HOLD_MS,
                              timeout_ms=10000)
        subprocess.run(["callgrind_control", "--dump", str(pid)], stdout=log, stderr=log, check=False)
    finally:
        release(process)
    # The dump asked for while clicking; the one written at exit holds only the shutdown.
    dumps = sorted(work.glob("callgrind.out.*"), key=lambda p: p.stat().st_mtime)
    if clicked is None or not dumps:
        out.write_text("the profiled clicks failed: no profile\n")
        return False
    arrived = sum(1 for kind, _ in clicked if kind == "ok")
    write_profile(dumps[-1], max(1, len(clicked)), arrived, out, log)
    return True


def write_profile(dump: Path, clicks: int, arrived: int, out: Path, log) -> None:
    """Renders a callgrind dump of `clicks` clicks into the profile text."""
    calls, total = callgrind_calls(dump)
    annotate = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", str(dump)],
                              stdout=subprocess.PIPE, stderr=log, text=True).stdout
    annotate_self = subprocess.run(["callgrind_annotate", "--threshold=99", str(dump)],
                                   stdout=subprocess.PIPE, stderr=log, text=True).stdout
    lines = [f"Quorvane under callgrind: {clicks} clicks on the \"A\" key ({arrived} typed \"a\"), "
             "instrumented only while clicking.",
             f"Instructions: {total:,} in all, {total // clicks:,} per click.", "",
             "Calls per click", "---------------"]
    for label, pattern in PROFILED_CALLS:
        count = sum(n for name, n in calls.items() if re.search(pattern, name))
        lines.append(f"{count / clicks:10.2f}  {label}")
    costs = inclusive_costs(annotate)
    lines += ["", "The click path: instructions per click, with everything it calls",
              "---------------------------------------------------------------"]
    for label, pattern in CLICK_PATH:
        cost = max((n for name, n in costs.items() if re.search(pattern, name)), default=0)
        lines.append(f"{cost // clicks:10,}  {100.0 * cost / max(1, total):5.1f}%  {label}")
    lines += ["", "Top entries by inclusive cost", "-----------------------------"]
    lines += top_entries(annotate, 30)
    lines += ["", "Top entries by own cost", "-----------------------"]
    lines += top_entries(annotate_self, 20)
    out.write_text("\n".join(lines) + "\n")


def top_entries(annotation: str, count: int) -> list:
    entries = [line for line in annotation.splitlines()
               if re.match(r"^\s*[\d,]+ \(\s*[\d.]+%\)\s+\S", line) and "PROGRAM TOTALS" not in line]
    # Long template names say nothing more after a point.
    return [line if len(line) <= 200 else line[:197] + "..." for line in entries[:count]]


# ---- main ---------------------------------------------------------------------------------------

def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--xprobe", required=True)
    parser.add_argument("--quorvane", required=True)
    parser.add_argument("--bare-qt", required=True)
    parser.add_argument("--results", required=True, type=Path)
    parser.add_argument("--readme-section", type=Path)
    parser.add_argument("--build-type", default="RelWithDebInfo")
    parser.add_argument("--log", type=Path, required=True)
    parser.add_argument("--work", type=Path, required=True, help="scratch folder for the profile's dumps")
    parser.add_argument("--no-profile", action="store_true")
    parser.add_argument("--suggestions-config",
                        help="settings folder with word suggestions on; adds Quorvane with them as a subject")
    parser.add_argument("--only-quorvane", action="store_true",
                        help="measure Quorvane (with and without suggestions) and the floors only")
    parser.add_argument("--compare", help="another Quorvane build to measure in the same run, e.g. the one before a change")
    parser.add_argument("--tag", default="", help="added to the result files' names, e.g. \"before\"")
    args = parser.parse_args()

    args.results.mkdir(parents=True, exist_ok=True)
    today = datetime.date.today().isoformat()
    stem = f"{today}-{args.tag}" if args.tag else today
    with args.log.open("a") as log:
        bench = Bench(args.xprobe, log)
        all_subjects = subjects(args.quorvane, args.bare_qt, args.suggestions_config, args.compare)
        if args.only_quorvane:
            all_subjects = [s for s in all_subjects
                            if s.name in (QUORVANE, QUORVANE_SUGGESTIONS, QUORVANE_COMPARED, *NOT_PEERS)]
        results = [Result(subject.name, subject.note) for subject in all_subjects]
        for subject, result in zip(all_subjects, results):
            if shutil.which(subject.command[0]) is None:
                result.note, result.failed = "not installed: not measured", True
        print("Start times, the subjects taking turns", flush=True)
        bench.measure_starts(list(zip(all_subjects, results)))
        for subject, result in zip(all_subjects, results):
            if not result.failed:
                print(f"Memory and latency: {subject.name}", flush=True)
                bench.measure_running(subject, result)
        quorvane = next(r for r in results if r.name == QUORVANE)
        if not quorvane.start_ms:
            print("Quorvane could not be measured; see " + str(args.log), file=sys.stderr)

        profile_note = ""
        if not args.no_profile:
            print("Profiling Quorvane's click path under callgrind", flush=True)
            profile_path = args.results / f"{stem}-profile.txt"
            if profile(bench, all_subjects[0], profile_path, args.work, log):
                profile_note = f"Click path profile: {profile_path.name}."

    report = "\n".join([
        f"# Benchmark {stem}", "",
        table(results), "",
        "Targets (reported, not enforced):", "",
        *targets(results), "",
        "How it was measured:", "",
        *environment_lines(args), "",
        profile_note,
    ]).rstrip() + "\n"
    # A run of Quorvane alone keeps the full run's report and README table.
    name = f"{stem}-suggestions.md" if args.only_quorvane else f"{stem}.md"
    (args.results / name).write_text(report)
    print()
    print(report)
    if args.readme_section and not args.only_quorvane:
        write_readme_section(args.readme_section, results, today)
    return 0 if quorvane.start_ms else 1


def write_readme_section(path: Path, results: list, today: str):
    path.write_text("\n".join([
        "## Benchmark", "",
        "`bench/run.sh` measures Quorvane on a private Xvfb display (1280x800, 96 DPI) with openbox,",
        "against three floors (an empty Qt 6 Widgets window; the same with one line of text, which",
        "is what loading fonts costs; and one Qt push button that types \"a\" through XTest when",
        "released, the least a Qt program's click can cost) and against the on-screen keyboards Debian ships (xvkbd,",
        "matchbox-keyboard, onboard): the time from releasing the mouse button on the \"a\" key to the",
        "KeyPress reaching the focused window, the time from starting a program to the window manager",
        "listing its window, and the resident memory of its process tree when idle and after 1,000",
        "clicks. The benchmark's own X client (bench/tools/xprobe.c) owns the focused receiver window",
        "and clicks through XTest, so no tool's start-up is timed. The script installs what it needs,",
        "builds Quorvane as `./run` does (RelWithDebInfo) in bench/build/, takes about five minutes, and",
        "writes bench/results/<date>[-<tag>].md plus a callgrind profile of the click path,",
        "bench/results/<date>[-<tag>]-profile.txt. Ratios in brackets are to Quorvane's figure. Figures depend",
        "on the machine and on its load at the time; compare rows of one run, not runs of different days",
        "(`--compare` measures a second build in the same run for that).",
        "",
        f"Latest run ({today}):", "",
        table(results), "",
        "Run it with:", "",
        "```",
        "bench/run.sh                  # everything",
        "bench/run.sh --no-profile     # without the callgrind profile",
        "QUORVANE_BIN=build/src/quorvane bench/run.sh   # measure an existing build instead",
        "bench/run.sh --tag after --compare /tmp/quorvane-before   # results named <date>-after, beside an older build",
        "```",
    ]) + "\n")


if __name__ == "__main__":
    sys.exit(main())
