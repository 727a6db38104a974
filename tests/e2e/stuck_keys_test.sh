#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Clicking every key twice, in a shuffled order that mixes the sticky
# modifiers and the lock keys with everything else, leaves no key held down on
# the X server, every press reaches the focused window with its release, and
# the program keeps running. E2E_SEED=N replays an order.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_require_tool quorvane_xprobe
seed=${E2E_SEED:-$(((RANDOM << 15) | RANDOM))}
echo "order seed: $seed (rerun with E2E_SEED=$seed)"
RANDOM=$seed

e2e_start_typing_session
log=$E2E_KEYLOG_FILE
logger=$E2E_KEYLOG_WINDOW

modifier_keys=" 44 45 47 49 50 51 "  # SHT, CTR, ALT, ALT, CTR, SHT: they only arm the next key
mapfile -t indexes < <(printf '%s\n' "${!QUORVANE_KEYS[@]}" | sort -n)
((${#indexes[@]} == 83)) || e2e_fail "the key table has ${#indexes[@]} keys, expected 83"

shuffled() {
    local order=("${indexes[@]}") i j swap
    for ((i = ${#order[@]} - 1; i > 0; i--)); do
        j=$((RANDOM % (i + 1)))
        swap=${order[i]} order[i]=${order[j]} order[j]=$swap
    done
    echo "${order[@]}"
}

# Presses of anything but Shift, Control and Alt themselves.
key_presses() { grep '^press ' "$log" | grep -cvE '^press (Shift|Control|Alt|Meta)_[LR] '; }
key_presses_reach() { (($(key_presses) >= $1)); }

typing_keys=0
for round in 1 2; do
    round_order=$(shuffled)
    echo "round $round: $round_order"
    # One xdotool run per round: a person clicking briskly, and quick enough to
    # keep the test short. The window stays put, so its place is read once.
    read -r ox oy <<<"$(e2e_client_origin)"
    actions=()
    for index in $round_order; do
        read -r x y <<<"$(e2e_key_centre "$index")"
        actions+=(mousemove $((ox + x)) $((oy + y)) click 1 sleep 0.02)
        [[ "$modifier_keys" == *" $index "* ]] || typing_keys=$((typing_keys + 1))
    done
    timeout 60 xdotool "${actions[@]}" || e2e_fail "xdotool could not click round $round"
    e2e_wait_until 20 key_presses_reach "$typing_keys" \
        || e2e_fail "after round $round only $(key_presses) key presses arrived, expected $typing_keys"
    e2e_expect_focus_on "$logger" "after round $round"
done

# Nothing late, nothing extra, nothing held.
sleep 0.5
presses=$(key_presses)
((presses == typing_keys)) || e2e_fail "$presses key presses arrived for $typing_keys clicks on typing keys"
e2e_expect_no_key_left_down "$log"
e2e_quorvane_alive || e2e_fail "the program died"
e2e_window_viewable "$QUORVANE_WINDOW" || e2e_fail "the keyboard window is gone"
echo "PASS: $typing_keys typing keys and $((166 - typing_keys)) modifier clicks, nothing held"
