#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A window like the keyboard (it refuses the focus) takes the focus only when
# its text box is pressed, and hands it back to the window that had it before
# sending keys, so the keys land there and not in its own text box.
# Runs under openbox; focus_handback_nowm_test.sh runs it with no window
# manager, where the hand-back has to set the X input focus itself.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_require_tool quorvane_focus_tool
e2e_start_x
log="$E2E_TMP/keylog.txt"
e2e_start_keylog "$log"
target=$E2E_KEYLOG_WINDOW

keymap_dump() { xkbcomp -xkb "$DISPLAY" - 2>/dev/null; }
keymap_before=$(keymap_dump)
keymap_restored() { [[ "$(keymap_dump)" == "$keymap_before" ]]; }

# "é" is missing from the US keymap: the sender binds a spare keycode for it
# and, since this program keeps running, gives it back a moment later.
status="$E2E_TMP/focus-tool.txt"
"$E2E_TOOLS_DIR/quorvane_focus_tool" "$status" "{o}{k}{é}" >"$E2E_TMP/focus-tool.out" 2>&1 &
e2e_track $!
tool=$(e2e_wait_for_window '^quorvane-focus-tool$')
# The tool's text box spans (10,10)-(230,40), its Send button (10,55)-(230,85).
read -r x y <<<"$(e2e_window_origin "$tool")"
text_box_x=$((x + 120)) text_box_y=$((y + 25))
send_x=$((x + 120)) send_y=$((y + 70))

tool_text() { sed -n 's/^text=//p' "$status"; }
tool_text_is() { [[ "$(tool_text)" == "$1" ]]; }
presses() { grep '^press ' "$log" | grep -vE '^press (Shift|Control|Alt|Meta)_[LR] ' | cut -d' ' -f2 | paste -sd' '; }
presses_are() { [[ "$(presses)" == "$1" ]]; }
expect_presses() {
    e2e_wait_until "$E2E_TIMEOUT" presses_are "$1" \
        || e2e_fail "$2: the target saw the keys '$(presses)', expected '$1'"
}
expect_focus() {
    e2e_wait_until "$E2E_TIMEOUT" e2e_window_has_focus "$1" \
        || e2e_fail "$2: focus is on $(e2e_focused_window), expected $1"
}

# 1. Showing the tool leaves the focus where it was.
sleep 0.2
e2e_window_has_focus "$target" || e2e_fail "showing the tool took the focus"

# 2. Send while the target has the focus: the keys go there, nothing moves.
e2e_click_at "$send_x" "$send_y"
expect_presses "o k eacute" "Send with the target focused"
e2e_window_has_focus "$target" || e2e_fail "clicking Send took the focus"

# 3. A press into the text box takes the focus; typing goes into the box.
e2e_click_at "$text_box_x" "$text_box_y"
expect_focus "$tool" "pressing the text box"
xdotool type --delay 30 xyz
e2e_wait_until "$E2E_TIMEOUT" tool_text_is xyz \
    || e2e_fail "typing after pressing the text box gave '$(tool_text)' in the box, expected xyz"

# 4. Send hands the focus back first: the keys reach the target, the box
#    keeps its text, and what is typed next goes to the target too.
e2e_click_at "$send_x" "$send_y"
expect_presses "o k eacute o k eacute" "Send after typing into the text box"
expect_focus "$target" "after Send handed the focus back"
xdotool type --delay 30 q
expect_presses "o k eacute o k eacute q" "typing after the hand-back"
tool_text_is xyz || e2e_fail "the text box changed to '$(tool_text)' after the hand-back"
e2e_wait_until "$E2E_TIMEOUT" keymap_restored || e2e_fail "the keycode bound for é was not given back"

echo PASS
