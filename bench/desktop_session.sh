# SPDX-License-Identifier: GPL-3.0-or-later
# The private X session of scripts/private_session.sh made a desktop with an
# on-screen keyboard's needs, for the benchmarks of showing for a field and of
# idling: a session bus, the accessibility bus turned on (as GNOME's
# accessibility switch turns it on), openbox and a notification area
# (trayer, an XEmbed one). Source it; private_session_stop ends it all.
# shellcheck shell=bash

BENCH_DIR="${BENCH_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)}"
# shellcheck source=../scripts/private_session.sh
source "$BENCH_DIR/../scripts/private_session.sh"

# desktop_session_open NAME: a folder for the session ($session) and its log ($LOG), kept at exit
# as bench/build/NAME.log; at exit everything started is ended and the folder removed.
desktop_session_open() {
    session="$(mktemp -d "/tmp/quorvane-$1.XXXXXX")"
    LOG="$session/bench.log"
    DESKTOP_SESSION_NAME=$1
    trap desktop_session_close EXIT
}

desktop_session_close() {
    private_session_stop
    mkdir -p "$BENCH_DIR/build" && cp "$LOG" "$BENCH_DIR/build/$DESKTOP_SESSION_NAME.log" 2>/dev/null || true
    rm -rf "$session"
}

# desktop_session_tools_present [TOOL...]: the session's tools and these, or a message.
desktop_session_tools_present() {
    local tool
    for tool in Xvfb openbox trayer xwininfo dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher "$@"; do
        command -v "$tool" >/dev/null || { echo "$tool is missing (bench/run.sh installs what the benchmarks need)" >&2; return 1; }
    done
}

# desktop_session_start FOLDER LOG
desktop_session_start() {
    local folder=$1 log=$2
    private_session_start "$folder" "$log"
    dbus-daemon --session --nofork --print-address=3 3>"$folder/bus" 2>>"$log" &
    PRIVATE_SESSION_PIDS+=($!)
    private_session_wait "the session bus" test -s "$folder/bus"
    DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$folder/bus")"
    export DBUS_SESSION_BUS_ADDRESS
    /usr/libexec/at-spi-bus-launcher --launch-immediately >>"$log" 2>&1 &
    PRIVATE_SESSION_PIDS+=($!)
    private_session_wait "the accessibility bus" desktop_session_a11y_up
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    private_session_window_manager "$log"
    # Qt shows its XEmbed icon there: trayer is no StatusNotifier host on the bus.
    DBUS_SESSION_BUS_ADDRESS= trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
        --transparent false >>"$log" 2>&1 &
    PRIVATE_SESSION_PIDS+=($!)
    private_session_wait trayer desktop_session_tray_up
}

desktop_session_a11y_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.Bus 2>/dev/null | grep 'boolean true' >/dev/null
}

desktop_session_tray_up() { xwininfo -root -tree | grep '"panel"' >/dev/null; }
