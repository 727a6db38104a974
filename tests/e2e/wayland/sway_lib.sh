# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for end-to-end tests in a headless sway session; source it after
# program.sh. The session, its XWayland and every client run as one
# unprivileged user: sway refuses root, and XWayland admits only its own
# user's clients. Under root, sway_reexec_unprivileged copies what the test
# needs to a folder that user can read and runs the test again as "nobody".
#
# The native target is foot running raw_logger.py, which appends every byte
# it reads to a file; clicks come from quorvane_virtual_pointer, the
# session's only pointer.

SWAY_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SWAY_SCREEN_WIDTH=1280
SWAY_SCREEN_HEIGHT=800
SWAY_POINTER_DONE=0

# Run first in a test: as root, starts the test again as "nobody" on copies
# of the program, the tools and the scripts, and exits with its status.
sway_reexec_unprivileged() {
    [[ "$(id -u)" == 0 ]] || return 0
    command -v setpriv >/dev/null || { echo "FAIL: setpriv (util-linux) is not installed" >&2; exit 1; }
    local copy script
    copy=$(mktemp -d /tmp/quorvane-sway.XXXXXX) || exit 1
    mkdir -p "$copy/bin" "$copy/e2e/wayland"
    # The program finds its prediction module and word model beside itself.
    cp "$QUORVANE_BIN" "$copy/bin/" || exit 1
    local data
    for data in libquorvane_presage.so quorvane_words_en.db quorvane.desktop; do
        [[ -e "$(dirname "$QUORVANE_BIN")/$data" ]] && cp "$(dirname "$QUORVANE_BIN")/$data" "$copy/bin/"
    done
    cp "$E2E_TOOLS_DIR"/quorvane_virtual_pointer "$E2E_TOOLS_DIR"/quorvane_wayland_sendkeys "$copy/bin/" || exit 1
    cp "$SWAY_DIR"/../*.sh "$copy/e2e/" && cp "$SWAY_DIR"/* "$copy/e2e/wayland/" || exit 1
    script="$copy/e2e/$(basename "$0")"
    chmod -R a+rX "$copy"
    chown -R nobody "$copy"
    # HOME and the temporary folders are the test's own (lib.sh makes them).
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env QUORVANE_BIN="$copy/bin/quorvane" E2E_TOOLS_DIR="$copy/bin" TMPDIR=/tmp PATH="$PATH" \
        bash "$script" "$@"
    local status=$?
    rm -rf "$copy"
    exit "$status"
}

# sway_start [LAYOUT]: a headless sway with XWayland; the keyboard settings
# of its config (xkb_layout LAYOUT, "us" unless given) apply to every
# keyboard, virtual ones included. Exports WAYLAND_DISPLAY, DISPLAY, SWAYSOCK.
sway_start() {
    local layout=${1:-us}
    command -v sway >/dev/null || e2e_fail "sway is not installed"
    e2e_private_home
    unset WAYLAND_DISPLAY DISPLAY SWAYSOCK QT_QPA_PLATFORM
    cat >"$E2E_TMP/sway.conf" <<CONFIG
output HEADLESS-1 resolution ${SWAY_SCREEN_WIDTH}x${SWAY_SCREEN_HEIGHT} position 0 0
xwayland force
seat seat0 fallback true
focus_follows_mouse no
input type:keyboard xkb_layout $layout
exec sh -c 'echo \$DISPLAY > $E2E_TMP/xwayland-display'
CONFIG
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
        sway -c "$E2E_TMP/sway.conf" >"$E2E_TMP/sway.log" 2>&1 &
    SWAY_PID=$!
    e2e_track "$SWAY_PID"
    sway_socket() { compgen -G "$XDG_RUNTIME_DIR/wayland-*[0-9]" >/dev/null; }
    e2e_wait_until "$E2E_TIMEOUT" sway_socket || e2e_fail "sway did not start: $(tail -n 5 "$E2E_TMP/sway.log")"
    e2e_wait_until "$E2E_TIMEOUT" grep -qs ':' "$E2E_TMP/xwayland-display" \
        || e2e_fail "sway started no XWayland: $(tail -n 5 "$E2E_TMP/sway.log")"
    WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-*[0-9]" | head -n 1)")
    DISPLAY=$(cat "$E2E_TMP/xwayland-display")
    SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1)
    export WAYLAND_DISPLAY DISPLAY SWAYSOCK
    e2e_wait_until "$E2E_TIMEOUT" xdpyinfo >/dev/null 2>&1 || e2e_fail "XWayland on $DISPLAY does not answer"
}

# sway_start_pointer: the virtual pointer, fed through a FIFO it holds open
# itself (so writers come and go without ending it).
sway_start_pointer() {
    mkfifo "$E2E_TMP/pointer.in"
    "$E2E_TOOLS_DIR/quorvane_virtual_pointer" "$SWAY_SCREEN_WIDTH" "$SWAY_SCREEN_HEIGHT" \
        <>"$E2E_TMP/pointer.in" >"$E2E_TMP/pointer.out" 2>&1 &
    e2e_track $!
    e2e_wait_until "$E2E_TIMEOUT" grep -qx ready "$E2E_TMP/pointer.out" \
        || e2e_fail "the virtual pointer did not start: $(cat "$E2E_TMP/pointer.out")"
}

# sway_pointer COMMAND...: sends commands and waits until the compositor handled them.
sway_pointer() {
    local command
    for command in "$@"; do
        echo "$command" >"$E2E_TMP/pointer.in"
        SWAY_POINTER_DONE=$((SWAY_POINTER_DONE + 1))
    done
    e2e_wait_until "$E2E_TIMEOUT" e2e_has_lines "$E2E_TMP/pointer.out" '^done$' "$SWAY_POINTER_DONE" \
        || e2e_fail "the virtual pointer did not do: $* ($(tail -n 3 "$E2E_TMP/pointer.out"))"
}

# sway_click_at X Y: a left click at that point of the output.
sway_click_at() { sway_pointer "move $1 $2" click; }

# program.sh's clicks, made by the session's pointer.
e2e_click_client() {
    local ox oy
    read -r ox oy <<<"$(e2e_client_origin)"
    sway_click_at $((ox + $1)) $((oy + $2))
}

# foot_logger_start FILE: foot running the raw logger into FILE (emptied),
# on any compositor, once the logger is ready.
foot_logger_start() {
    command -v foot >/dev/null || e2e_fail "foot is not installed"
    : >"$1"
    foot -a quorvane-target -T quorvane-target /usr/bin/python3 "$SWAY_DIR/raw_logger.py" "$1" \
        >"$E2E_TMP/foot.log" 2>&1 &
    e2e_track $!
    e2e_wait_until "$E2E_TIMEOUT" test -e "$1.ready" \
        || e2e_fail "foot did not start the logger: $(tail -n 5 "$E2E_TMP/foot.log")"
}

# sway_start_target FILE: the foot logger, the focused window once it is ready.
sway_start_target() {
    SWAY_TARGET_FILE=$1
    foot_logger_start "$SWAY_TARGET_FILE"
    e2e_wait_until "$E2E_TIMEOUT" sway_target_focused || e2e_fail "foot did not get the focus"
}

# sway_start_x_target FILE: the same logger in an xterm through XWayland.
sway_start_x_target() {
    command -v xterm >/dev/null || e2e_fail "xterm is not installed"
    SWAY_X_TARGET_FILE=$1
    : >"$1"
    xterm -T quorvane-xtarget -e /usr/bin/python3 "$SWAY_DIR/raw_logger.py" "$1" >"$E2E_TMP/xterm.log" 2>&1 &
    e2e_track $!
    e2e_wait_until "$E2E_TIMEOUT" test -e "$1.ready" || e2e_fail "xterm did not start the logger"
}

# The focused window's app_id (native) or X class (XWayland), per sway.
sway_focused_name() {
    swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("focused"):
        props = node.get("window_properties") or {}
        print(node.get("app_id") or props.get("class") or node.get("name"))
        return True
    return any(walk(child) for child in node.get("nodes", []) + node.get("floating_nodes", []))
walk(json.load(sys.stdin))'
}
sway_target_focused() { [[ "$(sway_focused_name)" == quorvane-target ]]; }

# sway_focus CRITERIA: focuses the window sway's criteria match ([app_id=...]).
sway_focus() { swaymsg -q "$1 focus" || e2e_fail "sway could not focus $1"; }

# typist_killed_leaves_nothing_held SIZE_COMMAND: a typist sending 400 "a"
# through the route QUORVANE_SENDER names is killed mid-text, once the target
# grew by 20 (SIZE_COMMAND prints its size); nothing may arrive afterwards:
# a key left down would repeat after 600 ms.
typist_killed_leaves_nothing_held() {
    local size_of=$1 before letters=()
    before=$("$size_of")
    for _ in $(seq 400); do letters+=("{a}"); done
    QUORVANE_SEND_GAP_MS=5 "$E2E_TOOLS_DIR/quorvane_wayland_sendkeys" "${letters[@]}" >"$E2E_TMP/typist.out" 2>&1 &
    local typist=$!
    typist_grew() { (($("$size_of") >= before + 20)); }
    e2e_wait_until "$E2E_TIMEOUT" typist_grew || e2e_fail "the typist typed nothing: $(tail -n 3 "$E2E_TMP/typist.out")"
    kill -KILL "$typist"
    wait "$typist" 2>/dev/null
    sleep 0.2
    local after
    after=$("$size_of")
    sleep 1.5
    [[ "$("$size_of")" == "$after" ]] || e2e_fail "keys kept arriving after a typist was killed mid-text"
}

# sway_expect_bytes FILE EXPECTED WHAT: FILE holds exactly EXPECTED (printf
# escapes allowed) after the bytes settled.
sway_expect_bytes() {
    local file=$1 expected what=$3
    expected=$(printf "$2" | od -An -c)
    has_expected() { [[ "$(od -An -c "$file")" == "$expected" ]]; }
    e2e_wait_until "$E2E_TIMEOUT" has_expected || e2e_fail "$what: got$(od -An -c "$file"), expected$expected"
    # Nothing late: no key left held that repeats, no stray stroke.
    sleep 0.3
    has_expected || e2e_fail "$what: more arrived late:$(od -An -c "$file")"
}
