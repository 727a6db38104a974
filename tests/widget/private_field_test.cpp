// SPDX-License-Identifier: GPL-3.0-or-later
// Password fields: while the focus is in one, the strip offers nothing, no
// context reaches the engine, a pick types nothing; leaving forgets it all.
// And the Show for Text Fields item without an accessibility bus.
#include <QAction>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

#include "doubles.h"
#include "keyboard/key_button.h"
#include "placement/text_field_follower.h"
#include "suggestions/suggestion_strip.h"
#include "suggestions/word_suggestions.h"

namespace quorvane {
namespace {

constexpr int kKeyT = 19;
constexpr int kKeyH = 7;

// Answers every context with "the" and counts what it was asked.
class CountingPredictor final : public WordPredictor {
public:
    explicit CountingPredictor(std::atomic<int>& asked) : asked_(asked) {}
    std::vector<std::string> predict(std::string_view context, std::size_t) override {
        if (!context.empty()) ++asked_;
        return {"the"};
    }

private:
    std::atomic<int>& asked_;
};

bool waitForWords(SuggestionStrip& strip, const QStringList& words) {
    for (int i = 0; i < 200 && strip.words() != words; ++i) QTest::qWait(5);
    return strip.words() == words;
}

TEST(PrivateField, PasswordFieldShowsAndLearnsNothingAndIsForgottenOnLeaving) {
    testing::Rig rig;
    rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
    std::atomic<int> asked = 0;
    KeyboardWindow form(rig.services());
    WordSuggestions& suggestions = form.wordSuggestions();
    suggestions.setPredictorLoader([&asked](const PredictorOptions&) {
        return PredictorLoad{std::make_unique<CountingPredictor>(asked), {}, {}};
    });
    suggestions.setActiveWindowProbe([] { return std::uint64_t{0}; });
    form.load();
    SuggestionStrip& strip = suggestions.strip();
    QTest::mouseClick(form.keyPad().button(kKeyT), Qt::LeftButton);
    ASSERT_TRUE(waitForWords(strip, {"the"}));

    suggestions.setPrivateField(true);
    EXPECT_TRUE(strip.words().isEmpty());
    const int askedBefore = asked;
    for (int key : {kKeyT, kKeyH}) QTest::mouseClick(form.keyPad().button(key), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_TRUE(strip.words().isEmpty()) << strip.words().join(',').toStdString();
    EXPECT_TRUE(suggestions.context().isEmpty());
    EXPECT_EQ(asked, askedBefore);
    rig.sender.sent.clear();
    QTest::mouseClick(strip.button(0), Qt::LeftButton);
    EXPECT_TRUE(rig.sender.sent.empty());

    // Out of the field: suggestions again, from nothing of what was typed there.
    suggestions.setPrivateField(false);
    EXPECT_TRUE(suggestions.context().isEmpty());
    QTest::mouseClick(form.keyPad().button(kKeyT), Qt::LeftButton);
    EXPECT_EQ(suggestions.context().text(), "t");
    EXPECT_TRUE(waitForWords(strip, {"the"}));
}

TEST(PrivateField, WithoutAnAccessibilityBusTheItemIsGreyedOutWithTheReason) {
    testing::Rig rig;
    rig.settings.write("Quorvane", "Options", "AutoShow", "1");
    KeyboardWindow form(rig.services());
    form.load();
    QAction* item = form.textFieldFollower().menuItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Show for Text Fields"));
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(item->toolTip().isEmpty());
    // The stored choice is kept for a desktop that has the bus.
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(rig.settings.read("Quorvane", "Options", "AutoShow", "-"), "1");
}

}  // namespace
}  // namespace quorvane
