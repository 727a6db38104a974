// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the predictor on a thread of its own, so a key click's keystrokes never
// wait for a prediction. The window asks after each click and shows what
// comes back; an answer to anything but the newest question is dropped.
#include <QObject>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

#include "suggestions/spell_checker.h"
#include "suggestions/typing_context.h"
#include "suggestions/word_predictor.h"

namespace quorvane {

class SuggestionService final : public QObject {
    Q_OBJECT
public:
    using SpellCheckerLoader = std::function<std::unique_ptr<SpellChecker>()>;

    // `loadSpellChecker` runs once, on the worker thread (a dictionary takes a
    // while to read); without it, or when it gives nothing, corrections come
    // from the predictor alone.
    explicit SuggestionService(std::unique_ptr<WordPredictor> predictor, SpellCheckerLoader loadSpellChecker = {},
                               QObject* parent = nullptr);
    ~SuggestionService() override;
    SuggestionService(const SuggestionService&) = delete;
    SuggestionService& operator=(const SuggestionService&) = delete;

    // Returns at once; suggestionsReady follows unless a newer request comes first.
    // `capsLock`: the keyboard's Caps Lock is on, so picks type capitals.
    void request(const TypingContext& context, bool capsLock = false);

signals:
    // At most five words that a pick can complete, best first; empty when none.
    void suggestionsReady(const QStringList& words);

private:
    std::unique_ptr<WordPredictor> predictor_;    // used on the worker thread only
    std::unique_ptr<SpellChecker> spellChecker_;  // made and used on the worker thread only
    QThread thread_;
    std::unique_ptr<QObject> worker_;  // lives in thread_, receives the requests
    std::atomic<quint64> latest_{0};
};

}  // namespace quorvane
