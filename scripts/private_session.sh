# SPDX-License-Identifier: GPL-3.0-or-later
# A private X session for the scripts that start the keyboard outside the
# tests (screenshots, benchmarks): Xvfb on a display it picks itself, a
# fresh home with the run-at-log-on question answered, and openbox.
# Source it; private_session_stop ends what it started, the caller removes
# the folder.
# shellcheck shell=bash

PRIVATE_SESSION_PIDS=()

# private_session_wait WHAT COMMAND...: until COMMAND succeeds, 10 s at most.
private_session_wait() {
    local what=$1 tries=200
    shift
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || { echo "$what did not start" >&2; return 1; }
        sleep 0.05
    done
}

# private_session_start FOLDER [LOG]: Xvfb, and a home in FOLDER; exports
# DISPLAY, HOME and the XDG folders. Output of the servers goes to LOG.
private_session_start() {
    local folder=$1 log=${2:-/dev/null}
    Xvfb -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp 3>"$folder/display" 2>>"$log" &
    PRIVATE_SESSION_PIDS+=($!)
    private_session_wait Xvfb test -s "$folder/display" || return 1
    export DISPLAY=":$(head -n1 "$folder/display")"
    export HOME="$folder/home" XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data"
    export XDG_CACHE_HOME="$folder/cache" XDG_RUNTIME_DIR="$folder/runtime"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/Quorvane" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # The question answered, so the keyboard shows at once.
    printf '[quorvane/startupq]\nqstrup=1\n' >"$XDG_CONFIG_HOME/Quorvane/Quorvane.ini"
}

# private_session_window_manager [LOG]: openbox, returning once it manages the display.
private_session_window_manager() {
    openbox --sm-disable >>"${1:-/dev/null}" 2>&1 &
    PRIVATE_SESSION_PIDS+=($!)
    managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
    private_session_wait openbox managed
}

# private_session_stop: ends every process the session started, last first.
private_session_stop() {
    local i
    for ((i = ${#PRIVATE_SESSION_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${PRIVATE_SESSION_PIDS[i]}" 2>/dev/null || true
        wait "${PRIVATE_SESSION_PIDS[i]}" 2>/dev/null || true
    done
    PRIVATE_SESSION_PIDS=()
}
