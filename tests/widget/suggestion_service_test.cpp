// SPDX-License-Identifier: GPL-3.0-or-later
// The worker-thread service with the real event loop: answers arrive as a
// signal, and only the newest question is answered.
#include "suggestions/engine/suggestion_service.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <mutex>
#include <thread>

namespace quorvane {
namespace {

// Answers with the context's last word plus "s", slowly, and remembers what it was asked.
class SlowPredictor final : public WordPredictor {
public:
    explicit SlowPredictor(std::vector<std::string>& asked, std::mutex& lock) : asked_(asked), lock_(lock) {}
    std::vector<std::string> predict(std::string_view context, std::size_t) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::lock_guard guard(lock_);
        asked_.emplace_back(context);
        return {std::string(context) + "s", "{bad}"};
    }

private:
    std::vector<std::string>& asked_;
    std::mutex& lock_;
};

TEST(SuggestionService, OnlyTheNewestRequestIsAnsweredOffTheCallingThread) {
    std::vector<std::string> asked;
    std::mutex lock;
    SuggestionService service(std::make_unique<SlowPredictor>(asked, lock));
    QSignalSpy ready(&service, &SuggestionService::suggestionsReady);

    TypingContext context;
    for (const char* letter : {"c", "a", "t"}) {
        context.typed(letter);
        const auto start = std::chrono::steady_clock::now();
        service.request(context);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5)) << "request waited";
    }
    // Polled rather than QSignalSpy::wait: a window test before this one may
    // have asked the application to quit, which ends nested event loops at once.
    for (int waited = 0; ready.count() == 0 && waited < 2000; waited += 10) QTest::qWait(10);
    ASSERT_GE(ready.count(), 1);
    QTest::qWait(200);  // any stale answer would have arrived by now
    ASSERT_EQ(ready.count(), 1);
    EXPECT_EQ(ready.at(0).at(0).toStringList(), QStringList{QStringLiteral("cats")});
    const std::lock_guard guard(lock);
    EXPECT_LE(asked.size(), 2u) << "queued stale requests are skipped, not predicted";
    EXPECT_EQ(asked.back(), "cat");
}

}  // namespace
}  // namespace quorvane
