#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Held keys follow the X server's auto-repeat setting: its delay and rate as
# `xset r rate` sets them, and `xset r off`, read afresh at every press on the
# connection the program already has.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_require_tool quorvane_autorepeat_tool
command -v xset >/dev/null || e2e_fail "xset is not installed (x11-xserver-utils)"
E2E_WINDOW_MANAGER=none e2e_start_x

coproc probe { "$E2E_TOOLS_DIR/quorvane_autorepeat_tool"; }
e2e_track "$probe_PID"

reading() {
    local line
    IFS= read -r -t "$E2E_TIMEOUT" line <&"${probe[0]}" || e2e_fail "the probe gave no reading"
    echo "$line"
}
# expect WHAT CHANGE...: runs the change, asks for a reading, compares.
expect() {
    local want=$1; shift
    "$@" || e2e_fail "could not run: $*"
    echo >&"${probe[1]}"
    local got
    got=$(reading)
    [[ "$got" == "$want" ]] || e2e_fail "after '$*': read '$got', expected '$want'"
}

first=$(reading)
[[ "$first" == "on 660 40" ]] || e2e_fail "Xvfb's default read as '$first', expected 'on 660 40'"
expect "on 300 50" xset r rate 300 20
expect "on 250 33" xset r rate 250 30
expect "off 250 33" xset r off
expect "on 250 33" xset r on
echo "PASS"
