#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The XTest key sender types into the focused window exactly as a person on
# the US keymap would: right keys, right shift levels, right modifier bits,
# whatever the Caps Lock state, and never leaves a key held down.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_require_tool quorvane_sendkeys
e2e_start_x
log="$E2E_TMP/keylog.txt"
e2e_start_keylog "$log"
keymap_dump() { xkbcomp -xkb "$DISPLAY" - 2>/dev/null; }
keymap_before=$(keymap_dump)

# One case a line: the texts sent (one sendKeys call each, as one click each,
# separated by "~") | the key presses the logger must see, separated by ";",
# leaving out the presses of Shift, Ctrl and Alt themselves.
# The logger shows "<keysym> state=<modifier bits> text=<what it types>";
# state bits: 0x1 Shift, 0x2 Caps Lock, 0x4 Control, 0x8 Alt, 0x10 Num Lock.
cases=$(cat <<'CASES'
{a}                  | a state=0x0 text=a
+{a}                 | A state=0x1 text=A
{A}                  | A state=0x1 text=A
+{A}                 | A state=0x1 text=A
{CAPSLOCK} ~ {a} ~ {A} ~ +{a} ~ +{A} ~ {ENTER} ~ {CAPSLOCK} | Caps_Lock state=0x0 text= ; a state=0x0 text=a ; A state=0x1 text=A ; A state=0x1 text=A ; A state=0x1 text=A ; Return state=0x2 text=\x0d ; Caps_Lock state=0x2 text=
+{CAPSLOCK} ~ {CAPSLOCK} | Caps_Lock state=0x1 text= ; Caps_Lock state=0x2 text=
{NUMLOCK}{a}{NUMLOCK} | Num_Lock state=0x0 text= ; a state=0x10 text=a ; Num_Lock state=0x10 text=
+{7}                 | ampersand state=0x1 text=&
{7}{1}{-}{=}         | 7 state=0x0 text=7 ; 1 state=0x0 text=1 ; minus state=0x0 text=- ; equal state=0x0 text==
^{c}                 | c state=0x4 text=\x03
%{f}                 | f state=0x8 text=f
^%+{a}               | A state=0xd text=\x01
^+{DEL}              | Delete state=0x5 text=\x7f
{ENTER}{BACKSPACE}{TAB} | Return state=0x0 text=\x0d ; BackSpace state=0x0 text=\x08 ; Tab state=0x0 text=\x09
{LEFT}{UP}{RIGHT}{DOWN} | Left state=0x0 text= ; Up state=0x0 text= ; Right state=0x0 text= ; Down state=0x0 text=
{HOME}{END}{PGUP}{PGDN}{INSERT}{DEL}{ESC} | Home state=0x0 text= ; End state=0x0 text= ; Prior state=0x0 text= ; Next state=0x0 text= ; Insert state=0x0 text= ; Delete state=0x0 text=\x7f ; Escape state=0x0 text=\x1b
{F1}{F2}{F3}{F4}{F5}{F6}{F7}{F8}{F9}{F10}{F11}{F12} | F1 state=0x0 text= ; F2 state=0x0 text= ; F3 state=0x0 text= ; F4 state=0x0 text= ; F5 state=0x0 text= ; F6 state=0x0 text= ; F7 state=0x0 text= ; F8 state=0x0 text= ; F9 state=0x0 text= ; F10 state=0x0 text= ; F11 state=0x0 text= ; F12 state=0x0 text=
{PRTSC}{BREAK}{SCROLLLOCK} | Print state=0x0 text= ; Pause state=0x0 text= ; Scroll_Lock state=0x0 text=
{`}{\}{ }            | grave state=0x0 text=` ; backslash state=0x0 text=\\ ; space state=0x0 text=\x20
{[}{]}{/}{.}{,}      | bracketleft state=0x0 text=[ ; bracketright state=0x0 text=] ; slash state=0x0 text=/ ; period state=0x0 text=. ; comma state=0x0 text=,
{é}                  | eacute state=0x0 text=\xe9
+{é}                 | eacute state=0x1 text=\xe9
{€}{a}               | U20AC state=0x0 text= ; a state=0x0 text=a
{é}{€}{é}            | eacute state=0x0 text=\xe9 ; U20AC state=0x0 text= ; eacute state=0x0 text=\xe9
{ab ~ { ~ } ~ + ~ {} ~ {{} ~ {NOSUCHKEY} ~ ^%+ |
{ab{b}}              | b state=0x0 text=b
CASES
)

trim() {
    local text=$1
    text=${text#"${text%%[![:space:]]*}"}
    echo "${text%"${text##*[![:space:]]}"}"
}

# A key no case sends closes each case in the log, so a stray extra key sent
# late in a case still shows up inside that case.
marker=KP_Enter
markers_seen=0

# The key presses logged since line $1, up to the marker, modifiers left out.
presses_since() {
    tail -n "+$(($1 + 1))" "$log" | sed "/^press $marker /q" | grep '^press ' | grep -v "^press $marker " \
        | grep -vE '^press (Shift|Control|Alt|Meta)_[LR] ' | sed 's/^press //'
}

failures=0
while IFS='|' read -r sent expected; do
    [[ -z "$(trim "$sent")" ]] && continue
    texts=()
    IFS='~' read -ra parts <<<"$sent"
    for part in "${parts[@]}"; do texts+=("$(trim "$part")"); done
    wanted=""
    IFS=';' read -ra parts <<<"$expected"
    for part in "${parts[@]}"; do
        part=$(trim "$part")
        [[ -n "$part" ]] && wanted+="$part"$'\n'
    done

    start=$(wc -l <"$log")
    timeout 10 "$E2E_TOOLS_DIR/quorvane_sendkeys" "${texts[@]}"
    status=$?
    ((status == 124)) && e2e_fail "sending ${texts[*]} hung"
    ((status != 0)) && { echo "FAIL: sending ${texts[*]} exited with $status (1: a key stayed down)" >&2; failures=$((failures + 1)); }
    xdotool key "$marker"
    markers_seen=$((markers_seen + 1))
    e2e_wait_for_line "$log" "^release $marker\$" "$markers_seen"

    got=$(presses_since "$start")
    [[ -n "$got" ]] && got+=$'\n'
    if [[ "$got" != "$wanted" ]]; then
        echo "FAIL: sending ${texts[*]}" >&2
        echo "  expected: $(printf '%s' "$wanted" | paste -sd ';')" >&2
        echo "  logged:   $(printf '%s' "$got" | paste -sd ';')" >&2
        failures=$((failures + 1))
    fi
done <<<"$cases"

# Every press the logger saw was followed by its release.
presses=$(grep -c '^press ' "$log")
releases=$(grep -c '^release ' "$log")
((presses == releases)) || e2e_fail "$presses key presses but $releases releases"
# Keycodes bound for missing symbols were given back.
[[ "$(keymap_dump)" == "$keymap_before" ]] || e2e_fail "the keymap differs from the one before sending"
((failures == 0)) || e2e_fail "$failures case(s) failed"
echo "PASS: $(grep -c . <<<"$cases") cases"
