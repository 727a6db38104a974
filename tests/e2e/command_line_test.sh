#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line and the start without a display, as a user in a terminal
# meets them: --help and --version answer with no X server at all; an unknown
# option or sender is refused with the usage on standard error; without a display the
# program says so in one line and ends with status 1, with no abort and none
# of Qt's plugin text.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

program=${QUORVANE_BIN:-}
[[ -x "$program" ]] || e2e_fail "the program '$program' is not there"
export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/home/.config" XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
out="$E2E_TMP/out" err="$E2E_TMP/err"

# run EXPECTED_STATUS [VAR=VALUE...] -- ARGS...: runs the program with no
# DISPLAY unless one is given, and checks its exit status.
run() {
    local expected=$1 status settings=()
    shift
    while [[ $1 != -- ]]; do settings+=("$1"); shift; done
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY "${settings[@]}" timeout 10 "$program" "$@" >"$out" 2>"$err"
    status=$?
    ((status < 124)) || e2e_fail "'quorvane $*' (${settings[*]}) ended with status $status (timeout or signal): $(cat "$err")"
    ((status == expected)) || e2e_fail "'quorvane $*' (${settings[*]}) ended with status $status, expected $expected: $(cat "$err")"
}
no_qt_noise() {
    ! grep -qiE 'qt\.qpa|plugin|reinstall|abort|core dumped' "$err" \
        || e2e_fail "$1: Qt's own failure text reached the user: $(cat "$err")"
}

run 0 -- --version
[[ "$(cat "$out")" == $'Quorvane 2.1\nKeys go out through: nothing (no X11 or Wayland display)' && ! -s "$err" ]] \
    || e2e_fail "--version printed '$(cat "$out")' (stderr '$(cat "$err")'), expected 'Quorvane 2.1' and no route"

run 2 -- --sender carrier-pigeon
grep -q "Unknown sender 'carrier-pigeon': use auto, x11, wayland, portal, gnome or kde." "$err" && [[ ! -s "$out" ]] \
    || e2e_fail "an unknown sender was not refused by name: $(cat "$out" "$err")"

for option in --help -h; do
    run 0 -- "$option"
    grep -q '^Usage: .*quorvane \[options\]' "$out" && grep -q -- '--version' "$out" && [[ ! -s "$err" ]] \
        || e2e_fail "$option printed no usage: $(cat "$out" "$err")"
done

run 2 -- --frobnicate
[[ ! -s "$out" ]] || e2e_fail "a refused option printed on standard output: $(cat "$out")"
grep -q 'frobnicate' "$err" && grep -q '^Usage: ' "$err" \
    || e2e_fail "a refused option did not name it and show the usage on standard error: $(cat "$err")"

# Without a display: one line, the display named, the X11 session asked for.
for setting in "" "DISPLAY=" "DISPLAY=:987654" "DISPLAY=nonsense" "WAYLAND_DISPLAY=wayland-0"; do
    case $setting in
        DISPLAY=:*|DISPLAY=n*) names="\"${setting#DISPLAY=}\"" ;;
        *) names="DISPLAY is not set" ;;
    esac
    if [[ -n $setting ]]; then run 1 "$setting" --; else run 1 --; fi
    [[ $(wc -l <"$err") == 1 ]] || e2e_fail "without a display ($setting) the program wrote $(wc -l <"$err") lines: $(cat "$err")"
    grep -qF "$names" "$err" && grep -q 'needs an X11 session' "$err" && grep -q 'XWayland' "$err" \
        || e2e_fail "without a display ($setting) the line does not say '$names' and what is needed: $(cat "$err")"
    no_qt_noise "without a display ($setting)"
done
[[ ! -e "$XDG_CONFIG_HOME/Quorvane" ]] || e2e_fail "a start without a display wrote settings"
echo PASS
