#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# In Moveable mode a key and a panel are dragged, not clicked; "Save Keys"
# stores where they were dropped, the next start puts them there again, and
# "Set Defaults" forgets the keys' places so the next start builds them anew.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_start_x
e2e_skip_startup_question
log="$E2E_TMP/keylog.txt"
e2e_start_keylog "$log"
e2e_start_quorvane

# Client-area pixels: A as built, where it is dropped, and the info panel
# (CommandsPanel) grabbed just inside its top-left corner and dropped on the bare
# strip between the bottom key row and the panels.
a_built=(76 116)
a_drop=(20 250)
a_dropped=(32 262)
frame3_grab=(67 203)
frame3_drop=(60 196)

record() { e2e_setting keys "$1" || e2e_fail "the settings file holds no $1: $(cat "$(e2e_settings_file)")"; }
click_at() { e2e_click_client "$1" "$2"; }
# Save Keys writes the key record, then the panel record, and skips a write
# that would change nothing; so both are taken out of the file first, and
# the panel record coming back means the save is done.
forget_records() {
    local file
    file=$(e2e_settings_file)
    grep -vE '^key[12]=' "$file" >"$file.edit" && mv "$file.edit" "$file"
}
save_keys() {
    forget_records
    e2e_click_control SaveKeys
    e2e_wait_until "$E2E_TIMEOUT" e2e_setting keys key2 >/dev/null || e2e_fail "Save Keys stored no panel record"
}
click_built_a_then_s() { click_at "${a_built[@]}"; e2e_click_key S; }
click_dropped_a_then_s() { click_at "${a_dropped[@]}"; e2e_click_key S; }
key_record_empty() { [[ -z "$(record key1)" ]]; }
expect_equal() { [[ "$2" == "$3" ]] || e2e_fail "$1: got '$2', expected '$3'"; }

# The built layout as the program records it.
save_keys
built_keys=$(record key1)
built_panels=$(record key2)
expect_equal "A's entry in the built layout" "${built_keys%%True;*}True;" "375;375;1560;960;True;"
expect_equal "the built panel layout" "$built_panels" "7320;2520;True;4560;3000;True;960;3000;True;6240;2520;True;"
((${#built_keys} > 83 * 10)) || e2e_fail "the key record is too short for 83 keys: '$built_keys'"

# Moveable: a press on A drags it; nothing is typed.
e2e_click_control Moveable
e2e_expect_typed "dragging A in Moveable mode" "" \
    e2e_drag_client "${a_built[@]}" "${a_drop[@]}"
save_keys
moved_keys=$(record key1)
expect_equal "A's entry after the drop" "${moved_keys%%True;*}True;" "375;375;3750;300;True;"
expect_equal "every other key's entry after the drop" "${moved_keys#*True;}" "${built_keys#*True;}"
expect_equal "the panel record after dragging a key" "$(record key2)" "$built_panels"

e2e_drag_client "${frame3_grab[@]}" "${frame3_drop[@]}"
save_keys
moved_panels=$(record key2)
expect_equal "the panel record after dragging the info panel" "$moved_panels" \
    "7320;2520;True;4560;3000;True;900;2940;True;6240;2520;True;"
expect_equal "the key record after dragging a panel" "$(record key1)" "$moved_keys"

# Locked again: A types where it was dropped.
e2e_click_control Locked
e2e_expect_typed "clicking A where it was dropped" "a" click_at "${a_dropped[@]}"

# The next start puts everything where it was saved.
e2e_stop_quorvane
e2e_start_quorvane
e2e_expect_typed "after a restart, clicking where A was dropped" "a" click_at "${a_dropped[@]}"
e2e_expect_typed "after a restart, clicking A's built place, then S" "s" \
    click_built_a_then_s
expect_equal "the key record after a restart" "$(record key1)" "$moved_keys"
expect_equal "the panel record after a restart" "$(record key2)" "$moved_panels"
# Saving at once stores the same records: everything came back exactly.
save_keys
expect_equal "the key record saved right after a restart" "$(record key1)" "$moved_keys"
expect_equal "the panel record saved right after a restart" "$(record key2)" "$moved_panels"

# Set Defaults empties the key record; the next start builds the keys anew.
e2e_click_control SetDefaults
e2e_wait_until "$E2E_TIMEOUT" key_record_empty \
    || e2e_fail "Set Defaults left the key record '$(record key1)'"
e2e_stop_quorvane
e2e_start_quorvane
e2e_expect_typed "after Set Defaults and a restart, clicking A's built place" "a" click_at "${a_built[@]}"
e2e_expect_typed "after Set Defaults and a restart, clicking where A was dropped, then S" "s" \
    click_dropped_a_then_s
save_keys
expect_equal "the key record saved after Set Defaults and a restart" "$(record key1)" "$built_keys"
expect_equal "the panel record saved after Set Defaults and a restart" "$(record key2)" "$built_panels"
echo PASS
