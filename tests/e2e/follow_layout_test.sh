#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With Follow Keyboard Layout on (the default), the character keys type what
# their physical keys do on the X server's layout, also after the layout
# changes while the keyboard runs: German, French with a dead key, and a
# US/Russian pair switched by its group toggle, into xterm running `cat`.
# The extra keys for the physical keys the key table lacks (the US ";" and
# "'" places, the ISO key left of Z) type ; : ' " on US, where the key table
# has no key for them (the ISO key is absent there: , and . type < >), and
# ö, ä and < > | on German; the Japanese and Brazilian keys type _ | and / ?.
# The focus stays on the terminal throughout.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

command -v setxkbmap >/dev/null || e2e_fail "setxkbmap is not installed (x11-xkb-utils)"
e2e_require_tool quorvane_xprobe
# xterm reads UTF-8 and composes dead keys through Xlib's compose table.
export LC_ALL=C.UTF-8

e2e_start_x
e2e_skip_startup_question
e2e_start_quorvane
typed="$E2E_TMP/typed.txt"
e2e_start_terminal "$typed" 40x5+700+0
terminal=$E2E_TERMINAL_WINDOW
e2e_focus_window "$terminal"

# Key indexes: the US places of the keys clicked.
readonly Q=16 E=4 Y=24 A=0 TWO=28 LEFT_BRACKET=81 SHIFT=44 RIGHT_ALT=49

# The extra keys' places in twips (left top width height), as the layout keys table has them.
declare -A EXTRA_KEY=([AC10]="30 2520 300 375" [AC11]="375 2520 300 375" [LSGT]="30 2040 300 375"
    [AB11]="6397 1560 300 375" [AE13]="7000 1080 300 375")

# click_extra_key NAME: clicks the middle of the extra key's place, shown or not.
click_extra_key() {
    # shellcheck disable=SC2086,SC2046
    e2e_click_client $(e2e_twips_rect_centre ${EXTRA_KEY[$1]})
    sleep 0.05
    e2e_expect_focus_on "$terminal" "after clicking the extra key $1"
}

# click_keys INDEX...: clicks each, checking the focus stays on the terminal.
click_keys() { e2e_click_keys_keeping_focus "$terminal" "$@"; }

# A new keymap reaches the keys within a fraction of a second; the clicks
# right after it must already type on it.
switch_layout() {
    setxkbmap "$@" || e2e_fail "setxkbmap $* failed"
    sleep 0.3
}

switch_layout us
click_keys $A $SHIFT $A
# On US ; and ' (with SHT : and "); the ISO key's place is bare window and types nothing.
click_extra_key AC10
click_extra_key AC11
click_keys $SHIFT
click_extra_key AC10
click_keys $SHIFT
click_extra_key AC11
click_extra_key LSGT
e2e_expect_terminal_text "aA;':\"" "on us"

switch_layout de
click_keys $Y $LEFT_BRACKET $SHIFT $TWO $RIGHT_ALT $Q
e2e_expect_terminal_text 'zü"@' "on de"
click_extra_key AC10
click_extra_key AC11
click_extra_key LSGT
click_keys $SHIFT
click_extra_key LSGT
click_keys $RIGHT_ALT
click_extra_key LSGT
e2e_expect_terminal_text 'öä<>|' "the extra keys on de"

switch_layout fr
# The US "[" place is the dead circumflex on French; xterm composes it with E.
click_keys $Q $LEFT_BRACKET $E
e2e_expect_terminal_text "aê" "on fr"
# French m and ù live on the US ";" and "'" places: only the extra keys type them.
click_extra_key AC10
click_extra_key AC11
e2e_expect_terminal_text "mù" "the extra keys on fr"

# The Japanese keys right of / and left of BS, and the Brazilian one right of /.
switch_layout jp
click_keys $SHIFT
click_extra_key AB11
click_keys $SHIFT
click_extra_key AE13
e2e_expect_terminal_text "_|" "the extra keys on jp"
switch_layout br
click_extra_key AB11
click_keys $SHIFT
click_extra_key AB11
e2e_expect_terminal_text "/?" "the extra key on br"

switch_layout -layout us,ru -option grp:caps_toggle
click_keys $Q
# The Caps Lock key, which grp:caps_toggle made the group toggle, as a
# physical keyboard presses it (xdotool would put the group back after it).
"$E2E_TOOLS_DIR/quorvane_xprobe" tap-key CAPS || e2e_fail "cannot press the Caps Lock key"
[[ "$("$E2E_TOOLS_DIR/quorvane_xprobe" group)" == 1 ]] || e2e_fail "the group toggle did not switch to the second group"
sleep 0.3
click_keys $Q
e2e_expect_terminal_text "qй" "on us,ru after the toggle"

# Three groups: the toggle walks us, de, fr; the keys follow the third one,
# extra keys included.
switch_layout -layout us,de,fr -option -option grp:caps_toggle
# The new keymap may keep the group the last one had: toggle until the third.
for _ in 1 2 3; do
    [[ "$("$E2E_TOOLS_DIR/quorvane_xprobe" group)" == 2 ]] && break
    "$E2E_TOOLS_DIR/quorvane_xprobe" tap-key CAPS || e2e_fail "cannot press the Caps Lock key"
done
[[ "$("$E2E_TOOLS_DIR/quorvane_xprobe" group)" == 2 ]] || e2e_fail "the group toggle did not reach the third group"
sleep 0.3
click_keys $Q
click_extra_key AC10
e2e_expect_terminal_text "am" "on the third of us,de,fr"

e2e_expect_no_key_left_down /dev/null
e2e_quorvane_alive || e2e_fail "the program died"
echo "PASS: typed on us, de, fr, jp, br, us,ru and the third group of us,de,fr into a terminal"
