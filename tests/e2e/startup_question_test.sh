#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first start of the installed program asks whether it should run at
# log-on, in a window of its own centred on the screen, before any keyboard
# shows. "Yes" copies the installed desktop entry into the user's autostart
# folder and is never asked again; "No" asks again next time unless "Do not
# ask this Qestion Again" was ticked.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

# QUORVANE_BIN is <build>/src/quorvane.
build_dir=${QUORVANE_BUILD_DIR:-$(cd "$(dirname "$QUORVANE_BIN")/.." && pwd)}
[[ -f "$build_dir/CMakeCache.txt" ]] || e2e_fail "cannot find the build folder of $QUORVANE_BIN (tried $build_dir)"
prefix="$E2E_TMP/prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 \
    || e2e_fail "cmake --install failed: $(tail -n 5 "$E2E_TMP/install.log")"
QUORVANE_PROGRAM="$prefix/bin/quorvane"
installed_entry="$prefix/share/applications/quorvane.desktop"
[[ -x "$QUORVANE_PROGRAM" && -f "$installed_entry" ]] || e2e_fail "the install put no program or no desktop entry under $prefix"

# Alt+F4 closes the focused window, as openbox does out of the box.
E2E_OPENBOX_KEYBINDS='<keybind key="A-F4"><action name="Close"/></keybind>'
e2e_start_x
export XDG_DATA_DIRS="$prefix/share"
autostart_entry="$XDG_CONFIG_HOME/autostart/quorvane.desktop"

# The question window's controls, relative to its top-left, in pixels.
yes_button=(144 96)
no_button=(256 96)
dont_ask_box=(128 128)
question_size="434 162"

question_window() { xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null | head -n 1; }
keyboard_window() { xdotool search --onlyvisible --name "$QUORVANE_TITLE_REGEX" 2>/dev/null | head -n 1; }
question_shown() { [[ -n "$(question_window)" ]]; }
question_gone() { ! question_shown; }
click_in_question() {
    local x y
    read -r x y _ <<<"$(e2e_window_geometry "$question")"
    xdotool mousemove $((x + $1)) $((y + $2)) click 1 || e2e_fail "xdotool could not click the question window"
}
answer_stored() { e2e_setting startupq qstrup; }
forget_everything() { rm -rf "$XDG_CONFIG_HOME/Quorvane" "$XDG_CONFIG_HOME/autostart"; }

# Starts the program and expects the question: centred, the right size, alone.
expect_question() {
    e2e_start_quorvane_process
    e2e_wait_until "$E2E_TIMEOUT" question_shown \
        || e2e_fail "$1: no question window titled 'Quorvane' appeared"
    question=$(question_window)
    e2e_wait_for_settled_window "$question"
    local x y width height screen_width screen_height
    read -r x y width height <<<"$(e2e_window_geometry "$question")"
    [[ "$width $height" == "$question_size" ]] || e2e_fail "$1: the question window is ${width}x$height, expected ${question_size/ /x}"
    read -r screen_width screen_height < <(xdotool getdisplaygeometry)
    local dx=$((2 * x + width - screen_width)) dy=$((2 * y + height - screen_height))
    ((dx * dx <= 4 && dy * dy <= 4)) || e2e_fail "$1: the question window is at $x,$y, not centred on the ${screen_width}x$screen_height screen"
    sleep 0.5
    [[ -z "$(keyboard_window)" ]] || e2e_fail "$1: the keyboard window shows while the question is asked"
}

# Starts the program and expects the keyboard with no question.
expect_no_question() {
    e2e_start_quorvane
    sleep 0.5
    [[ -z "$(question_window)" ]] || e2e_fail "$1: the question was asked again"
}

# After the question was answered: it is gone and the keyboard shows.
expect_keyboard_after_answer() {
    e2e_wait_until "$E2E_TIMEOUT" question_gone || e2e_fail "$1: the question window stayed"
    e2e_wait_for_quorvane_window
}

expect_stored() {
    local stored
    stored=$(answer_stored) || e2e_fail "$1: no answer stored in $(e2e_settings_file)"
    [[ "$stored" == "$2" ]] || e2e_fail "$1: stored qstrup=$stored, expected $2"
}

# --- Yes: the desktop entry goes to autostart, the answer 1 is stored.
expect_question "first start"
click_in_question "${yes_button[@]}"
expect_keyboard_after_answer "Yes"
e2e_wait_until "$E2E_TIMEOUT" test -f "$autostart_entry" || e2e_fail "Yes put no $autostart_entry"
cmp -s "$installed_entry" "$autostart_entry" || e2e_fail "the autostart entry differs from the installed one"
expect_stored "Yes" 1
e2e_stop_quorvane
expect_no_question "the start after Yes"
e2e_stop_quorvane

# --- No with the box unticked: 0 is stored, nothing autostarts, the next start asks.
forget_everything
expect_question "a start with nothing stored"
click_in_question "${no_button[@]}"
expect_keyboard_after_answer "No"
expect_stored "No" 0
[[ ! -e "$autostart_entry" ]] || e2e_fail "No put an autostart entry in place"
e2e_stop_quorvane
expect_question "the start after No"

# --- No with the box ticked: 1 is stored, still nothing autostarts, no more asking.
click_in_question "${dont_ask_box[@]}"
click_in_question "${no_button[@]}"
expect_keyboard_after_answer "No with the box ticked"
expect_stored "No with the box ticked" 1
[[ ! -e "$autostart_entry" ]] || e2e_fail "No with the box ticked put an autostart entry in place"
e2e_stop_quorvane
expect_no_question "the start after No with the box ticked"
e2e_stop_quorvane

# --- The window manager's close (Alt+F4) leaves the question up; No still works.
forget_everything
expect_question "a start before Alt+F4"
e2e_focus_window "$question"
xdotool key alt+F4 || e2e_fail "xdotool could not press Alt+F4"
sleep 1
question_shown || e2e_fail "Alt+F4 closed the question window"
e2e_quorvane_alive || e2e_fail "Alt+F4 on the question ended the program"
[[ -z "$(keyboard_window)" ]] || e2e_fail "Alt+F4 on the question showed the keyboard"
click_in_question "${no_button[@]}"
expect_keyboard_after_answer "No after Alt+F4"
expect_stored "No after Alt+F4" 0
echo PASS
