#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A long seeded random session on the real program: key clicks, Locked and
# Moveable, drags of keys and panels, texts typed into the sizing boxes and
# the key selector, "Set", "Set Defaults", "Save Keys" and the keys-only look,
# all mixed. Afterwards the program still runs and types, no key is held on
# the X server, every press in the key log has its release, the stored
# settings survived and the memory did not run away.
# E2E_SEED=N replays a session; E2E_SESSION_ACTIONS=N sets its length.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_require_tool quorvane_xprobe
seed=${E2E_SEED:-$(((RANDOM << 15) | RANDOM))}
actions=${E2E_SESSION_ACTIONS:-120}
echo "session seed: $seed (rerun with E2E_SEED=$seed), $actions actions"
RANDOM=$seed
RSS_GROWTH_LIMIT_KIB=$((30 * 1024))

# What the session did, so a failure can be replayed and read.
trail=()
note() { trail+=("[${SECONDS}s] $*"); }
report_failure() {
    echo "session seed was $seed (rerun with E2E_SEED=$seed E2E_SESSION_ACTIONS=$actions)" >&2
    local total=${#trail[@]} first=$((${#trail[@]} > 40 ? ${#trail[@]} - 40 : 0)) i
    echo "--- last actions of $total ---" >&2
    for ((i = first; i < total; i++)); do echo "  $((i + 1)): ${trail[i]}" >&2; done
}
trap 'status=$?; ((status == 0)) || report_failure; e2e_cleanup' EXIT

e2e_start_typing_session
log=$E2E_KEYLOG_FILE

mapfile -t key_indexes < <(printf '%s\n' "${!QUORVANE_KEYS[@]}" | sort -n)
((${#key_indexes[@]} == 83)) || e2e_fail "the key table has ${#key_indexes[@]} keys, expected 83"

# Controls of the sizing panel (SizingPanel at 4560,3000), in client-area twips.
declare -A SIZING_CONTROLS=(
    [Height]="4680 3480 615 285"
    [Width]="5400 3480 615 285"
    [Selector]="6120 3480 975 315"
    [Set]="6120 3840 975 195"
)
SIZE_TEXTS=("500" "375" "abc" "" "-5" "1e39" "12.5")
SELECTOR_TEXTS=("A" "ALL" "KeysOnly" "F11" "zzz" "")
# Client pixels just inside each draggable panel's top-left corner.
declare -A PANEL_GRABS=([SizingPanel]="307 203" [CommandsPanel]="67 203")
# Drops go left of x=250 only: the widest thing dragged (the info panel,
# 233 px) then still ends left of LayoutPanel (x=488), which must stay reachable.
# The bare background there: the strips between the key rows, and the
# corner left of the info panel below the bottom row.
DROP_STRIP_TOPS=(35 67 99 131 163)

# Random choices set REPLY: bash seeds RANDOM afresh in every subshell, so a
# $(...) around them would make the session impossible to replay.
pick() { local items=("$@"); REPLY=${items[RANDOM % ${#items[@]}]}; }

random_drop_point() {
    if ((RANDOM % 2 == 0)); then
        local x=$((1 + RANDOM % 250))
        pick "${DROP_STRIP_TOPS[@]}"
        REPLY="$x $REPLY"
    else
        REPLY="$((1 + RANDOM % 60)) $((197 + RANDOM % 78))"
    fi
}

click_twips_rect() {
    # shellcheck disable=SC2046,SC2086
    e2e_click_client $(e2e_twips_rect_centre $1)
}

# --- Message boxes: modal, titled "Quorvane"; closed with Return once focused.
message_box() { xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null | head -n 1; }
message_box_shown() { [[ -n "$(message_box)" ]]; }
message_box_other_than() { [[ "$(message_box)" != "$1" ]]; }
message_boxes_closed=0

close_message_box() {
    local box
    box=$(message_box)
    [[ -n "$box" ]] || return 0
    e2e_wait_until "$E2E_TIMEOUT" e2e_window_has_focus "$box" \
        || e2e_fail "the message box $box did not get the focus (it is on $(e2e_focused_window))"
    xdotool key Return || e2e_fail "xdotool could not press Return"
    # "Set" checks both boxes, so the next box may already be up: wait for this one only.
    e2e_wait_until "$E2E_TIMEOUT" message_box_other_than "$box" || e2e_fail "Return did not close the message box $box"
    message_boxes_closed=$((message_boxes_closed + 1))
    note "  closed a message box"
}

# Polls for a message box for a short while (a box that is coming shows
# within a few event-loop turns of the click or keystroke behind it).
message_box_comes() {
    for _ in $(seq 12); do
        message_box_shown && return 0
        sleep 0.05
    done
    return 1
}

# After a step that may bring up message boxes one after another (Set checks
# both boxes), closes each until none comes for a short while.
close_message_boxes_as_they_come() {
    for _ in 1 2 3 4; do
        message_box_comes || return 0
        close_message_box
    done
    message_box_shown && e2e_fail "message boxes keep coming"
}

focus_inside_keyboard() {
    local focus
    focus=$(e2e_focused_window)
    [[ "$focus" == "$QUORVANE_WINDOW" ]] || xwininfo -children -id "$QUORVANE_WINDOW" 2>/dev/null | grep -qw "$(printf '0x%x' "$focus")"
}

# --- The session's state, as far as the test can know it.
moveable=0          # Moveable mode on
keys_only=0         # the keys-only look (panels hidden)
keys_moved=0        # a key was dragged: the panels' controls may be covered
panel_moved=0       # a panel was dragged: its buttons may lie over the keys
layout_changed=0    # sizes or visibility changed by Set or the boxes

shaped() { "$E2E_TOOLS_DIR/quorvane_xprobe" shape "$QUORVANE_WINDOW" 2>/dev/null | grep -q '^shaped'; }
unshaped() { ! shaped; }

set_defaults() {
    note "Set Defaults"
    e2e_click_control SetDefaults
    keys_moved=0 panel_moved=0 layout_changed=0
}

# Before clicking built places: nothing may have landed over them.
need_clean_layout() {
    ((keys_moved || panel_moved || layout_changed)) && set_defaults
    return 0
}
need_locked() {
    if ((moveable)); then
        note "Locked"
        e2e_click_control Locked
        moveable=0
    fi
}

act_key_click() {
    # A dragged panel's Exit or Help button may now lie over a key's place.
    ((panel_moved)) && set_defaults
    pick "${key_indexes[@]}"
    local index=$REPLY
    note "click key $index"
    e2e_click_key "$index"
}

act_toggle_mode() {
    if ((moveable)); then
        note "Locked"
        e2e_click_control Locked
        moveable=0
    else
        note "Moveable"
        e2e_click_control Moveable
        moveable=1
    fi
}

act_drag() {
    local from to
    if ((RANDOM % 4 == 0)); then
        # One panel moved at a time, from where it was built.
        ((panel_moved || keys_moved)) && set_defaults
        pick "${!PANEL_GRABS[@]}"
        local panel=$REPLY
        from=${PANEL_GRABS[$panel]}
        panel_moved=1
        note "drag $panel"
    else
        pick "${key_indexes[@]}"
        local index=$REPLY
        from=$(e2e_key_centre "$index")
        keys_moved=1
        note "drag key $index"
    fi
    random_drop_point
    to=$REPLY
    note "  from $from to $to"
    # shellcheck disable=SC2086
    e2e_drag_client $from $to
}

act_type_into() {
    local control=$1 text=$2
    need_locked
    need_clean_layout
    note "type '$text' into $control"
    click_twips_rect "${SIZING_CONTROLS[$control]}"
    e2e_wait_until "$E2E_TIMEOUT" focus_inside_keyboard \
        || e2e_fail "clicking the $control box left the focus on $(e2e_focused_window)"
    xdotool key ctrl+a || e2e_fail "xdotool could not select all"
    if [[ -z "$text" ]]; then
        xdotool key BackSpace || e2e_fail "xdotool could not press BackSpace"
    else
        xdotool type --delay 30 -- "$text" || e2e_fail "xdotool could not type '$text'"
    fi
    close_message_boxes_as_they_come
    layout_changed=1
}

act_size() {
    pick Height Width
    local box=$REPLY
    pick "${SIZE_TEXTS[@]}"
    act_type_into "$box" "$REPLY"
}
act_select() {
    pick "${SELECTOR_TEXTS[@]}"
    act_type_into Selector "$REPLY"
}

act_set() {
    need_locked
    need_clean_layout
    note "Set"
    click_twips_rect "${SIZING_CONTROLS[Set]}"
    close_message_boxes_as_they_come
    layout_changed=1
}

act_save_keys() {
    note "Save Keys"
    e2e_click_control SaveKeys
}

act_keys_only() {
    if ((keys_only)); then
        note "KeysOnly back to the full window"
        e2e_click_control KeysOnly
        e2e_wait_until "$E2E_TIMEOUT" unshaped || e2e_fail "the second KeysOnly click left the window shaped"
        keys_only=0
    else
        need_locked
        need_clean_layout
        note "KeysOnly"
        e2e_click_control KeysOnly
        e2e_wait_until "$E2E_TIMEOUT" shaped || e2e_fail "KeysOnly gave the window no shape"
        keys_only=1
    fi
    e2e_wait_for_settled_window "$QUORVANE_WINDOW"
}

# Weighted choices for each state: "weight action" lines.
LOCKED_ACTIONS="55 act_key_click
8 act_toggle_mode
9 act_size
4 act_select
5 act_set
5 set_defaults
4 act_save_keys
4 act_keys_only"
MOVEABLE_ACTIONS="60 act_drag
15 act_toggle_mode
12 set_defaults
6 act_save_keys"
KEYS_ONLY_ACTIONS="80 act_key_click
20 act_keys_only"

choose() {
    local table=$1 total=0 weight action roll
    while read -r weight action; do total=$((total + weight)); done <<<"$table"
    roll=$((RANDOM % total))
    while read -r weight action; do
        ((roll < weight)) && { REPLY=$action; return; }
        roll=$((roll - weight))
    done <<<"$table"
}

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$QUORVANE_PID/status"; }

key_a_presses() { e2e_count_lines "$log" '^press [aA] '; }

# Warm up so start-up allocations are not taken for growth.
e2e_click_key A
e2e_wait_until "$E2E_TIMEOUT" e2e_has_lines "$log" '^press [aA] ' 1 || e2e_fail "clicking A typed nothing at start"
rss_start=$(rss_kib)
echo "RSS after start: $rss_start KiB"

started=$SECONDS
for ((step = 1; step <= actions; step++)); do
    # Anything unexpected left on screen would swallow the next clicks.
    message_box_shown && { note "an unexpected message box"; close_message_box; }
    if ((keys_only)); then
        table=$KEYS_ONLY_ACTIONS
    elif ((moveable)); then
        table=$MOVEABLE_ACTIONS
    else
        table=$LOCKED_ACTIONS
    fi
    choose "$table"
    action=$REPLY
    $action
    e2e_quorvane_alive || e2e_fail "the program died at action $step ($action)"
done
echo "session of $actions actions took $((SECONDS - started)) s; $message_boxes_closed message boxes closed"

# Back to a known layout and mode; the program still types.
message_box_shown && close_message_box
((keys_only)) && act_keys_only
need_locked
set_defaults
before=$(key_a_presses)
note "final click on A"
e2e_click_key A
e2e_wait_until "$E2E_TIMEOUT" e2e_has_lines "$log" '^press [aA] ' $((before + 1)) \
    || e2e_fail "after the session a click on A typed nothing into the key logger"

# Nothing held, nothing unpaired, nothing lost, nothing leaking.
sleep 0.3
e2e_expect_no_key_left_down "$log"
[[ "$(e2e_setting startupq qstrup)" == 1 ]] \
    || e2e_fail "the stored start-up answer is gone: $(cat "$(e2e_settings_file)")"
e2e_quorvane_alive || e2e_fail "the program died"
e2e_window_viewable "$QUORVANE_WINDOW" || e2e_fail "the keyboard window is gone"
rss_end=$(rss_kib)
echo "RSS after the session: $rss_end KiB (grew $((rss_end - rss_start)) KiB, limit $RSS_GROWTH_LIMIT_KIB KiB)"
((rss_end - rss_start < RSS_GROWTH_LIMIT_KIB)) || e2e_fail "the program's memory grew by $((rss_end - rss_start)) KiB"
echo "PASS: $actions actions, $(grep -c '^press ' "$log") presses logged, nothing held"
