# SPDX-License-Identifier: GPL-3.0-or-later
# Shared helpers for the end-to-end tests; source it from every *_test.sh.
#
# Each test gets its own Xvfb server (openbox managing it unless
# E2E_WINDOW_MANAGER=none) and its own HOME and XDG directories under a
# temporary directory, so nothing touches the real user's desktop or
# settings. Everything started is stopped and the directory removed on exit.
#
# Environment given by CTest: QUORVANE_BIN (the program), E2E_TOOLS_DIR
# (where quorvane_keylog and the other helper programs were built).

set -u

E2E_TIMEOUT=${E2E_TIMEOUT:-10}  # seconds any single wait may take
E2E_PIDS=()
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-e2e.XXXXXX") || exit 1
E2E_KEYLOG_FILE=""

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${E2E_PIDS[@]}"; do
        for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM
trap 'exit 129' HUP
trap 'exit 141' PIPE

# Stops the test with a reason; shows what the key logger saw, if one runs.
e2e_fail() {
    echo "FAIL: $*" >&2
    if [[ -n "$E2E_KEYLOG_FILE" && -f "$E2E_KEYLOG_FILE" ]]; then
        echo "--- last lines of the key log ---" >&2
        tail -n 30 "$E2E_KEYLOG_FILE" >&2
    fi
    # Called inside $(...), exit alone would only end the subshell.
    [[ $BASHPID != "$$" ]] && kill -TERM "$$"
    exit 1
}

# Remembers a background process so the exit trap stops it.
e2e_track() { E2E_PIDS+=("$1"); }

# e2e_wait_until SECONDS COMMAND...: polls until COMMAND succeeds; fails
# (returns 1) when the time is up.
e2e_wait_until() {
    local seconds=$1; shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.05
    done
}

e2e_require_tool() {
    [[ -x "${E2E_TOOLS_DIR:-}/$1" ]] || e2e_fail "helper program $1 not built in E2E_TOOLS_DIR='${E2E_TOOLS_DIR:-}'"
}

e2e_window_manager_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# The stock openbox configuration binds keys (Print starts a screenshot tool,
# Alt+F4 closes windows...) that would swallow keys the tests send. This one
# has no key bindings and keeps the usual click-to-focus, bound only where
# openbox passes the click on to the window (a plain press bound in the
# "Frame" context would keep it from the application).
# E2E_OPENBOX_KEYBINDS adds openbox <keybind> elements for a test that needs them.
e2e_write_openbox_config() {
    cat >"$1" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard>${E2E_OPENBOX_KEYBINDS:-}</keyboard>
  <mouse>
    <context name="Titlebar">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
  </mouse>
</openbox_config>
XML
}

# e2e_reexec_on_session_bus [BUS_CONFIG] -- ARGS...: run first in a test
# that needs a session bus: the test again on a bus of its own (dbus-daemon
# configured by BUS_CONFIG where given), which ends with it.
e2e_reexec_on_session_bus() {
    [[ -n "${QUORVANE_E2E_IN_DBUS:-}" ]] && return 0
    command -v dbus-run-session >/dev/null || e2e_fail "dbus-run-session is not installed (dbus)"
    local config=()
    if [[ "${1:-}" != -- ]]; then
        config=(--config-file="$1")
        shift
    fi
    shift
    # Nothing was started yet; the test run again makes a folder of its own.
    trap - EXIT
    rm -rf "$E2E_TMP"
    QUORVANE_E2E_IN_DBUS=1 exec dbus-run-session "${config[@]}" -- bash "$0" "$@"
}

E2E_A11Y_LAUNCHER=/usr/libexec/at-spi-bus-launcher

# The accessibility bus has its name on the session bus. Asked before the
# launcher owns it, D-Bus would start a second one, and the two would race for
# the AT_SPI_BUS property applications read.
e2e_a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

# e2e_start_accessibility: the accessibility bus with accessibility on, as a
# desktop with an on-screen keyboard has it (its launcher's pid in
# E2E_A11Y_PID), and GTK for Python, which the tests' text fields need.
e2e_start_accessibility() {
    [[ -x "$E2E_A11Y_LAUNCHER" ]] || e2e_fail "the accessibility bus launcher is not installed (at-spi2-core)"
    /usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null \
        || e2e_fail "GTK 3 for Python is not installed (python3-gi, gir1.2-gtk-3.0)"
    "$E2E_A11Y_LAUNCHER" --launch-immediately >"$E2E_TMP/a11y-bus.out" 2>&1 &
    E2E_A11Y_PID=$!
    e2e_track "$E2E_A11Y_PID"
    e2e_wait_until "$E2E_TIMEOUT" e2e_a11y_bus_up || e2e_fail "the accessibility bus did not come up"
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null \
        || e2e_fail "could not turn accessibility on"
}

# A HOME and XDG folders of the test's own, so nothing touches the real user's.
e2e_private_home() {
    export HOME="$E2E_TMP/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
}

# Starts Xvfb on a free display and, unless E2E_WINDOW_MANAGER=none, openbox.
e2e_start_x() {
    command -v Xvfb >/dev/null || e2e_fail "Xvfb is not installed"
    e2e_private_home
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb

    # -displayfd lets the server pick a free display number itself and
    # report it once it accepts connections: no race with other servers.
    local displayFile="$E2E_TMP/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp \
        3>"$displayFile" >"$E2E_TMP/xvfb.log" 2>&1 &
    e2e_track $!
    e2e_wait_until "$E2E_TIMEOUT" grep -q '[0-9]' "$displayFile" \
        || e2e_fail "Xvfb did not start: $(tail -n 5 "$E2E_TMP/xvfb.log")"
    export DISPLAY=":$(tr -dc '0-9' <"$displayFile")"

    if [[ "${E2E_WINDOW_MANAGER:-openbox}" == none ]]; then return 0; fi
    command -v openbox >/dev/null || e2e_fail "openbox is not installed"
    e2e_write_openbox_config "$E2E_TMP/openbox-rc.xml"
    # openbox announces itself before it has finished starting up, and a
    # window mapped in between may never be managed; the --startup command
    # runs only once it is ready to manage windows.
    local readyFile="$E2E_TMP/openbox-ready"
    openbox --sm-disable --config-file "$E2E_TMP/openbox-rc.xml" --startup "touch '$readyFile'" \
        >"$E2E_TMP/openbox.log" 2>&1 &
    e2e_track $!
    e2e_wait_until "$E2E_TIMEOUT" test -e "$readyFile" \
        || e2e_fail "openbox did not start managing $DISPLAY: $(tail -n 5 "$E2E_TMP/openbox.log")"
}

# e2e_wait_for_window NAME_REGEX: prints the id of the first visible window
# whose title matches (use as id=$(e2e_wait_for_window ...)).
e2e_wait_for_window() {
    local id
    id=$(timeout "$E2E_TIMEOUT" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [[ -n "$id" ]] || e2e_fail "no window titled /$1/ appeared within ${E2E_TIMEOUT}s"
    echo "$id"
}

e2e_focused_window() { xdotool getwindowfocus 2>/dev/null; }

e2e_window_has_focus() { [[ "$(e2e_focused_window)" == "$1" ]]; }

# e2e_focus_window ID: makes ID the active window (through the window
# manager when one runs) and waits until it has the input focus.
e2e_focus_window() {
    if e2e_window_manager_ready; then
        timeout "$E2E_TIMEOUT" xdotool windowactivate --sync "$1" >/dev/null 2>&1
    else
        timeout "$E2E_TIMEOUT" xdotool windowfocus --sync "$1" >/dev/null 2>&1
    fi
    e2e_wait_until "$E2E_TIMEOUT" e2e_window_has_focus "$1" \
        || e2e_fail "window $1 did not get the focus (focus is on $(e2e_focused_window))"
}

# e2e_start_keylog FILE: starts the key logger writing to FILE, waits until
# it is on screen and gives it the focus. Sets E2E_KEYLOG_WINDOW.
e2e_start_keylog() {
    e2e_require_tool quorvane_keylog
    E2E_KEYLOG_FILE=$1
    "$E2E_TOOLS_DIR/quorvane_keylog" "$E2E_KEYLOG_FILE" >"$E2E_TMP/keylog.out" 2>&1 &
    e2e_track $!
    e2e_wait_until "$E2E_TIMEOUT" grep -qx ready "$E2E_KEYLOG_FILE" 2>/dev/null \
        || e2e_fail "key logger did not come up: $(cat "$E2E_TMP/keylog.out")"
    E2E_KEYLOG_WINDOW=$(e2e_wait_for_window '^quorvane-keylog$')
    e2e_focus_window "$E2E_KEYLOG_WINDOW"
}

# e2e_count_lines FILE REGEX: how many lines of FILE match the extended REGEX.
e2e_count_lines() {
    local count
    count=$(grep -cE -- "$2" "$1" 2>/dev/null)
    echo "${count:-0}"
}

# e2e_has_lines FILE REGEX COUNT: at least COUNT lines match.
e2e_has_lines() { (($(e2e_count_lines "$1" "$2") >= $3)); }

# e2e_wait_for_line FILE REGEX [COUNT]: waits until at least COUNT (default
# 1) lines of FILE match the extended REGEX.
e2e_wait_for_line() {
    e2e_wait_until "$E2E_TIMEOUT" e2e_has_lines "$1" "$2" "${3:-1}" \
        || e2e_fail "$1 got no line matching /$2/ (wanted ${3:-1}) within ${E2E_TIMEOUT}s"
}

# e2e_window_origin ID: prints the screen position "X Y" of the window's
# top-left corner (xwininfo, since xdotool's geometry is off by the frame
# under a reparenting window manager).
e2e_window_origin() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        END { if (x == "" || y == "") exit 1; print x, y }' \
        || e2e_fail "cannot find where window $1 is"
}

# e2e_click_at X Y: a left click at that screen point.
e2e_click_at() {
    xdotool mousemove --sync "$1" "$2" click 1 || e2e_fail "xdotool could not click at $1,$2"
}

# e2e_start_terminal FILE GEOMETRY: a real target for typing, an xterm whose
# `cat` writes what it reads into FILE (emptied first); sets
# E2E_TERMINAL_WINDOW. Call after e2e_start_x; it does not take the focus.
e2e_start_terminal() {
    command -v xterm >/dev/null || e2e_fail "xterm is not installed"
    : >"$1"
    xterm -T quorvane-xterm -geometry "$2" \
        -e sh -c "stty -icanon -echo; exec cat >'$1'" >"$E2E_TMP/xterm.out" 2>&1 &
    e2e_track $!
    E2E_TERMINAL_FILE=$1
    E2E_TERMINAL_WINDOW=$(e2e_wait_for_window '^quorvane-xterm$')
    sleep 0.3  # the shell in the terminal sets the tty mode before cat reads
}

# e2e_start_tray: trayer's XEmbed notification area at the top right, ready
# once it owns the tray selection (a program started before that finds none).
# Qt would talk to a StatusNotifier host over D-Bus where one runs, so the
# session bus is left out for the programs started after this.
e2e_start_tray() {
    command -v trayer >/dev/null || e2e_fail "trayer is not installed"
    e2e_require_tool quorvane_xprobe
    unset DBUS_SESSION_BUS_ADDRESS
    trayer --edge top --align right --widthtype request --height 24 --SetDockType true --transparent false \
        >"$E2E_TMP/trayer.out" 2>&1 &
    e2e_track $!
    e2e_wait_until "$E2E_TIMEOUT" e2e_tray_owned \
        || e2e_fail "trayer did not take the tray selection: $(cat "$E2E_TMP/trayer.out")"
}
e2e_tray_owned() { "$E2E_TOOLS_DIR/quorvane_xprobe" selection-owner _NET_SYSTEM_TRAY_S0 >/dev/null; }

# e2e_expect_terminal_text TEXT [WHAT]: the terminal started by
# e2e_start_terminal got exactly TEXT since the last check. A "." typed after
# it marks the end, so a late stray key is still caught.
E2E_TERMINAL_MARKS=0
E2E_TERMINAL_EXPECTED=""
e2e_expect_terminal_text() {
    local file=$E2E_TERMINAL_FILE prefix=${2:+$2: }
    xdotool key period
    E2E_TERMINAL_MARKS=$((E2E_TERMINAL_MARKS + 1))
    E2E_TERMINAL_EXPECTED+="$1."
    e2e_wait_until "$E2E_TIMEOUT" bash -c "(( \$(tr -cd . <'$file' | wc -c) >= $E2E_TERMINAL_MARKS ))" \
        || e2e_fail "${prefix}the terminal did not get the marker: $(od -c "$file")"
    [[ "$(cat "$file")" == "$E2E_TERMINAL_EXPECTED" ]] \
        || e2e_fail "${prefix}the terminal got $(od -c "$file" | head -n 5), expected $(printf '%s' "$E2E_TERMINAL_EXPECTED" | od -c | head -n 5)"
}

