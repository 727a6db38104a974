#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the English word model for the suggestion strip:
#   data/words/build_word_model.sh OUTPUT.db
# presage's own English n-grams (libpresage-data), plus the word counts
# (1-grams) of five Jane Austen novels (r-cran-janeaustenr, public domain;
# Persuasion is left out so the benchmark can measure on it), plus every lower-case word of
# SCOWL's "large" American list (wamerican-large), kept beside it as
# OUTPUT.db.words, so that longer words can be completed.
# Contractions and possessives ("don't", "John's") are words of the model,
# spelt with U+2019 for the apostrophe, which presage's tokenizer keeps in a
# word (it splits at the ASCII one): presage's data has them split ("don" "t"),
# so its n-grams are joined again where SCOWL's list knows the joined word,
# and the novels are counted with their apostrophes inside words kept.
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
# An apostrophe between two letters or digits is inside a word (twice, as
# one letter may stand between two: "rock'n'roll").
for novel in "$work"/*.txt; do
  sed -E -e "s/([[:alnum:]])'([[:alnum:]])/\1’\2/g" -e "s/([[:alnum:]])'([[:alnum:]])/\1’\2/g" "$novel" > "$novel.kept"
done
text2ngram -n 1 -l -f sqlite -a -o "$work/novels.db" "$work"/*.txt.kept >/dev/null

# Lower-case words, and those with an apostrophe inside ("don't", "cat's";
# the program offers those after the plain ones).
grep -E "^[a-z]+('[a-z]+)?$" "$word_list" > "$work/words.txt"
# SCOWL's words with one apostrophe, lower case, as the two parts presage's
# data splits them into and the joined word.
grep -E "^[A-Za-z]+'[A-Za-z]+$" "$word_list" | tr 'A-Z' 'a-z' | sort -u |
  awk -F"'" '{ print $1 "\t" $2 "\t" $1 "’" $2 }' > "$work/joined.tsv"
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
-- Presage's "don" "t" becomes "don’t": the joined pairs' counts move to the
-- joined word, with the 3-grams around a pair as the 2-grams around it.
CREATE TABLE joined (x TEXT, y TEXT, word TEXT);
.mode tabs
.import '$work/joined.tsv' joined
CREATE TEMP TABLE pair AS SELECT j.x, j.y, j.word, g.count FROM _2_gram AS g
  JOIN joined AS j ON g.word_1 = j.x AND g.word = j.y;
CREATE TEMP TABLE before_pair AS SELECT t.word_2 AS a, p.x, p.word, t.count FROM _3_gram AS t
  JOIN pair AS p ON t.word_1 = p.x AND t.word = p.y;
CREATE TEMP TABLE after_pair AS SELECT p.word, p.y, t.word AS b, t.count FROM _3_gram AS t
  JOIN pair AS p ON t.word_2 = p.x AND t.word_1 = p.y;
INSERT INTO _1_gram(word, count) SELECT word, count FROM pair WHERE true
  ON CONFLICT(word) DO UPDATE SET count = count + excluded.count;
UPDATE _1_gram SET count = count - (SELECT SUM(count) FROM pair WHERE pair.x = _1_gram.word)
  WHERE word IN (SELECT x FROM pair);
UPDATE _1_gram SET count = count - (SELECT SUM(count) FROM pair WHERE pair.y = _1_gram.word)
  WHERE word IN (SELECT y FROM pair);
INSERT INTO _2_gram(word_1, word, count) SELECT a, word, SUM(count) FROM before_pair GROUP BY a, word
  ON CONFLICT(word_1, word) DO UPDATE SET count = count + excluded.count;
INSERT INTO _2_gram(word_1, word, count) SELECT word, b, SUM(count) FROM after_pair GROUP BY word, b
  ON CONFLICT(word_1, word) DO UPDATE SET count = count + excluded.count;
UPDATE _2_gram SET count = count - (SELECT SUM(count) FROM before_pair AS p WHERE p.a = word_1 AND p.x = word)
  WHERE EXISTS (SELECT 1 FROM before_pair AS p WHERE p.a = word_1 AND p.x = word);
UPDATE _2_gram SET count = count - (SELECT SUM(count) FROM after_pair AS p WHERE p.y = word_1 AND p.b = word)
  WHERE EXISTS (SELECT 1 FROM after_pair AS p WHERE p.y = word_1 AND p.b = word);
DELETE FROM _2_gram WHERE EXISTS (SELECT 1 FROM pair AS p WHERE p.x = word_1 AND p.y = word);
DELETE FROM _3_gram WHERE EXISTS (SELECT 1 FROM pair AS p WHERE (p.x = word_1 AND p.y = word)
                                                            OR (p.x = word_2 AND p.y = word_1));
-- What presage divides by must stay at least what it divides (the 3-grams
-- that span a joined word's part without the pair are known no better).
DELETE FROM _1_gram WHERE count <= 0;
UPDATE _2_gram SET count = MIN(count, COALESCE((SELECT count FROM _1_gram AS u WHERE u.word = _2_gram.word_1), 0));
DELETE FROM _2_gram WHERE count <= 0;
UPDATE _3_gram SET count = MIN(count, COALESCE((SELECT count FROM _2_gram AS p
  WHERE p.word_1 = _3_gram.word_2 AND p.word = _3_gram.word_1), 0));
DELETE FROM _3_gram WHERE count <= 0;
DROP TABLE joined;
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
