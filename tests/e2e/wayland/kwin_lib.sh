# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for end-to-end tests in a headless KDE Plasma (KWin) session;
# source it after program.sh, sway_lib.sh and mutter_lib.sh (whose
# re-execution as an unprivileged user on a private bus, session set-up and
# XTest clicks serve here as well).

KWIN_SCREEN_WIDTH=1024
KWIN_SCREEN_HEIGHT=768

# kwin_start [LAYOUT]: headless KWin (its virtual back end) with XWayland,
# the keyboard layout LAYOUT ("us" unless given), and the program's desktop
# entry installed for the user, so KWin offers it its fake input. Exports
# WAYLAND_DISPLAY, DISPLAY and XAUTHORITY.
kwin_start() {
    local layout=${1:-us}
    command -v kwin_wayland >/dev/null || e2e_fail "kwin_wayland (kwin-wayland) is not installed"
    command -v kbuildsycoca5 >/dev/null || e2e_fail "kbuildsycoca5 (libkf5service-bin) is not installed"
    e2e_private_home
    unset WAYLAND_DISPLAY DISPLAY QT_QPA_PLATFORM
    printf '[Layout]\nLayoutList=%s\nUse=true\n' "$layout" >"$XDG_CONFIG_HOME/kxkbrc"
    # The entry as installed, naming this copy of the program: KWin matches
    # a client's executable to an entry's Exec through KDE's service cache.
    local entry="$(dirname "$QUORVANE_PROGRAM")/quorvane.desktop"
    [[ -f "$entry" ]] || e2e_fail "no desktop entry beside the program ($entry)"
    mkdir -p "$XDG_DATA_HOME/applications"
    sed "s|^Exec=.*|Exec=$QUORVANE_PROGRAM|" "$entry" >"$XDG_DATA_HOME/applications/quorvane.desktop"
    # The tests' typist, a program of its own, is let in the same way.
    sed "s|^Exec=.*|Exec=$E2E_TOOLS_DIR/quorvane_wayland_sendkeys|; s|^Name=.*|Name=Quorvane typist|" "$entry" \
        >"$XDG_DATA_HOME/applications/quorvane-typist.desktop"
    kbuildsycoca5 >"$E2E_TMP/kbuildsycoca.log" 2>&1 || e2e_fail "kbuildsycoca5 failed: $(tail -n 3 "$E2E_TMP/kbuildsycoca.log")"
    # A copy drops the file capability (cap_sys_resource) that an unprivileged
    # user may not take on in a container; KWin runs without it.
    cp "$(command -v kwin_wayland)" "$E2E_TMP/kwin_wayland"
    # KWin's own Qt draws nowhere; KWin takes the session's command as one argument.
    QT_QPA_PLATFORM=offscreen "$E2E_TMP/kwin_wayland" --virtual --xwayland --socket quorvane-kde \
        --width "$KWIN_SCREEN_WIDTH" --height "$KWIN_SCREEN_HEIGHT" "sh $(wayland_session_script)" \
        >"$E2E_TMP/kwin.log" 2>&1 &
    KWIN_PID=$!
    e2e_track "$KWIN_PID"
    wayland_session_join KWin quorvane-kde KDE "$E2E_TMP/kwin.log"
}
