// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The prediction engine behind the suggestion strip, as the rest of the
// program sees it. The presage-backed one lives in a module loaded only while
// suggestions are on (predictor_loader.h); tests and the benchmark may use
// their own.
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class WordPredictor {
public:
    virtual ~WordPredictor() = default;
    // The most likely words to complete or follow `context` (UTF-8, what was
    // typed since the last break), best first, at most `count`. Never throws:
    // an engine failure gives no words.
    virtual std::vector<std::string> predict(std::string_view context, std::size_t count) = 0;
};

// How the presage module is set up; plain data, so it crosses the module's C
// entry point unchanged.
struct PresageSettings {
    const char* databasePath = nullptr;   // an English n-gram database in presage's form
    const char* userModelPath = nullptr;  // learned words; nullptr keeps learning off
    // Used instead of databasePath when that one fails its check; nullptr: none.
    const char* fallbackDatabasePath = nullptr;
};

// The module's one entry point: a new predictor, or nullptr with the reason
// (UTF-8, for the menu item's tooltip) written to `reason`. With a predictor,
// `reason` is empty, or says why it runs on the fallback data.
using CreatePresagePredictorFunction = WordPredictor* (*)(const PresageSettings* settings, char* reason,
                                                          std::size_t reasonSize);
inline constexpr const char* kCreatePresagePredictorSymbol = "quorvaneCreatePresagePredictor";

}  // namespace quorvane
