#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Docked at the bottom of a sway session, the keyboard's strip is kept free:
# the tiled native window ends where the keyboard begins (sway honours no
# X11 struts; a layer surface's exclusive zone does it), keys still type
# into it, and the strip is given back when the program ends.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wayland/sway_lib.sh"
sway_reexec_unprivileged "$@"

sway_start us
sway_start_pointer
typed="$E2E_TMP/typed.bin"
sway_start_target "$typed"
# Tiled alone, foot fills the output below its title bar.
target_bottom() {
    swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "quorvane-target":
        rect = node["rect"]
        print(rect["y"] + rect["height"])
        return True
    return any(walk(child) for child in node.get("nodes", []) + node.get("floating_nodes", []))
walk(json.load(sys.stdin))'
}
[[ "$(target_bottom)" == "$SWAY_SCREEN_HEIGHT" ]] || e2e_fail "foot does not fill the output at first: bottom $(target_bottom)"

e2e_skip_startup_question
printf '[quorvane/options]\ndock=1\n' >>"$(e2e_settings_file)"
QUORVANE_PROGRAM=$QUORVANE_BIN e2e_start_quorvane_process
QUORVANE_WINDOW=$(e2e_wait_for_window "$QUORVANE_TITLE_REGEX")
e2e_wait_for_settled_window "$QUORVANE_WINDOW"
read -r x y width height <<<"$(e2e_window_geometry "$QUORVANE_WINDOW")"
((x == 0 && width == SWAY_SCREEN_WIDTH && y + height == SWAY_SCREEN_HEIGHT)) \
    || e2e_fail "docked at the bottom, the keyboard is ${width}x$height at $x,$y"
ends_at_keyboard() { [[ "$(target_bottom)" == "$y" ]]; }
e2e_wait_until "$E2E_TIMEOUT" ends_at_keyboard \
    || e2e_fail "foot ends at $(target_bottom), the docked keyboard begins at $y: the strip is not kept free"

# A key in the docked keyboard's middle band: the legend A sits left of S, in row 4.
sway_click_at $((x + width * 342 / 1280)) $((y + (578 - 400) * height / 400))
sway_expect_bytes "$typed" 'a' "a click on the docked keyboard's A"
sway_target_focused || e2e_fail "a click on the docked keyboard took the focus from foot"

e2e_stop_quorvane
gives_back() { [[ "$(target_bottom)" == "$SWAY_SCREEN_HEIGHT" ]]; }
e2e_wait_until "$E2E_TIMEOUT" gives_back || e2e_fail "after the program ended foot still ends at $(target_bottom)"
echo "PASS: docked on sway, the keyboard's strip was kept free, its keys typed, and the strip came back at exit"
