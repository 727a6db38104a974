#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package installed as a user installs it: apt-get installs the
# freshly built .deb (so its Depends must resolve), and the installed
# "quorvane" found on the PATH starts on Xvfb with openbox, types "a" into
# xterm, offers word suggestions from its installed module, shows its man
# page and opens its installed help page. The package is purged at the end,
# also when a check fails. A machine that already has a quorvane package (or
# another quorvane on the PATH) is left alone: the test says so and skips.
# Usage: install_test.sh BUILD_DIR   (root, or password-less sudo)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/program.sh"
build=${1:?usage: install_test.sh BUILD_DIR}
skip() { echo "SKIP: $*"; exit 77; }

as_root() {
    if [[ $(id -u) == 0 ]]; then "$@"; else sudo -n "$@"; fi
}
as_root true 2>/dev/null || e2e_fail "installing a package needs root or password-less sudo"

status=$(dpkg-query -W -f='${db:Status-Status}' quorvane 2>/dev/null)
[[ -z $status || $status == not-installed ]] \
    || skip "a quorvane package is already on this machine (dpkg status '$status'); left as it was, nothing installed"
other=$(command -v quorvane) && skip "another quorvane is on the PATH ($other); left as it was, nothing installed"

# The package, built now from this build folder.
out="$E2E_TMP/package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$E2E_TMP/cpack.log" 2>&1 \
    || e2e_fail "cpack failed: $(tail -n 20 "$E2E_TMP/cpack.log")"
deb=$(find "$out" -maxdepth 1 -name 'quorvane_*.deb' | head -n 1)
[[ -n $deb ]] || e2e_fail "cpack made no quorvane_*.deb: $(ls "$out")"
# apt reads local packages as its own unprivileged user.
chmod 755 "$E2E_TMP" "$out" && chmod 644 "$deb"

installed=0
installed_status() { dpkg-query -W -f='${db:Status-Status}' quorvane 2>/dev/null; }
purge() {
    ((installed)) || return 0
    local log left
    left=$(installed_status)
    [[ -z $left || $left == not-installed ]] && return 0  # the install itself failed
    log=$(as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=120 quorvane 2>&1) \
        || { echo "FAIL: apt-get purge quorvane failed: $(tail -n 5 <<<"$log")" >&2; return 1; }
    left=$(installed_status)
    [[ -z $left || $left == not-installed ]] || { echo "FAIL: quorvane is still '$left' after the purge" >&2; return 1; }
    echo "purged quorvane"
}
# The processes go first (they run the installed program), then the package;
# a purge that fails fails the test.
trap 'code=$?; e2e_cleanup; purge || code=1; exit $code' EXIT

installed=1
# Images that leave out documentation (path-exclude in dpkg.cfg.d) would drop
# the help and man pages this test looks for: this package's are kept.
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=120 \
    -o 'DPkg::Options::=--path-include=/usr/share/doc/quorvane/*' \
    -o DPkg::Options::=--path-include=/usr/share/man/man1/quorvane.1.gz \
    "$deb" >"$E2E_TMP/install.log" 2>&1 \
    || e2e_fail "apt-get install $(basename "$deb") failed: $(tail -n 20 "$E2E_TMP/install.log")"
echo "installed $(dpkg-query -W -f='${Package} ${Version}' quorvane)"

program=$(command -v quorvane) || e2e_fail "no quorvane on the PATH after installing: $PATH"
[[ $(dpkg -S "$program" 2>/dev/null) == "quorvane: $program" ]] || e2e_fail "$program is not the package's"
version=$(dpkg-query -W -f='${Version}' quorvane)
[[ "$(env -u DISPLAY -u WAYLAND_DISPLAY quorvane --version 2>&1 | head -n 1)" == "Quorvane $version" ]] \
    || e2e_fail "quorvane --version does not say $version: $(env -u DISPLAY quorvane --version 2>&1)"
MANWIDTH=80 man quorvane 2>&1 | grep -q 'on-screen keyboard for the X11 and Wayland desktop' \
    || e2e_fail "man quorvane does not show the page: $(man quorvane 2>&1 | head -n 3)"
module=$(dpkg -L quorvane | grep '/quorvane/libquorvane_presage\.so$') || e2e_fail "the package installed no presage module"
[[ -r /usr/share/presage/database_en.db ]] || e2e_fail "presage's English data (libpresage-data, recommended) is not installed"

# --- On Xvfb with openbox: the installed program, word suggestions on.
STRIP_TWIPS=420
SLOT_TWIPS=1752
QUORVANE_ABOVE_KEYS=$(e2e_px "$STRIP_TWIPS")
QUORVANE_PROGRAM=$program

e2e_start_x
e2e_skip_startup_question
printf '[quorvane/options]\nwordsuggestions=1\n' >>"$(e2e_settings_file)"
typed="$E2E_TMP/typed.txt"
e2e_start_terminal "$typed" 40x5+700+0
terminal=$E2E_TERMINAL_WINDOW
e2e_focus_window "$terminal"

# Help goes to the desktop's opener: a stand-in first on the PATH records it.
opened="$E2E_TMP/opened.txt"
mkdir -p "$E2E_TMP/bin"
cat >"$E2E_TMP/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >'$opened.partial' && mv '$opened.partial' '$opened'
EOF
chmod +x "$E2E_TMP/bin/xdg-open"
# The window's height check in e2e_start_quorvane proves the strip is there.
PATH="$E2E_TMP/bin:$PATH" e2e_start_quorvane
e2e_expect_focus_on "$terminal" "showing the keyboard"

e2e_click_key A
e2e_expect_terminal_text a "the A key"

# T, H and the first suggestion type a whole word and a space.
for key in T H; do
    e2e_click_key "$key"
    sleep 0.05
done
sleep 0.5  # the strip shows new suggestions within 100 ms; leave room on a busy machine
e2e_click_client "$(e2e_px $((SLOT_TWIPS / 2)))" $(($(e2e_px $((STRIP_TWIPS / 2))) - QUORVANE_ABOVE_KEYS))
word_typed() { [[ "$(cat "$typed")" =~ ^a\.th[a-z]+\ $ ]]; }
e2e_wait_until "$E2E_TIMEOUT" word_typed \
    || e2e_fail "after T, H and the first suggestion the terminal holds '$(cat "$typed")', expected 'a.' and a word starting 'th' and a space"
grep -qF "$module" "/proc/$QUORVANE_PID/maps" || e2e_fail "the program did not load the installed module $module"

e2e_click_control Help
e2e_wait_until "$E2E_TIMEOUT" test -s "$opened" || e2e_fail "Help started no xdg-open"
page=$(cat "$opened")
[[ $page == file://* && "$(realpath -e "${page#file://}" 2>/dev/null)" == /usr/share/doc/quorvane/index.html ]] \
    || e2e_fail "Help opened '$page', not the installed /usr/share/doc/quorvane/index.html"
e2e_quorvane_alive || e2e_fail "the program died"

echo "PASS: the installed $program typed '$(cat "$typed")' with suggestions from $module and opened $page"
