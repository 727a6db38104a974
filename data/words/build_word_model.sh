#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the English word model for the suggestion strip:
#   data/words/build_word_model.sh OUTPUT.db
# presage's own English n-grams (libpresage-data), plus the word counts
# (1-grams) of five Jane Austen novels (r-cran-janeaustenr, public domain;
# Persuasion is left out so the benchmark can measure on it), plus every lower-case word of
# SCOWL's "large" American list (wamerican-large), kept beside it as
# OUTPUT.db.words, so that longer words can be completed.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTPUT.db" >&2; exit 2; }
output="$1"
presage_data=/usr/share/presage/database_en.db
word_list=/usr/share/dict/american-english-large
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

Rscript --vanilla -e 'library(janeaustenr)
for (name in c("sensesensibility", "prideprejudice", "mansfieldpark", "emma", "northangerabbey"))
  writeLines(get(name), file.path(commandArgs(TRUE)[1], paste0(name, ".txt")))' "$work" >/dev/null

# Only the novels' word counts: their 2- and 3-grams carry two-hundred-year-old
# phrasing that cost modern prose about 5 points of savings when merged in,
# while the counts alone still help (bench/results/2026-12-16-suggestions-final.md).
text2ngram -n 1 -l -f sqlite -a -o "$work/novels.db" "$work"/*.txt >/dev/null

grep -E "^[a-z]+$" "$word_list" > "$work/words.txt"
# Tables as presage makes them, but with case-blind words: presage looks words
# up with LIKE 'prefix%', which SQLite answers from the index only then.
sqlite3 "$work/model.db" <<SQL
CREATE TABLE _1_gram (word TEXT COLLATE NOCASE, count INTEGER, UNIQUE(word));
CREATE TABLE _2_gram (word_1 TEXT COLLATE NOCASE, word TEXT COLLATE NOCASE, count INTEGER, UNIQUE(word_1, word));
CREATE TABLE _3_gram (word_2 TEXT COLLATE NOCASE, word_1 TEXT COLLATE NOCASE, word TEXT COLLATE NOCASE, count INTEGER,
                      UNIQUE(word_2, word_1, word));
ATTACH '$presage_data' AS presage;
INSERT INTO _1_gram SELECT word, count FROM presage._1_gram;
INSERT INTO _2_gram SELECT word_1, word, count FROM presage._2_gram;
INSERT INTO _3_gram SELECT word_2, word_1, word, count FROM presage._3_gram;
DETACH presage;
ATTACH '$work/novels.db' AS novels;
INSERT INTO _1_gram(word, count) SELECT word, count FROM novels._1_gram WHERE true
  ON CONFLICT(word) DO UPDATE SET count = count + excluded.count;
DETACH novels;
-- Presage asks for the most frequent words at every word start ("LIKE '%'
-- ORDER BY count DESC"): with this index SQLite reads the first rows of it
-- instead of sorting the whole table, which the novels' words made twice as
-- long as presage's own; its SUM(count) on every prediction reads the
-- narrow index too (bench/results/2026-12-16-prediction-time.md).
CREATE INDEX _1_gram_by_count ON _1_gram(count);
VACUUM;
SQL
mv "$work/model.db" "$output"
# Beside the model, not in it: presage would read the whole list for every
# short prefix. The program offers these words once two letters are typed.
mv "$work/words.txt" "$output.words"
