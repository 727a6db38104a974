# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the tests that drive the real keyboard program; source it
# instead of lib.sh (it sources lib.sh itself).
#
# Everything on the keyboard window is placed in twips, relative to its
# client area (the part below the menu bar); at 96 dpi a pixel is 15 twips.
# The helpers turn those places into screen points from where the window
# really is at the moment of each click.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

QUORVANE_TWIPS_PER_PIXEL=15
QUORVANE_CLIENT_HEIGHT=277          # pixels, below the menu bar
QUORVANE_ZOOM=${QUORVANE_ZOOM:-100}  # percent, as the "Zoom" option stores it
# Pixels between the menu bar and the keys' area: the word suggestion strip
# (420 twips) when a test turns it on before starting the program, else 0.
QUORVANE_ABOVE_KEYS=${QUORVANE_ABOVE_KEYS:-0}
# Pixels between the window's left edge and the keys' area: 0 but when
# docked keys sit in the middle of a band wider than they are.
QUORVANE_KEYS_LEFT=${QUORVANE_KEYS_LEFT:-0}
QUORVANE_TITLE_REGEX='^Quorvane 2\.1 - '
QUORVANE_PROGRAM=${QUORVANE_PROGRAM:-${QUORVANE_BIN:-}}  # what e2e_start_quorvane runs
QUORVANE_PID=""
QUORVANE_WINDOW=""
QUORVANE_MENU_HEIGHT=""

# Every key as built: index, then left top width height in twips.
declare -A QUORVANE_KEYS=()
while read -r index left top width height; do
    QUORVANE_KEYS[$index]="$left $top $width $height"
done <<'KEYS'
0 960 1560 375 375
1 3000 2040 375 375
2 2040 2040 375 375
3 1920 1560 375 375
4 1800 1080 375 375
5 2400 1560 375 375
7 3360 1560 375 375
8 4200 1080 375 375
9 3840 1560 375 375
10 4320 1560 375 375
11 4800 1560 375 375
12 3960 2040 375 375
13 3480 2040 375 375
14 4680 1080 375 375
15 5160 1080 375 375
16 840 1080 375 375
17 2280 1080 375 375
18 1440 1560 375 375
19 2760 1080 375 375
20 3720 1080 375 375
21 2520 2040 375 375
22 1320 1080 375 375
23 1560 2040 375 375
24 3240 1080 375 375
25 1080 2040 375 375
27 720 600 375 375
28 1200 600 375 375
29 1680 600 375 375
30 2160 600 375 375
31 2640 600 375 375
32 3120 600 375 375
33 3600 600 375 375
34 4080 600 375 375
35 4560 600 375 375
37 5040 600 375 375
38 5520 600 375 375
39 6000 600 375 375
40 6480 600 615 375
41 240 600 375 375
42 240 1080 495 375
43 240 1560 615 375
44 360 2040 615 375
45 5520 2520 615 375
47 1440 2520 615 375
48 2160 2520 2535 375
49 4800 2520 615 375
50 720 2520 615 375
51 5880 2040 615 375
52 5400 2040 375 375
53 4920 2040 375 375
54 4440 2040 375 375
57 5280 1560 1095 375
70 7800 2160 375 375
71 7320 1920 375 375
72 8280 1920 375 375
73 7800 1680 375 375
74 7320 1200 375 375
75 7800 1200 375 375
77 8280 1200 375 375
78 7320 720 375 375
79 7800 720 375 375
80 8280 720 375 375
81 5640 1080 375 375
82 6120 1080 375 375
85 6600 1080 375 375
87 120 120 495 375
88 720 120 375 375
89 1200 120 375 375
90 1680 120 375 375
91 2160 120 375 375
95 2640 120 375 375
97 3120 120 375 375
99 3600 120 375 375
100 4080 120 375 375
101 4560 120 375 375
102 5040 120 375 375
103 5520 120 375 375
104 6000 120 375 375
107 7320 120 375 375
108 7800 120 375 375
109 8280 120 375 375
110 6480 120 735 375
112 2880 1559 375 375
KEYS

# Named keys, for tests that read better with names than indexes.
declare -A QUORVANE_KEY_INDEX=(
    [A]=0 [C]=2 [F]=5 [H]=7 [S]=18 [T]=19 [7]=33 [BS]=40 [Tab]=42 [CL]=43 [SHT]=44 [ALT]=47 [CTR]=50
    [Enter]=57 [Down]=70 [Left]=71 [Right]=72 [Up]=73 [Esc]=87 [F5]=95
)

# The other controls as built, in client-area twips (panel place + place in the panel).
declare -A QUORVANE_CONTROLS=(
    [KeysOnly]="6720 1560 495 855"
    [AlwaysOnTop]="6240 2520 975 495"
    [CommandsPanel]="960 3000 3495 1095"
    [Information]="1080 3240 1575 255"
    [Help]="2760 3240 1575 255"
    [Minimize]="1080 3600 1575 375"
    [Exit]="2760 3600 1575 375"
    [HeightBox]="4680 3480 615 285"
    [KeySelector]="6120 3480 975 315"
    [SetDefaults]="7440 2760 1095 255"
    [Locked]="7440 3120 975 255"
    [Moveable]="7440 3360 1095 255"
    [SaveKeys]="7440 3720 1095 255"
)

e2e_settings_file() { echo "$XDG_CONFIG_HOME/Quorvane/Quorvane.ini"; }

# Stores the answer to the run-at-log-on question, so the keyboard shows at once.
e2e_skip_startup_question() {
    mkdir -p "$XDG_CONFIG_HOME/Quorvane"
    printf '[quorvane/startupq]\nqstrup=1\n' >"$(e2e_settings_file)"
}

# e2e_setting SECTION NAME: prints the stored value (names as the file holds
# them, lower case); fails (returns 1) when it is not there.
e2e_setting() {
    awk -v section="[quorvane/$1]" -v name="$2" '
        /^\[/ { inside = ($0 == section); next }
        inside && index($0, name "=") == 1 { print substr($0, length(name) + 2); found = 1; exit }
        END { exit !found }' "$(e2e_settings_file)" 2>/dev/null
}

e2e_quorvane_alive() { [[ -n "$QUORVANE_PID" ]] && kill -0 "$QUORVANE_PID" 2>/dev/null; }

e2e_quorvane_gone() { ! kill -0 "$QUORVANE_PID" 2>/dev/null; }

e2e_window_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# "X Y WIDTH HEIGHT" of a window, its top-left on the screen (outside any
# frame the window manager adds).
e2e_window_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { if (x == "" || h == "") exit 1; print x, y, w, h }'
}

e2e_geometry_settled() {
    local now
    now=$(e2e_window_geometry "$1") || return 1
    [[ "$now" == "${E2E_LAST_GEOMETRY:-}" ]] && return 0
    E2E_LAST_GEOMETRY=$now
    sleep 0.2
    return 1
}

# e2e_wait_for_settled_window ID: waits until the window manager has stopped
# moving and sizing it (two equal readings 0.2 s apart).
e2e_wait_for_settled_window() {
    E2E_LAST_GEOMETRY=""
    e2e_wait_until "$E2E_TIMEOUT" e2e_geometry_settled "$1" \
        || e2e_fail "window $1 did not settle: last geometry '$(e2e_window_geometry "$1")'"
}

# e2e_start_quorvane: starts the keyboard (QUORVANE_PROGRAM, the built
# program unless a test installs its own) and waits for its window. Sets
# QUORVANE_PID, QUORVANE_WINDOW and QUORVANE_MENU_HEIGHT (the window's height
# above the client area).
e2e_start_quorvane() {
    e2e_start_quorvane_process
    e2e_wait_for_quorvane_window
}

# Starts the program only; for tests that expect another window first.
e2e_start_quorvane_process() {
    [[ -x "$QUORVANE_PROGRAM" ]] || e2e_fail "the program '$QUORVANE_PROGRAM' is not there"
    "$QUORVANE_PROGRAM" >>"$E2E_TMP/quorvane.out" 2>&1 &
    QUORVANE_PID=$!
    e2e_track "$QUORVANE_PID"
}

e2e_wait_for_quorvane_window() {
    QUORVANE_WINDOW=$(e2e_wait_for_window "$QUORVANE_TITLE_REGEX")
    e2e_wait_for_settled_window "$QUORVANE_WINDOW"
    local x y width height screen_width screen_height
    read -r x y width height <<<"$(e2e_window_geometry "$QUORVANE_WINDOW")"
    QUORVANE_MENU_HEIGHT=$((height - $(e2e_px 4155) - QUORVANE_ABOVE_KEYS))  # the client area is 4155 twips high
    ((QUORVANE_MENU_HEIGHT > 0 && QUORVANE_MENU_HEIGHT < 60)) \
        || e2e_fail "the keyboard window is $height px high; a menu bar of $QUORVANE_MENU_HEIGHT px makes no sense"
    # Clicks computed from the layout only land on a window wholly on screen.
    read -r screen_width screen_height < <(xdotool getdisplaygeometry)
    ((x >= 0 && y >= 0 && x + width <= screen_width && y + height <= screen_height)) \
        || e2e_fail "the window manager put the keyboard partly off screen: ${width}x$height at $x,$y"
}

# Ends the program with SIGTERM (which it does not catch, so nothing is saved
# on the way out) and waits until it is gone.
e2e_stop_quorvane() {
    kill "$QUORVANE_PID" 2>/dev/null
    e2e_wait_until "$E2E_TIMEOUT" e2e_quorvane_gone || e2e_fail "the program did not stop"
    wait "$QUORVANE_PID" 2>/dev/null
    QUORVANE_PID=""
    QUORVANE_WINDOW=""
}

# Whole twips to the nearest whole pixel at the zoom, as the program rounds
# (halves go up here, to the even pixel there: a click lands a pixel apart at most).
e2e_px() {
    echo $(((2 * $1 * QUORVANE_ZOOM + 100 * QUORVANE_TWIPS_PER_PIXEL) / (200 * QUORVANE_TWIPS_PER_PIXEL)))
}

# Screen position of the client area's top-left.
e2e_client_origin() {
    local x y
    read -r x y _ <<<"$(e2e_window_geometry "$QUORVANE_WINDOW")"
    [[ -n "$y" ]] || e2e_fail "cannot find where the keyboard window $QUORVANE_WINDOW is"
    echo "$((x + QUORVANE_KEYS_LEFT)) $((y + QUORVANE_MENU_HEIGHT + QUORVANE_ABOVE_KEYS))"
}

# e2e_click_client X Y: clicks at client-area pixels X,Y.
e2e_click_client() {
    local ox oy
    read -r ox oy <<<"$(e2e_client_origin)"
    # One connection: the server moves the pointer before it presses the button.
    xdotool mousemove $((ox + $1)) $((oy + $2)) click 1 || e2e_fail "xdotool could not click at client $1,$2"
}

# Word suggestions: a strip of buttons above the keys, 420 twips high, each
# button 1752 twips wide. e2e_with_suggestion_strip (after sourcing, before
# starting the program) moves the keys' area below it.
E2E_STRIP_TWIPS=420
E2E_STRIP_SLOT_TWIPS=1752
e2e_with_suggestion_strip() { QUORVANE_ABOVE_KEYS=$(e2e_px "$E2E_STRIP_TWIPS"); }

# e2e_click_suggestion SLOT: clicks the middle of a strip button (1 is the left one).
e2e_click_suggestion() {
    local x y
    x=$(e2e_px $(((2 * $1 - 1) * E2E_STRIP_SLOT_TWIPS / 2)))
    y=$(($(e2e_px $((E2E_STRIP_TWIPS / 2))) - QUORVANE_ABOVE_KEYS))
    e2e_click_client "$x" "$y"
}

# e2e_twips_rect_centre LEFT TOP WIDTH HEIGHT: client pixels of its middle.
e2e_twips_rect_centre() {
    echo "$(($(e2e_px "$1") + $(e2e_px "$3") / 2)) $(($(e2e_px "$2") + $(e2e_px "$4") / 2))"
}

e2e_key_centre() {
    [[ -n "${QUORVANE_KEYS[$1]:-}" ]] || e2e_fail "no key has index $1"
    # shellcheck disable=SC2086
    e2e_twips_rect_centre ${QUORVANE_KEYS[$1]}
}

e2e_control_centre() {
    [[ -n "${QUORVANE_CONTROLS[$1]:-}" ]] || e2e_fail "no control is called $1"
    # shellcheck disable=SC2086
    e2e_twips_rect_centre ${QUORVANE_CONTROLS[$1]}
}

# e2e_click_key INDEX_OR_NAME: clicks the middle of a key where it was built.
e2e_click_key() {
    local index=${QUORVANE_KEY_INDEX[$1]:-$1}
    # shellcheck disable=SC2046
    e2e_click_client $(e2e_key_centre "$index")
}

# e2e_click_keys_keeping_focus WINDOW KEY...: clicks each key (index or
# name), checking after each that WINDOW still has the focus.
e2e_click_keys_keeping_focus() {
    local window=$1 key
    shift
    for key in "$@"; do
        e2e_click_key "$key"
        sleep 0.05
        e2e_expect_focus_on "$window" "after clicking key $key"
    done
}

# e2e_click_control NAME: clicks the middle of a named control where it was built.
e2e_click_control() {
    # shellcheck disable=SC2046
    e2e_click_client $(e2e_control_centre "$1")
}

# e2e_open_preferences: Options → Preferences… from the menu bar (File opens
# with a click, Right moves to Options, "p" is the item's mnemonic); waits
# until the Preferences window has the focus and sets PREFERENCES_WINDOW.
e2e_open_preferences() {
    local x y
    # The menu bar's own corner: docked, the keys sit further in than it.
    read -r x y _ <<<"$(e2e_window_geometry "$QUORVANE_WINDOW")"
    xdotool mousemove $((x + 12)) $((y + QUORVANE_MENU_HEIGHT / 2)) click 1
    sleep 0.3
    xdotool key Right
    sleep 0.2
    xdotool key p
    preferences_focused() {
        PREFERENCES_WINDOW=$(xdotool search --onlyvisible --name '^Preferences$' 2>/dev/null | head -n 1)
        [[ -n "$PREFERENCES_WINDOW" ]] && e2e_window_has_focus "$PREFERENCES_WINDOW"
    }
    e2e_wait_until "$E2E_TIMEOUT" preferences_focused \
        || e2e_fail "Options → Preferences… did not open a focused Preferences window (focus on $(e2e_focused_window))"
}

# e2e_active_window: the window manager's active window, as a decimal id.
e2e_active_window() {
    local id
    id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '/window id/ { print $NF }')
    [[ -n "$id" ]] && echo $((id))
}

# e2e_expect_focus_on ID WHAT: the window has the X input focus and is the
# active window; WHAT says after which step, for the failure message.
e2e_expect_focus_on() {
    e2e_window_has_focus "$1" || e2e_fail "$2: the input focus is on $(e2e_focused_window), not on $1"
    local active
    active=$(e2e_active_window)
    [[ "$active" == "$1" ]] || e2e_fail "$2: the active window is ${active:-none}, not $1"
}

# e2e_drag_client FROM_X FROM_Y TO_X TO_Y: presses the left button at one
# client-area point, moves to the other and lets go there.
e2e_drag_client() {
    local ox oy
    read -r ox oy <<<"$(e2e_client_origin)"
    xdotool mousemove $((ox + $1)) $((oy + $2)) mousedown 1 sleep 0.1 \
        mousemove $((ox + $3)) $((oy + $4)) sleep 0.1 mouseup 1 \
        || e2e_fail "xdotool could not drag from client $1,$2 to $3,$4"
}

# A key no click on the keyboard sends, closing each step in the key log.
E2E_LOG_MARKER=KP_Enter
E2E_LOG_MARKERS=0

e2e_log_lines() { wc -l <"$E2E_KEYLOG_FILE"; }

# e2e_settle_log: sends the marker to the focused window and waits for it, so
# whatever was clicked before it has arrived.
e2e_settle_log() {
    xdotool key "$E2E_LOG_MARKER" || e2e_fail "xdotool could not send the marker key"
    E2E_LOG_MARKERS=$((E2E_LOG_MARKERS + 1))
    e2e_wait_for_line "$E2E_KEYLOG_FILE" "^release $E2E_LOG_MARKER\$" "$E2E_LOG_MARKERS"
}

# e2e_presses_since LINE: the presses logged after line LINE of the key log
# up to the next marker, "keysym state=<hex> text=<text>" a line; presses of
# Shift, Control and Alt themselves left out.
e2e_presses_since() {
    tail -n "+$(($1 + 1))" "$E2E_KEYLOG_FILE" | sed "/^press $E2E_LOG_MARKER /q" | grep '^press ' \
        | grep -vE "^press ($E2E_LOG_MARKER|(Shift|Control|Alt|Meta)_[LR]) " | cut -d' ' -f2-
}

# e2e_typed_since LINE: the keysyms of those presses, space separated.
e2e_typed_since() { e2e_presses_since "$1" | cut -d' ' -f1 | paste -sd' '; }

# e2e_expect_typed WHAT EXPECTED COMMAND...: runs COMMAND (clicks), settles the
# log and checks the keysyms that arrived.
e2e_expect_typed() {
    local what=$1 expected=$2 start got
    shift 2
    start=$(e2e_log_lines)
    "$@"
    e2e_settle_log
    got=$(e2e_typed_since "$start")
    [[ "$got" == "$expected" ]] || e2e_fail "$what: the key logger got '${got}', expected '${expected}'"
}

# e2e_start_typing_session: an X server with its window manager, the key
# logger holding the focus, and the keyboard shown without the start-up
# question. Sets E2E_KEYLOG_FILE and E2E_KEYLOG_WINDOW.
e2e_start_typing_session() {
    e2e_start_x
    e2e_skip_startup_question
    E2E_KEYLOG_FILE="$E2E_TMP/keylog.txt"
    e2e_start_keylog "$E2E_KEYLOG_FILE"
    e2e_start_quorvane
    e2e_expect_focus_on "$E2E_KEYLOG_WINDOW" "showing the keyboard"
}

# e2e_expect_no_key_left_down LOG [KEYSYM...]: nothing is held down on the X
# server and every press in the key logger's LOG has its release; each KEYSYM
# named is one release expected without its press (a press the server kept).
e2e_expect_no_key_left_down() {
    local log=$1 held unpaired
    shift
    held=$("$E2E_TOOLS_DIR/quorvane_xprobe" held-keys) || e2e_fail "cannot read the server's keymap"
    [[ -z "$held" ]] || e2e_fail "keys still held down on the X server: $(paste -sd, <<<"$held")"
    unpaired=$(awk -v alone="$*" '
        BEGIN { n = split(alone, keys, " "); for (i = 1; i <= n; i++) open[keys[i]]++ }
        $1 == "press" { open[$2]++ }
        $1 == "release" { open[$2]-- }
        END { for (k in open) if (open[k] != 0) print k, open[k] }' "$log")
    [[ -z "$unpaired" ]] || e2e_fail "presses without their release (keysym, count): $(paste -sd, <<<"$unpaired")"
}
