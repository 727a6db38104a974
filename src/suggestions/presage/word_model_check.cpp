// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/presage/word_model_check.h"

#include <sqlite3.h>

#include <memory>
#include <string_view>

namespace quorvane {
namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct Question {
    std::string_view sql;  // finds one offending row, or none
    std::string_view problem;
};

// What presage divides by: a word's count by the count of the word before it,
// a 3-gram's by its first two words' 2-gram. A missing or larger divisor
// trips its assertion; a missing count is read as nothing at all.
constexpr Question kQuestions[] = {
    {"SELECT 1 FROM _1_gram WHERE count IS NULL LIMIT 1", "a word has no count"},
    {"SELECT 1 FROM _2_gram AS pair LEFT JOIN _1_gram AS first ON first.word = pair.word_1 "
     "WHERE pair.count IS NULL OR first.count IS NULL OR pair.count > first.count LIMIT 1",
     "a 2-gram is counted more often than its first word"},
    {"SELECT 1 FROM _3_gram AS triple LEFT JOIN _2_gram AS pair "
     "ON pair.word_1 = triple.word_2 AND pair.word = triple.word_1 "
     "WHERE triple.count IS NULL OR pair.count IS NULL OR triple.count > pair.count LIMIT 1",
     "a 3-gram is counted more often than its first two words"},
};

// Whether the query found a row; `error` says why it could not run.
bool findsRow(sqlite3* db, std::string_view sql, std::string& error) {
    bool found = false;
    char* message = nullptr;
    const auto onRow = [](void* flag, int, char**, char**) {
        *static_cast<bool*>(flag) = true;
        return 0;
    };
    if (sqlite3_exec(db, std::string(sql).c_str(), onRow, &found, &message) != SQLITE_OK) {
        error = message ? message : sqlite3_errmsg(db);
    }
    sqlite3_free(message);
    return found;
}

}  // namespace

std::string wordModelProblem(const std::string& path) {
    const std::string name = "The word model " + path;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const Database db(raw);
    if (opened != SQLITE_OK) return name + " cannot be read (install the package libpresage-data).";
    for (const Question& question : kQuestions) {
        std::string error;
        const bool found = findsRow(db.get(), question.sql, error);
        if (!error.empty()) return name + " failed its check: " + error + ".";
        if (found) return name + " failed its check: " + std::string(question.problem) + ".";
    }
    return {};
}

}  // namespace quorvane
