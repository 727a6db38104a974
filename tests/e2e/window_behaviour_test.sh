#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard window's own commands, seen from outside the program:
# "KeysOnly" cuts the window down to its keys (the desktop shows through
# between them) and a second click brings the full window back at its full
# height; "Always on Top" puts the window above others without moving or
# sizing it, and takes that back; "Help" opens the program's own help page
# (from the build folder: the copy beside the program).
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_require_tool quorvane_xprobe
probe="$E2E_TOOLS_DIR/quorvane_xprobe"
root_colour="#123456"

e2e_start_x
e2e_skip_startup_question
"$probe" root-colour "$root_colour" || e2e_fail "cannot paint the root window"

# A stand-in for the desktop's opener, first on the program's PATH.
opened="$E2E_TMP/opened.txt"
mkdir -p "$E2E_TMP/bin"
cat >"$E2E_TMP/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >'$opened.partial' && mv '$opened.partial' '$opened'
EOF
chmod +x "$E2E_TMP/bin/xdg-open"
PATH="$E2E_TMP/bin:$PATH" e2e_start_quorvane
window=$QUORVANE_WINDOW
menu=$QUORVANE_MENU_HEIGHT

# "top bottom" of the window manager's frame, empty while there is none.
frame_extents() { xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | awk -F' = ' 'NF == 2 { gsub(",", ""); print $2 }'; }
has_frame() {
    local top bottom
    read -r _ _ top bottom <<<"$(frame_extents)"
    ((${top:-0} + ${bottom:-0} > 0))
}
has_no_frame() { ! has_frame; }
shape_of_window() { "$probe" shape "$window" || e2e_fail "cannot read the shape of window $window"; }
shaped() { [[ "$(shape_of_window | head -n 1)" == shaped* ]]; }
unshaped_or_whole() {
    local shape width height
    shape=$(shape_of_window)
    [[ "$shape" == unshaped ]] && return 0
    read -r _ _ width height <<<"$(e2e_window_geometry "$window")"
    [[ "$shape" == $'shaped 1\n0 0 '"$width $height" ]]
}
# Screen colour at client-area pixel X,Y.
client_pixel() {
    local ox oy
    read -r ox oy <<<"$(e2e_client_origin)"
    "$probe" pixel $((ox + $1)) $((oy + $2)) || e2e_fail "cannot read the screen at client $1,$2"
}

# --- Help: the opener gets the help page beside the program.
e2e_click_control Help
e2e_wait_until "$E2E_TIMEOUT" test -s "$opened" || e2e_fail "Help started no xdg-open"
help_page="file://$(dirname "$QUORVANE_PROGRAM")/help/index.html"
[[ "$(wc -l <"$opened")" == 1 && "$(cat "$opened")" == "$help_page" ]] \
    || e2e_fail "Help handed xdg-open '$(paste -sd' ' "$opened")', expected $help_page"
grep -q '<title>Quorvane help</title>' "${help_page#file://}" || e2e_fail "no help page of ours at $help_page"

# --- KeysOnly: no frame, a shape made of the keys, the desktop between them.
shape_of_window | grep -qx unshaped || e2e_fail "the full window is shaped from the start"
e2e_click_control KeysOnly
e2e_wait_until "$E2E_TIMEOUT" shaped || e2e_fail "KeysOnly gave the window no shape"
e2e_wait_until "$E2E_TIMEOUT" has_no_frame \
    || e2e_fail "KeysOnly left the window framed: _NET_FRAME_EXTENTS $(frame_extents)"
e2e_wait_for_settled_window "$window"
shape_of_window >"$E2E_TMP/shape.txt"
count=$(head -n 1 "$E2E_TMP/shape.txt" | cut -d' ' -f2)
((count >= 20)) || e2e_fail "the keys-only shape has $count rectangles; every key row should give many"
over_menu=$(tail -n +2 "$E2E_TMP/shape.txt" | awk -v menu="$menu" '$2 < menu')
[[ -z "$over_menu" ]] || e2e_fail "keys-only shape rectangles reach into the menu bar ($menu px): $over_menu"

# Which of the given points ("label x y", client pixels) the shape leaves out.
outside_shape() {
    awk -v menu="$menu" 'BEGIN { n = 0 } NR == FNR { if (FNR > 1) { x[n] = $1; y[n] = $2; w[n] = $3; h[n] = $4; n++ } next }
        { px = $2; py = $3 + menu; inside = 0
          for (i = 0; i < n; i++) if (px >= x[i] && px < x[i] + w[i] && py >= y[i] && py < y[i] + h[i]) inside = 1
          if (!inside) print $1 }' "$E2E_TMP/shape.txt" -
}
points=$(for index in "${!QUORVANE_KEYS[@]}"; do echo "key$index $(e2e_key_centre "$index")"; done
         echo "KeysOnly $(e2e_control_centre KeysOnly)"; echo "AlwaysOnTop $(e2e_control_centre AlwaysOnTop)")
missing=$(outside_shape <<<"$points" | paste -sd' ')
[[ -z "$missing" ]] || e2e_fail "the keys-only shape leaves out the middle of: $missing"
covered=$(outside_shape <<<"CommandsPanel $(e2e_control_centre CommandsPanel)")
[[ -n "$covered" ]] || e2e_fail "the keys-only shape still covers the hidden info panel"

# Between A and S, and where the menu bar was, the desktop shows; on A it does not.
for point in "between-A-and-S 92 116" "menu-bar 30 $((-menu / 2))"; do
    read -r what x y <<<"$point"
    colour=$(client_pixel "$x" "$y")
    [[ "$colour" == "$root_colour" ]] || e2e_fail "keys-only: the screen $what (client $x,$y) is $colour, not the desktop's $root_colour"
done
colour=$(client_pixel 76 116)
[[ "$colour" != "$root_colour" ]] || e2e_fail "keys-only: key A shows the desktop colour; the pixel checks look at the wrong place"

# --- KeysOnly again: the full window, framed, 4845 twips (323 px) high outside.
e2e_click_control KeysOnly
e2e_wait_until "$E2E_TIMEOUT" unshaped_or_whole || e2e_fail "the second KeysOnly click left the shape: $(shape_of_window | head -n 3)"
e2e_wait_until "$E2E_TIMEOUT" has_frame || e2e_fail "the second KeysOnly click did not bring the frame back"
e2e_wait_for_settled_window "$window"
read -r _ _ _ height <<<"$(e2e_window_geometry "$window")"
read -r _ _ top bottom <<<"$(frame_extents)"
outer=$((height + top + bottom))
((outer >= 322 && outer <= 324)) || e2e_fail "the full window is $outer px high with its frame ($height + $top + $bottom), expected 323"
colour=$(client_pixel 92 116)
[[ "$colour" != "$root_colour" ]] || e2e_fail "the full window still shows the desktop between A and S"

# --- Always on Top: only the stacking changes.
above() { xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_ABOVE'; }
not_above() { ! above; }
for step in "set above" "clear not_above"; do
    read -r what condition <<<"$step"
    before=$(e2e_window_geometry "$window")
    e2e_click_control AlwaysOnTop
    e2e_wait_until "$E2E_TIMEOUT" "$condition" \
        || e2e_fail "clicking Always on Top did not $what _NET_WM_STATE_ABOVE: $(xprop -id "$window" _NET_WM_STATE)"
    sleep 0.3
    after=$(e2e_window_geometry "$window")
    [[ "$after" == "$before" ]] || e2e_fail "Always on Top ($what) moved or sized the window: '$before' became '$after'"
done
e2e_quorvane_alive || e2e_fail "the program died"
echo PASS
