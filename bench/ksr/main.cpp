// SPDX-License-Identifier: GPL-3.0-or-later
// Types a text through the suggestion classes and prints the keystroke savings.
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "suggestions/completion.h"
#include "suggestions/engine/predictor_loader.h"
#include "suggestions/keystroke_savings.h"
#include "switch_presses.h"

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
    // --database FILE measures another n-gram database, such as presage's own.
    QString database = QStringLiteral(QUORVANE_WORD_MODEL);
    if (argc >= 3 && std::string_view(argv[1]) == "--database") {
        database = QString::fromLocal8Bit(argv[2]);
        argv[2] = argv[0];
        argc -= 2;
        argv += 2;
    }
    const bool scanning = argc == 3 && std::string_view(argv[1]) == "--scanning";
    if (argc != 2 && !scanning) {
        std::cerr << "usage: " << argv[0] << " [--scanning] FILE   (UTF-8 text)\n";
        return 2;
    }
    const char* path = argv[argc - 1];
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "cannot read " << path << "\n";
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();

    quorvane::PredictorOptions options;  // learning off, the English data
    options.modulePath = QStringLiteral(QUORVANE_PRESAGE_MODULE);
    options.databasePath = database;
    std::printf("word database: %s\n", database.toLocal8Bit().constData());
    const quorvane::PredictorLoad load = quorvane::loadWordPredictor(options);
    if (!load.predictor) {
        std::cerr << "no predictor: " << load.reason.toStdString() << "\n";
        return 1;
    }
    TimedPredictor predictor(*load.predictor);
    if (scanning) {
        quorvane::SwitchPresses presses;
        const quorvane::KeystrokeCount count = quorvane::countKeystrokes(text.str(), predictor, presses);
        const double characters = static_cast<double>(text.str().size());
        std::printf("words: %lld, bytes: %.0f\n", static_cast<long long>(count.words), characters);
        std::printf("step scanning, the window's row order, the strip first while it shows a word\n");
        std::printf("switch presses without suggestions: %lld (%.2f a byte)\n",
                    static_cast<long long>(count.withoutSuggestions),
                    static_cast<double>(count.withoutSuggestions) / characters);
        std::printf("switch presses with suggestions: %lld (%.2f a byte, %lld picks)\n",
                    static_cast<long long>(count.withSuggestions),
                    static_cast<double>(count.withSuggestions) / characters, static_cast<long long>(count.picks));
        std::string untypeable;
        for (const std::string& character : presses.untypeable()) untypeable += character;
        std::printf("characters no key types (each counted as the costliest key): %zu kinds %s\n",
                    presses.untypeable().size(), untypeable.c_str());
        std::printf("switch presses saved: %.1f%%\n", 100.0 * count.savings());
        return 0;
    }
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
