#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard's own Height box takes the focus when clicked, so the physical
# keyboard types into it; the next click on a key hands the focus back to the
# window that had it, and the key's keystroke lands there.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_start_typing_session
log=$E2E_KEYLOG_FILE
logger=$E2E_KEYLOG_WINDOW

message_box() { xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null | head -n 1; }
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }
message_box_shown() { [[ -n "$(message_box)" ]]; }
message_box_gone() { ! message_box_shown; }
focus_inside_keyboard() {
    local focus
    focus=$(e2e_focused_window)
    [[ "$focus" == "$QUORVANE_WINDOW" ]] || xwininfo -children -id "$QUORVANE_WINDOW" 2>/dev/null | grep -qw "$(printf '0x%x' "$focus")"
}

e2e_click_control HeightBox
e2e_wait_until "$E2E_TIMEOUT" focus_inside_keyboard \
    || e2e_fail "clicking the Height box left the focus on $(e2e_focused_window), not on the keyboard $QUORVANE_WINDOW"

# A typed digit changes the box; with no key chosen to size, the program says so.
xdotool type --delay 50 4
e2e_wait_until "$E2E_TIMEOUT" message_box_shown \
    || e2e_fail "typing 4 into the Height box brought up no message box titled 'Quorvane'"
box=$(message_box)
grep -q '^press 4 ' "$log" && e2e_fail "the 4 typed into the Height box reached the key logger"
# The box has the focus, so Return from the physical keyboard closes it.
e2e_wait_until "$E2E_TIMEOUT" e2e_window_has_focus "$box" \
    || e2e_fail "the message box $box did not get the focus (it is on $(e2e_focused_window))"
xdotool key Return
e2e_wait_until "$E2E_TIMEOUT" message_box_gone \
    || e2e_fail "Return did not close the message box"

grep -q '^press Return ' "$log" && e2e_fail "the Return that closed the message box reached the key logger"

# A click on a key: the keystroke goes to the logger, which is active again.
focus_before_click=$(e2e_focused_window)
e2e_click_key A
e2e_wait_until "$E2E_TIMEOUT" e2e_has_lines "$log" '^press a state=0x0 text=a$' 1 \
    || e2e_fail "clicking A after the message box closed typed no 'a' into the key logger; before the" \
        "click the input focus was on $focus_before_click ($(xprop -id "$focus_before_click" _NET_WM_NAME 2>/dev/null))"
e2e_expect_focus_on "$logger" "clicking A after typing into the Height box"
e2e_click_key S
e2e_wait_for_line "$log" '^press s state=0x0 text=s$'
e2e_expect_focus_on "$logger" "clicking S after that"
# "Set" with no key chosen says so twice, one box after the other; the second
# box must not be taken for the application to hand the focus back to.
e2e_click_client $(( (4560 + 1560 + 487) / 15 )) $(( (3000 + 840 + 97) / 15 ))
for box_number in 1 2; do
    e2e_wait_until "$E2E_TIMEOUT" message_box_shown || e2e_fail "Set brought up no message box number $box_number"
    box=$(message_box)
    e2e_wait_until "$E2E_TIMEOUT" e2e_window_has_focus "$box" || e2e_fail "message box $box_number did not get the focus"
    xdotool key Return
    # The next box has the same title: wait for this one's window to go.
    e2e_wait_until "$E2E_TIMEOUT" window_gone "$box" || e2e_fail "Return did not close message box $box_number"
done
e2e_click_key 3
e2e_wait_until "$E2E_TIMEOUT" e2e_has_lines "$log" '^press d state=0x0 text=d$' 1 \
    || e2e_fail "clicking D after two message boxes typed no 'd' into the key logger"
e2e_expect_focus_on "$logger" "clicking D after two message boxes"

e2e_quorvane_alive || e2e_fail "the program died"
echo PASS
