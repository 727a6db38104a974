// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A word predictor that answers every context with the same words, as
// presage would for one context: for tests that need suggestions to show.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "suggestions/word_predictor.h"

namespace quorvane::testing {

class FixedPredictor final : public WordPredictor {
public:
    explicit FixedPredictor(std::vector<std::string> words) : words_(std::move(words)) {}
    std::vector<std::string> predict(std::string_view, std::size_t) override { return words_; }

private:
    std::vector<std::string> words_;
};

}  // namespace quorvane::testing
