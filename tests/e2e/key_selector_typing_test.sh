#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the user types into "Key to Size" is the key sized, letter for letter:
# "A" sizes A (not every key, as the list entry "ALL" would), "ALT" and "SHT"
# size the keys those captions name (not "ALT1" or "SHT1").
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_start_x
e2e_skip_startup_question
e2e_start_keylog "$E2E_TMP/keylog.txt"
e2e_start_quorvane

# The key record holds five fields per key, keys in index order.
key_indexes=($(printf '%s\n' "${!QUORVANE_KEYS[@]}" | sort -n))
height_in_record() {
    local record=$1 wanted=$2 position=0 index
    for index in "${key_indexes[@]}"; do
        if [[ "$index" == "$wanted" ]]; then
            cut -d';' -f$((position * 5 + 1)) <<<"$record"
            return
        fi
        position=$((position + 1))
    done
}
saved_keys() {
    local file
    file=$(e2e_settings_file)
    [[ -f "$file" ]] && { grep -vE '^key[12]=' "$file" >"$file.edit"; mv "$file.edit" "$file"; }
    e2e_click_control SaveKeys
    e2e_wait_until "$E2E_TIMEOUT" e2e_setting keys key2 >/dev/null || e2e_fail "Save Keys stored no panel record"
    e2e_setting keys key1
}
type_into() {
    e2e_click_control "$1"
    # Typing over the selection: an emptied Height box would warn.
    xdotool key --delay 50 ctrl+a && xdotool type --delay 80 "$2" || e2e_fail "xdotool could not type '$2'"
    sleep 0.3
}

for case in "A 0" "ALT 49" "SHT 51"; do
    read -r typed index <<<"$case"
    type_into KeySelector "$typed"
    type_into HeightBox 500
    record=$(saved_keys)
    for key in 0 44 47 49 51 1; do
        expected=375
        [[ "$key" == "$index" ]] && expected=500
        got=$(height_in_record "$record" "$key")
        [[ "$got" == "$expected" ]] || e2e_fail "after typing '$typed' and height 500, key $key is $got high, expected $expected"
    done
    # Back to the built height before the next case.
    type_into HeightBox 375
done
echo PASS
