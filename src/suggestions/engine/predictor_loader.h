// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loads the presage module on demand: nothing of presage is in memory until
// word suggestions are turned on.
#include <QString>
#include <memory>

#include "suggestions/word_predictor.h"

namespace quorvane {

// Where libpresage-data puts the English n-gram data: used when our own
// model (built from it, see data/words/) is missing.
inline constexpr const char* kEnglishDatabasePath = "/usr/share/presage/database_en.db";
inline constexpr const char* kWordModelFileName = "quorvane_words_en.db";

struct PredictorOptions {
    bool learning = false;  // "Learn New Words"
    QString databasePath;   // empty: wordModelPath()
    // Used when the database fails its check (damaged, not a database,
    // missing); empty: presage's own English data when databasePath is empty
    // too, else none (a database named on purpose is used or nothing is).
    QString fallbackDatabasePath;
    QString learnedWordsPath;  // empty: learnedWordsPath()
    QString modulePath;        // empty: presageModulePath()
};

struct PredictorLoad {
    std::unique_ptr<WordPredictor> predictor;
    QString reason;  // why there is no predictor, for the menu item's tooltip
    QString notice;  // with a predictor: why it uses the fallback data (also logged)
};

// The presage module next to the program, or where it is installed; the
// installed path when none is found.
QString presageModulePath();

// Our English model next to the program or where it is installed; presage's
// own English data when neither exists.
QString wordModelPath();

// Never throws; on any failure `predictor` is empty and `reason` says why.
PredictorLoad loadWordPredictor(const PredictorOptions& options = {});

}  // namespace quorvane
