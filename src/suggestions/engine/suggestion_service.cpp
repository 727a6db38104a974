// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/engine/suggestion_service.h"

#include <string>

#include "suggestions/strip_words.h"

namespace quorvane {

// Sets up a worker object on a low-priority thread; queued calls to it run there one at a time in
// the order posted, so the predictor and spell checker need no lock.
SuggestionService::SuggestionService(std::unique_ptr<WordPredictor> predictor, SpellCheckerLoader loadSpellChecker,
                                     QObject* parent)
    : QObject(parent), predictor_(std::move(predictor)), worker_(std::make_unique<QObject>()) {
    thread_.setObjectName(QStringLiteral("word prediction"));
    worker_->moveToThread(&thread_);
    thread_.start(QThread::LowPriority);
    if (loadSpellChecker) {
        // Posted before any request can be, so spellChecker_ is settled when the first prediction
        // reads it.
        QMetaObject::invokeMethod(
            worker_.get(), [this, load = std::move(loadSpellChecker)] { spellChecker_ = load(); },
            Qt::QueuedConnection);
    }
}

SuggestionService::~SuggestionService() {
    thread_.quit();
    // Queued work captures `this`, so the thread must end before the members go.
    thread_.wait();
}

void SuggestionService::request(const TypingContext& context, bool capsLock) {
    // If requests 2 and 3 arrive while 1 is computing, 1 is told to stop, 2 returns at once and 3
    // answers.
    const quint64 id = ++latest_;
    QMetaObject::invokeMethod(
        worker_.get(),
        [this, id, text = context.text(), partial = std::string(context.partialWord()),
         sentenceStart = context.isAtSentenceStart(), capsLock] {
            if (id != latest_.load() || !predictor_) return;  // a newer request is queued behind
            const std::vector<std::string> words =
                stripWords({text, partial, sentenceStart, capsLock}, *predictor_, spellChecker_.get(),
                           [this, id] { return id != latest_.load(); });
            QStringList list;
            for (const std::string& word : words) list << QString::fromStdString(word);
            QMetaObject::invokeMethod(
                this,
                [this, id, list] {
                    // Checked again on this object's thread, since a newer request may have come
                    // while the answer was queued.
                    if (id == latest_.load()) emit suggestionsReady(list);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

}  // namespace quorvane
