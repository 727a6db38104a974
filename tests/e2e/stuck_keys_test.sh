#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Clicking every key twice, in a shuffled order that mixes the sticky
# modifiers and the lock keys with everything else, leaves no key held down on
# the X server, every press reaches the focused window with its release, and
# the program keeps running. E2E_SEED=N replays an order.
#
# One click's press never reaches a window, by the X server's design: an F key
# with CTR and ALT armed but not SHT is the keymap's console switch
# (XF86Switch_VT_n), whose press the server keeps for itself, as it does for a
# person pressing Ctrl+Alt+F3 on a physical keyboard; only its release
# arrives. The test follows the sticky modifiers and expects exactly that.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_require_tool quorvane_xprobe
seed=${E2E_SEED:-$(((RANDOM << 15) | RANDOM))}
echo "order seed: $seed (rerun with E2E_SEED=$seed)"
RANDOM=$seed

e2e_start_typing_session
log=$E2E_KEYLOG_FILE
logger=$E2E_KEYLOG_WINDOW

mapfile -t indexes < <(printf '%s\n' "${!QUORVANE_KEYS[@]}" | sort -n)
((${#indexes[@]} == 83)) || e2e_fail "the key table has ${#indexes[@]} keys, expected 83"

# In this shell, not in $(...): bash seeds $RANDOM afresh in a subshell, so
# an order shuffled there could not be replayed from the seed.
shuffle_round() {
    round_order=("${indexes[@]}")
    local i j swap
    for ((i = ${#round_order[@]} - 1; i > 0; i--)); do
        j=$((RANDOM % (i + 1)))
        swap=${round_order[i]} round_order[i]=${round_order[j]} round_order[j]=$swap
    done
}

# The sticky modifiers as the keyboard keeps them: each key of a pair keeps its
# own mark, the pair's modifier follows the key clicked last, and any other key
# uses the armed modifiers and clears every mark.
declare -A modifier_of=([44]=shift [51]=shift [45]=ctrl [50]=ctrl [47]=alt [49]=alt)
declare -A modifier_mark=() modifier_armed=([shift]=0 [ctrl]=0 [alt]=0)
# The F keys' indexes and the keysym the window reads on their release with
# Ctrl and Alt still down.
declare -A console_switch=([88]=1 [89]=2 [90]=3 [91]=4 [95]=5 [97]=6 [99]=7 [100]=8 [101]=9 [102]=10 [103]=11
    [104]=12)
kept_by_server=()  # the console switches clicked, each a release without its press

# follow_click INDEX: tracks the modifiers; true for a key that types.
follow_click() {
    local modifier=${modifier_of[$1]:-}
    if [[ -n "$modifier" ]]; then
        modifier_mark[$1]=$((1 - ${modifier_mark[$1]:-0}))
        modifier_armed[$modifier]=${modifier_mark[$1]}
        return 1
    fi
    if [[ -n "${console_switch[$1]:-}" ]] && ((modifier_armed[ctrl] && modifier_armed[alt] && !modifier_armed[shift])); then
        kept_by_server+=("XF86Switch_VT_${console_switch[$1]}")
        echo "click ${#round_clicks[@]} of round $round: a console switch, kept by the X server"
    fi
    modifier_mark=() modifier_armed=([shift]=0 [ctrl]=0 [alt]=0)
}

# Presses of anything but Shift, Control and Alt themselves.
key_presses() { grep '^press ' "$log" | grep -cvE '^press (Shift|Control|Alt|Meta)_[LR] '; }
key_presses_reach() { (($(key_presses) >= $1)); }
# Keysyms whose releases outnumber their presses: the keys whose press went missing.
presses_missing() {
    awk '$1 == "press" { n[$2]++ } $1 == "release" { n[$2]-- } END { for (k in n) if (n[k] < 0) printf " %s", k }' "$log"
}

typing_keys=0
for round in 1 2; do
    shuffle_round
    echo "round $round: ${round_order[*]}"
    # One xdotool run per round: a person clicking briskly, and quick enough to
    # keep the test short. The window stays put, so its place is read once.
    read -r ox oy <<<"$(e2e_client_origin)"
    actions=() round_clicks=()
    for index in "${round_order[@]}"; do
        round_clicks+=("$index")
        read -r x y <<<"$(e2e_key_centre "$index")"
        actions+=(mousemove $((ox + x)) $((oy + y)) click 1 sleep 0.02)
        follow_click "$index" && typing_keys=$((typing_keys + 1))
    done
    expected=$((typing_keys - ${#kept_by_server[@]}))
    timeout 60 xdotool "${actions[@]}" || e2e_fail "xdotool could not click round $round"
    e2e_wait_until 20 key_presses_reach "$expected" \
        || e2e_fail "after round $round only $(key_presses) key presses arrived, expected $expected;" \
            "released without a press:$(presses_missing)"
    e2e_expect_focus_on "$logger" "after round $round"
done

# Nothing late, nothing extra, nothing held.
sleep 0.5
presses=$(key_presses)
((presses == expected)) || e2e_fail "$presses key presses arrived for $typing_keys clicks on typing keys" \
    "(${#kept_by_server[@]} of them console switches), expected $expected"
e2e_expect_no_key_left_down "$log" "${kept_by_server[@]}"
e2e_quorvane_alive || e2e_fail "the program died"
e2e_window_viewable "$QUORVANE_WINDOW" || e2e_fail "the keyboard window is gone"
echo "PASS: $typing_keys typing keys (${#kept_by_server[@]} console switches kept by the server)" \
    "and $((166 - typing_keys)) modifier clicks, nothing held"
