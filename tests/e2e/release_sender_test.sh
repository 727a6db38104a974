#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The early click path on its own, against a real server: the armed letter
# reaches the focused terminal at the button's release only when nothing
# could have changed what the click means; otherwise it is held for the
# GUI thread, which then sends as it always did.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_require_tool quorvane_release_sender_tool
e2e_start_x

e2e_start_terminal "$E2E_TMP/typed" 40x5+700+0
e2e_focus_window "$E2E_TERMINAL_WINDOW"

"$E2E_TOOLS_DIR/quorvane_release_sender_tool" >"$E2E_TMP/cases" 2>"$E2E_TMP/tool.err" \
    || e2e_fail "the tool failed: $(cat "$E2E_TMP/tool.err")"

expected="click sent
moved held
warped held
warped-back sent
armed-before-press held
armed-for-an-earlier-press held
stopped held
caps-lock-changed held
key-typed held
second-button held
keymap-changed held
window-unmapped held
window-moved held
window-resized sent
click-again sent
asked 1"
[[ "$(cat "$E2E_TMP/cases")" == "$expected" ]] \
    || e2e_fail "cases came out as: $(cat "$E2E_TMP/cases")"
# Only the four clicks typed, each exactly once.
e2e_expect_terminal_text "aikh"
echo "PASS"
