#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A damaged word model next to the program (2-grams counted more often than
# their first words, on which presage ends the whole process at its first
# prediction) does not end the keyboard: it says so in its log, the strip
# offers presage's own words, and a pick types one into a real terminal.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

[[ -r /usr/share/presage/database_en.db ]] || e2e_fail "presage's English data is not installed (libpresage-data)"
command -v sqlite3 >/dev/null || e2e_fail "sqlite3 is not installed"

# The program finds its module and its word model beside itself.
built=$(dirname "$QUORVANE_PROGRAM")
program_dir="$E2E_TMP/program"
mkdir -p "$program_dir"
cp "$QUORVANE_PROGRAM" "$program_dir/quorvane"
cp "$built/libquorvane_presage.so" "$program_dir/"
sqlite3 "$program_dir/quorvane_words_en.db" <<'SQL'
CREATE TABLE _1_gram (word TEXT, count INTEGER, UNIQUE(word));
CREATE TABLE _2_gram (word_1 TEXT, word TEXT, count INTEGER, UNIQUE(word_1, word));
CREATE TABLE _3_gram (word_2 TEXT, word_1 TEXT, word TEXT, count INTEGER, UNIQUE(word_2, word_1, word));
INSERT INTO _1_gram VALUES ('the', 2), ('thimble', 1);
INSERT INTO _2_gram VALUES ('the', 'thimble', 50), ('', 'thimble', 50);
SQL
before=$(sha256sum "$program_dir/quorvane_words_en.db")
QUORVANE_PROGRAM="$program_dir/quorvane"

e2e_with_suggestion_strip

e2e_start_x
e2e_skip_startup_question
printf '[quorvane/options]\nwordsuggestions=1\n' >>"$(e2e_settings_file)"
export XDG_DATA_HOME="$E2E_TMP/data"

typed="$E2E_TMP/typed.txt"
e2e_start_terminal "$typed" 40x5+700+0
terminal=$E2E_TERMINAL_WINDOW
e2e_focus_window "$terminal"

e2e_start_quorvane
for key in T H; do
    e2e_click_key "$key"
    sleep 0.05
done
sleep 0.5  # the strip shows new suggestions within 100 ms; leave room on a busy machine
e2e_click_suggestion 1

terminal_text() { cat "$typed"; }
terminal_has_word() { [[ "$(terminal_text)" =~ ^th[a-z]+\ $ ]]; }
e2e_wait_until "$E2E_TIMEOUT" terminal_has_word \
    || e2e_fail "the terminal's program read '$(terminal_text)', expected a word starting 'th' and a space"
[[ "$(terminal_text)" != "thimble " ]] || e2e_fail "the damaged model was used"
e2e_quorvane_alive || e2e_fail "the program died"
grep -q "quorvane_words_en.db failed its check: a 2-gram is counted more often than its first word" \
    "$E2E_TMP/quorvane.out" || e2e_fail "no log line about the damaged model: $(cat "$E2E_TMP/quorvane.out")"
[[ "$(sha256sum "$program_dir/quorvane_words_en.db")" == "$before" ]] || e2e_fail "the damaged model was changed"

echo "PASS: with a damaged model the keyboard logged it, kept running and typed '$(terminal_text)' from presage's data"
