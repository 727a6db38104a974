#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two font faces for the whole program: once the keyboard is shown and drawn,
# the only font files it has loaded are Liberation Sans (the window, its
# menus and dialogs) and DejaVu Serif (the small legends of the keys, as they
# were designed), and opening the Options menu and the Preferences window
# loads no other. A widget asking for a face of its own (or for the desktop's
# font before it takes the window's) would add a font file and its glyphs to
# every start.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

[[ -r /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf ]] \
    || e2e_fail "Liberation Sans is not installed (fonts-liberation2)"

e2e_start_x
e2e_skip_startup_question
e2e_start_quorvane
sleep 1  # the first paints: the keys' legends load their glyphs

# FreeType maps each font file it opens.
font_files() {
    grep -oE '[^/ ]+\.(ttf|otf|pfb|pcf(\.gz)?)$' "/proc/$QUORVANE_PID/maps" | sort -u | paste -sd' '
}
expected="DejaVuSerif.ttf LiberationSans-Regular.ttf"
[[ "$(font_files)" == "$expected" ]] || e2e_fail "after start the program has loaded '$(font_files)', expected $expected"

e2e_open_preferences
sleep 1
[[ "$(font_files)" == "$expected" ]] \
    || e2e_fail "with the menu and Preferences opened the program has loaded '$(font_files)', expected $expected"
e2e_quorvane_alive || e2e_fail "the program died"

echo "PASS: two font files ($expected) for the keys, the menus and the Preferences window"
