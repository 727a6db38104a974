// SPDX-License-Identifier: GPL-3.0-or-later
// Types a text through the suggestion classes and prints the keystroke savings.
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "suggestions/completion.h"
#include "suggestions/engine/predictor_loader.h"
#include "suggestions/keystroke_savings.h"

namespace {

// Times every prediction the counter asks for.
class TimedPredictor final : public quorvane::WordPredictor {
public:
    explicit TimedPredictor(quorvane::WordPredictor& inner) : inner_(inner) {}
    std::vector<std::string> predict(std::string_view context, std::size_t count) override {
        const auto start = std::chrono::steady_clock::now();
        auto words = inner_.predict(context, count);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        return words;
    }
    std::vector<double> micros;

private:
    quorvane::WordPredictor& inner_;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FILE   (UTF-8 text)\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();

    quorvane::PredictorOptions options;  // learning off, the English data
    options.modulePath = QStringLiteral(QUORVANE_PRESAGE_MODULE);
    const quorvane::PredictorLoad load = quorvane::loadWordPredictor(options);
    if (!load.predictor) {
        std::cerr << "no predictor: " << load.reason.toStdString() << "\n";
        return 1;
    }
    TimedPredictor predictor(*load.predictor);
    const quorvane::KeystrokeCount count = quorvane::countKeystrokes(text.str(), predictor);

    std::printf("words: %lld\n", static_cast<long long>(count.words));
    std::printf("suggestions shown: %zu\n", quorvane::kSuggestionCount);
    std::printf("clicks without suggestions: %lld\n", static_cast<long long>(count.withoutSuggestions));
    std::printf("clicks with suggestions: %lld (%lld picks)\n", static_cast<long long>(count.withSuggestions),
                static_cast<long long>(count.picks));
    std::printf("predict() calls: %zu, median %.0f us, p90 %.0f us, max %.0f us\n", predictor.micros.size(),
                percentile(predictor.micros, 0.5), percentile(predictor.micros, 0.9),
                percentile(predictor.micros, 1.0));
    std::printf("keystroke savings: %.1f%%\n", 100.0 * count.savings());
    return 0;
}
