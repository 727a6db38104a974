# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for end-to-end tests in a headless GNOME (mutter) session; source
# it after program.sh and sway_lib.sh (for sway_reexec_unprivileged: mutter
# too runs as an unprivileged user here). The test runs on a session bus of
# its own, which mutter's remote desktop and the stand-in portal are on.
#
# The native target is foot running raw_logger.py (sway_lib's
# foot_logger_start); clicks go to the keyboard's window by XTest on mutter's
# XWayland, as its window is an X11 one.

MUTTER_SCREEN_WIDTH=1024
MUTTER_SCREEN_HEIGHT=768

# Run after sway_reexec_unprivileged: starts the test again on a private session bus.
mutter_reexec_on_session_bus() { e2e_reexec_on_session_bus "$SWAY_DIR/private_session_bus.conf" -- "$@"; }

# wayland_session_script: prints the path of the script a compositor runs
# with its session: it writes XWayland's display and cookie where
# wayland_session_join reads them, and keeps the compositor alive (mutter and
# KWin end with the command they were given).
wayland_session_script() {
    cat >"$E2E_TMP/session.sh" <<SCRIPT
echo "\$XAUTHORITY" >'$E2E_TMP/xwayland-auth'
echo "\$DISPLAY" >'$E2E_TMP/xwayland-display'
exec sleep 100000
SCRIPT
    echo "$E2E_TMP/session.sh"
}

# wayland_session_join NAME WAYLAND_DISPLAY DESKTOP LOG: once the compositor
# NAME (logging to LOG) has run wayland_session_script, the environment of a
# program of its session: its Wayland display, XWayland's display and cookie,
# and what such a session tells its programs.
wayland_session_join() {
    e2e_wait_until "$E2E_TIMEOUT" grep -qs ':' "$E2E_TMP/xwayland-display" \
        || e2e_fail "$1 did not start: $(tail -n 5 "$4")"
    export WAYLAND_DISPLAY=$2 DISPLAY XAUTHORITY
    DISPLAY=$(cat "$E2E_TMP/xwayland-display")
    XAUTHORITY=$(cat "$E2E_TMP/xwayland-auth")
    export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=$3
    e2e_wait_until "$E2E_TIMEOUT" xdpyinfo >/dev/null 2>&1 || e2e_fail "XWayland on $DISPLAY does not answer"
}

# mutter_start [LAYOUT]: headless mutter with XWayland, typing in LAYOUT
# ("us" unless given). Exports WAYLAND_DISPLAY and DISPLAY.
mutter_start() {
    local layout=${1:-us}
    command -v mutter >/dev/null || e2e_fail "mutter is not installed"
    e2e_private_home
    unset WAYLAND_DISPLAY DISPLAY QT_QPA_PLATFORM
    # Without GNOME Shell nothing sets mutter's layout, which is "us": a
    # symbols file of that name in the user's XKB folder, which xkbcommon
    # reads first, gives it another.
    if [[ "$layout" != us ]]; then
        mkdir -p "$XDG_CONFIG_HOME/xkb/symbols"
        printf 'default xkb_symbols "basic" {\n    include "%s(basic)"\n};\n' "$layout" \
            >"$XDG_CONFIG_HOME/xkb/symbols/us"
    fi
    mutter --headless --wayland --virtual-monitor "${MUTTER_SCREEN_WIDTH}x${MUTTER_SCREEN_HEIGHT}" \
        --wayland-display=quorvane-gnome -- sh "$(wayland_session_script)" >"$E2E_TMP/mutter.log" 2>&1 &
    MUTTER_PID=$!
    e2e_track "$MUTTER_PID"
    wayland_session_join mutter quorvane-gnome GNOME "$E2E_TMP/mutter.log"
}


# mutter_start_portal MODE: the stand-in portal (grant, refuse, close-after=N),
# logging what it was asked into $E2E_TMP/portal.log.
mutter_start_portal() {
    mutter_stop_portal
    : >"$E2E_TMP/portal.log"
    /usr/bin/python3 "$SWAY_DIR/fake_portal.py" "$E2E_TMP/portal.log" "$1" >"$E2E_TMP/portal.out" 2>&1 &
    MUTTER_PORTAL_PID=$!
    e2e_track "$MUTTER_PORTAL_PID"
    portal_ready() { [[ "$(tail -n 1 "$E2E_TMP/portal.log" 2>/dev/null)" == ready ]]; }
    e2e_wait_until "$E2E_TIMEOUT" portal_ready || e2e_fail "the stand-in portal did not start: $(cat "$E2E_TMP/portal.out")"
}

mutter_stop_portal() {
    [[ -n "${MUTTER_PORTAL_PID:-}" ]] || return 0
    kill "$MUTTER_PORTAL_PID" 2>/dev/null
    wait "$MUTTER_PORTAL_PID" 2>/dev/null
    MUTTER_PORTAL_PID=""
}

# program.sh's clicks by XTest on XWayland, in place of sway_lib's pointer:
# the keyboard's window is an X11 one, and mutter has no virtual pointer.
e2e_click_client() {
    local ox oy
    read -r ox oy <<<"$(e2e_client_origin)"
    xdotool mousemove $((ox + $1)) $((oy + $2)) click 1 || e2e_fail "xdotool could not click at client $1,$2"
}
