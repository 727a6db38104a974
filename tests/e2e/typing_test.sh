#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Clicks on the keyboard's keys arrive as real keystrokes in the window that
# has the focus, with the sticky modifiers and Caps Lock applied, and the
# focus never moves to the keyboard: first in a bare Xlib key logger, then in
# a real terminal whose program writes what it reads to a file.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_start_typing_session
log=$E2E_KEYLOG_FILE
logger=$E2E_KEYLOG_WINDOW

# One case a line: the keys clicked | the presses that must arrive, as
# "keysym text modifiers" separated by ";". Modifiers: S Shift, C Control,
# A Alt, - none, * any (Caps Lock and Num Lock bits are not counted).
# Presses of Shift, Control and Alt themselves are left out.
cases=$(cat <<'CASES'
A                 | a a -
SHT A             | A A S
CL A              | Caps_Lock - * ; A A *
CL A              | Caps_Lock - * ; a a -
SHT 7             | ampersand & S
Enter             | Return \x0d -
BS                | BackSpace \x08 -
Tab               | Tab \x09 -
Up Down Left Right | Up - - ; Down - - ; Left - - ; Right - -
F5                | F5 - -
Esc               | Escape \x1b -
CTR C             | c \x03 C
A                 | a a -
CASES
)

# The presses of a case as "keysym text mods".
presses_since() {
    local keysym state text mods
    e2e_presses_since "$1" | while read -r keysym state text; do
        state=$((${state#state=})) text=${text#text=} mods=""
        ((state & 0x1)) && mods+=S
        ((state & 0x4)) && mods+=C
        ((state & 0x8)) && mods+=A
        echo "$keysym ${text:--} ${mods:--}"
    done
}

# Does a logged press match an expected one ("*" modifiers match any)?
press_matches() {
    local got want
    read -ra got <<<"$1"
    read -ra want <<<"$2"  # read, unlike an unquoted expansion, leaves "*" alone
    [[ "${got[0]}" == "${want[0]}" && "${got[1]}" == "${want[1]}" ]] || return 1
    [[ "${want[2]}" == "*" || "${got[2]}" == "${want[2]}" ]]
}

failures=0
while IFS='|' read -r clicks expected; do
    [[ -z "${clicks// /}" ]] && continue
    start=$(e2e_log_lines)
    for key in $clicks; do
        e2e_click_key "$key"
        # Each click leaves the focus where it was.
        sleep 0.05
        e2e_expect_focus_on "$logger" "after clicking $key (case: $clicks)"
    done
    # A key no click sends closes each case, so a stray key sent late in a
    # case still shows up inside it.
    e2e_settle_log

    mapfile -t got < <(presses_since "$start")
    IFS=';' read -ra wanted <<<"$expected"
    ok=$(( ${#got[@]} == ${#wanted[@]} ))
    for i in "${!wanted[@]}"; do
        ((ok)) && { press_matches "${got[$i]}" "${wanted[$i]}" || ok=0; }
    done
    if ((!ok)); then
        echo "FAIL: clicking $clicks" >&2
        echo "  expected: $expected" >&2
        echo "  arrived:  $(printf '%s; ' "${got[@]}")" >&2
        failures=$((failures + 1))
    fi
done <<<"$cases"

presses=$(grep -c '^press ' "$log")
releases=$(grep -c '^release ' "$log")
((presses == releases)) || e2e_fail "the logger saw $presses key presses but $releases releases"
((failures == 0)) || e2e_fail "$failures case(s) typed the wrong keys"
e2e_quorvane_alive || e2e_fail "the program died"

# A real terminal: what its program reads is what the clicks typed.
typed="$E2E_TMP/typed.txt"
e2e_start_terminal "$typed" 40x5+700+0
terminal=$E2E_TERMINAL_WINDOW
e2e_focus_window "$terminal"
for key in A SHT A S Enter; do
    e2e_click_key "$key"
    sleep 0.05
    e2e_expect_focus_on "$terminal" "after clicking $key in the terminal"
done
terminal_text_is() { [[ "$(od -An -c "$typed" | tr -s ' ')" == "$1" ]]; }
e2e_wait_until "$E2E_TIMEOUT" terminal_text_is ' a A s \n' \
    || e2e_fail "the terminal's program read '$(od -An -c "$typed" | tr -s ' ')', expected 'aAs' and a line end"

echo "PASS: $(grep -c . <<<"$cases") cases in the key logger, one word in a terminal"
