// SPDX-License-Identifier: GPL-3.0-or-later
// Types a text through the suggestion classes and prints the keystroke savings.
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "suggestions/completion.h"
#include "suggestions/engine/hunspell_spell_checker.h"
#include "suggestions/engine/predictor_loader.h"
#include "suggestions/keystroke_savings.h"
#include "switch_presses.h"

namespace {

// Times every prediction the counter asks for.
class TimedPredictor final : public quorvane::WordPredictor {
public:
    // Only a reference is kept, so the wrapped predictor must outlive this object. In main the
    // PredictorLoad declared before it stays in scope until the return.
    explicit TimedPredictor(quorvane::WordPredictor& inner) : inner_(inner) {}
    // Passes the request on and hands the words back unchanged, so timing a run cannot alter its
    // keystroke counts.
    std::vector<std::string> predict(std::string_view context, std::size_t count) override {
        const auto start = std::chrono::steady_clock::now();
        auto words = inner_.predict(context, count);
        // The end time is read while the argument is evaluated, before push_back runs, so growing
        // the vector is not part of this sample.
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        return words;
    }
    // One entry per predict() call, in call order and in microseconds; main reads it once the
    // counting is over.
    std::vector<double> micros;

private:
    quorvane::WordPredictor& inner_;
};

// Picks an existing sample by rank, rounding the position down and never interpolating; p must lie
// between 0 and 1. With 10 values and p 0.9 the position is 8.1, so the ninth smallest is
// returned; with 4 values the median is the second smallest. Sorting works on a copy, so the
// caller's order survives.
double percentile(std::vector<double> values, double p) {
    // Without this, size() - 1 would wrap around for an empty vector and the index would run far
    // outside it.
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    bool scanning = false;
    quorvane::TypingOptions typing;
    // --database FILE measures another n-gram database, such as presage's own.
    QString database = QStringLiteral(QUORVANE_WORD_MODEL);
    int at = 1;
    // Stops short of the last argument, which is kept for the text file. Flags that take a value
    // also require at + 2 < argc, so that the value and the file both follow: given just "--typos
    // FILE", 1 + 2 < 3 fails, the loop breaks and the usage text appears.
    for (; at < argc - 1; ++at) {
        const std::string_view flag = argv[at];
        if (flag == "--scanning") {
            scanning = true;
        } else if (flag == "--no-smart-punctuation") {
            typing.smartPunctuation = false;
        } else if (flag == "--typos" && at + 2 < argc) {
            typing.slipRate = std::strtod(argv[++at], nullptr);
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // refused along with negative rates and rates above 1.
            if (!(typing.slipRate >= 0 && typing.slipRate <= 1)) {
                std::cerr << "--typos takes a rate from 0 to 1\n";
                return 2;
            }
        } else if (flag == "--database" && at + 2 < argc) {
            database = QString::fromLocal8Bit(argv[++at]);
        } else {
            break;
        }
    }
    // Holds unless every argument before the last was consumed as a flag or its value. A run with
    // no arguments lands here too, since at is 1 and argc - 1 is 0.
    if (at != argc - 1) {
        std::cerr << "usage: " << argv[0]
                  << " [--scanning] [--no-smart-punctuation] [--typos RATE] [--database FILE] FILE   (UTF-8 text)\n";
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
        // Status 1 means the predictor did not load; 2 is kept for bad arguments and an unreadable
        // text file.
        return 1;
    }
    TimedPredictor predictor(*load.predictor);
    // The window's corrections take hunspell's spellings when the dictionary is there.
    const std::unique_ptr<quorvane::SpellChecker> spellChecker = quorvane::loadHunspellSpellChecker();
    // A borrowed pointer, null when no dictionary was loaded; spellChecker keeps ownership and
    // must live until the counting is done.
    typing.spellChecker = spellChecker.get();
    std::printf("spell checker: %s\n", spellChecker ? quorvane::kEnglishDictionaryDic : "none (no dictionary)");
    if (scanning) {
        // A switch is a key of a real keyboard: pressed after a pick, it
        // keeps the window from taking the pick's space for a mark.
        typing.smartPunctuation = false;
        // Collects the untypeable characters while countKeystrokes runs, so its set is read only
        // after that call.
        quorvane::SwitchPresses presses;
        const quorvane::KeystrokeCount count = quorvane::countKeystrokes(text.str(), predictor, presses, typing);
        // The size of the UTF-8 text in bytes, so an accented letter stored in two bytes counts
        // twice; the ratios below are therefore per byte.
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
        // Scanning ends here, so the slip, correction and timing lines below belong to click runs
        // only.
        return 0;
    }
    // Per click: what the window's worker thread spends before the strip can change.
    std::vector<double> clickMicros;
    // Holds clickMicros by reference, so the vector has to outlive the counting. It is set after
    // the scanning branch has returned, and before the count that is to fill it.
    typing.stripTimed = [&](std::chrono::steady_clock::duration spent) {
        clickMicros.push_back(std::chrono::duration<double, std::micro>(spent).count());
    };
    // Without a cost object this overload counts clicks, where the scanning branch passes its own
    // presses.
    const quorvane::KeystrokeCount count = quorvane::countKeystrokes(text.str(), predictor, typing);

    std::printf("words: %lld\n", static_cast<long long>(count.words));
    std::printf("suggestions shown: %zu\n", quorvane::kSuggestionCount);
    std::printf("smart punctuation: %s (clause marks that took a pick's space: %lld)\n",
                typing.smartPunctuation ? "on" : "off", static_cast<long long>(count.clauseMarksAfterPicks));
    if (typing.slipRate > 0) {
        std::printf(
            "mis-clicks: a letter hits a neighbouring key at rate %.3f (seed %u): %lld slips; noticed at\n"
            "  the word's end, Backspace to the first slip and type the rest again, unless a pick fixes it\n",
            typing.slipRate, typing.slipSeed, static_cast<long long>(count.slips));
        std::printf("corrections picked: %lld\n", static_cast<long long>(count.correctionPicks));
    }
    std::printf("clicks without suggestions: %lld\n", static_cast<long long>(count.withoutSuggestions));
    std::printf("clicks with suggestions: %lld (%lld picks)\n", static_cast<long long>(count.withSuggestions),
                static_cast<long long>(count.picks));
    // With p at 1.0 the position is size() - 1, the largest sample, so the same helper also gives
    // the maximum.
    std::printf("predict() calls: %zu, median %.0f us, p90 %.0f us, max %.0f us\n", predictor.micros.size(),
                percentile(predictor.micros, 0.5), percentile(predictor.micros, 0.9),
                percentile(predictor.micros, 1.0));
    std::printf("strip per click: %zu clicks, median %.0f us, p90 %.0f us, max %.0f us\n", clickMicros.size(),
                percentile(clickMicros, 0.5), percentile(clickMicros, 0.9), percentile(clickMicros, 1.0));
    std::printf("keystroke savings: %.1f%%\n", 100.0 * count.savings());
    return 0;
}
