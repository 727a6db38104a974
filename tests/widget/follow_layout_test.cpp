// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "access/access_controller.h"
#include "doubles.h"
#include "extra_key_layouts.h"
#include "keyboard/key_button.h"
#include "manual_time_source.h"
#include "keyboard/layout_keys.h"
#include "language/layout_follower.h"
#include "layout/layout_panel.h"
#include <QRadioButton>

namespace quorvane {
namespace {

using testing::FakeKeyboardLayout;
using testing::kGermanWithExtras;
using testing::kUsWithExtras;
using testing::Rig;
using Table = FakeKeyboardLayout::Table;

// A handful of keys of each layout, as xkeyboard-config defines them.
const Table kUs{
    {"AD01", {'q', 'Q'}}, {"AD06", {'y', 'Y'}}, {"AE02", {'2', '@'}},
    {"AE07", {'7', '&'}}, {"AD11", {'[', '{'}}, {"AC01", {'a', 'A'}},
};
const Table kGerman{
    {"AD01", {'q', 'Q', '@', XKB_KEY_Greek_OMEGA}},
    {"AD06", {'z', 'Z', XKB_KEY_leftarrow, XKB_KEY_yen}},
    {"AE02", {'2', '"', XKB_KEY_twosuperior, XKB_KEY_oneeighth}},
    {"AE07", {'7', '/', '{', XKB_KEY_seveneighths}},
    {"AD11", {XKB_KEY_udiaeresis, XKB_KEY_Udiaeresis, XKB_KEY_dead_diaeresis, XKB_KEY_dead_abovering}},
    {"AC01", {'a', 'A', XKB_KEY_ae, XKB_KEY_AE}},
};
const Table kFrench{
    {"AD01", {'a', 'A', XKB_KEY_ae, XKB_KEY_AE}},
    {"AD06", {'y', 'Y', XKB_KEY_leftarrow, XKB_KEY_yen}},
    {"AE02", {XKB_KEY_eacute, '2', '~', XKB_KEY_oneeighth}},
    {"AE07", {XKB_KEY_egrave, '7', '`', XKB_KEY_seveneighths}},
    {"AD11", {XKB_KEY_dead_circumflex, XKB_KEY_dead_diaeresis, XKB_KEY_dead_diaeresis, XKB_KEY_dead_abovering}},
    {"AC01", {'q', 'Q', '@', XKB_KEY_Greek_OMEGA}},
};
const Table kRussian{
    {"AD01", {XKB_KEY_Cyrillic_shorti, XKB_KEY_Cyrillic_SHORTI}},
    {"AD06", {XKB_KEY_Cyrillic_en, XKB_KEY_Cyrillic_EN}},
    {"AE02", {'2', '"'}},
    {"AE07", {'7', '?'}},
    {"AD11", {XKB_KEY_Cyrillic_ha, XKB_KEY_Cyrillic_HA}},
    {"AC01", {XKB_KEY_Cyrillic_ef, XKB_KEY_Cyrillic_EF}},
};

struct CaptionCase {
    const char* layout;
    std::vector<Table> groups;
    std::size_t group;
    KeyIndex key;
    const char* accessibleName;  // the legends in caption order
};

void PrintTo(const CaptionCase& c, std::ostream* out) { *out << c.layout << " key " << c.key; }

class LayoutCaptions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(LayoutCaptions, KeysShowTheirPhysicalKeysSymbols) {
    Rig rig;
    auto layout = std::make_shared<FakeKeyboardLayout>(GetParam().groups);
    rig.keyboardLayout = layout;
    auto form = rig.loaded();
    if (GetParam().group != 0) layout->switchGroup(GetParam().group);
    const KeyButton* key = form->keyPad().button(GetParam().key);
    EXPECT_EQ(key->accessibleName().toStdString(), GetParam().accessibleName);
    std::string legends;
    for (const Legend& legend : key->face().legends) legends += (legends.empty() ? "" : " ") + legend.text;
    EXPECT_EQ(legends, GetParam().accessibleName);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutCaptions,
    ::testing::Values(
        // US: exactly the key table's captions (its 7 has no "&").
        CaptionCase{"us", {kUs}, 0, 16, "Q"}, CaptionCase{"us", {kUs}, 0, 24, "Y"},
        CaptionCase{"us", {kUs}, 0, 28, "@ 2"}, CaptionCase{"us", {kUs}, 0, 33, "7"},
        CaptionCase{"us", {kUs}, 0, 81, "{ ["},
        // German: Z in the US "Y" place; the third level bottom right; letters
        // show only the third levels people look for there.
        CaptionCase{"de", {kGerman}, 0, 24, "Z"}, CaptionCase{"de", {kGerman}, 0, 16, "Q @"},
        CaptionCase{"de", {kGerman}, 0, 28, "\" 2 ²"}, CaptionCase{"de", {kGerman}, 0, 33, "/ 7 {"},
        CaptionCase{"de", {kGerman}, 0, 81, "Ü"}, CaptionCase{"de", {kGerman}, 0, 0, "A"},
        // French: A and Q swapped, digits shifted, the dead circumflex shows its accent.
        CaptionCase{"fr", {kFrench}, 0, 16, "A"}, CaptionCase{"fr", {kFrench}, 0, 0, "Q @"},
        CaptionCase{"fr", {kFrench}, 0, 28, "2 é ~"}, CaptionCase{"fr", {kFrench}, 0, 81, "¨ ^"},
        // US and Russian: the second group after the switch.
        CaptionCase{"us+ru", {kUs, kRussian}, 0, 16, "Q"}, CaptionCase{"us+ru", {kUs, kRussian}, 1, 16, "Й"},
        CaptionCase{"us+ru", {kUs, kRussian}, 1, 81, "Х"}, CaptionCase{"us+ru", {kUs, kRussian}, 1, 28, "\" 2"}));

TEST(FollowLayout, RightAltBecomesAStickyAltGrOnLayoutsWithAThirdLevel) {
    Rig rig;
    auto layout = std::make_shared<FakeKeyboardLayout>(std::vector<Table>{kUs, kGerman});
    rig.keyboardLayout = layout;
    auto form = rig.loaded();
    KeyButton* rightAlt = form->keyPad().button(49);
    EXPECT_EQ(rightAlt->accessibleName(), "ALT");
    layout->switchGroup(1);
    EXPECT_EQ(rightAlt->accessibleName(), "AltGr");
    ASSERT_EQ(rightAlt->face().legends.count, 1u);
    EXPECT_EQ(rightAlt->face().legends.items[0].text, "AltGr");
    // AltGr then Q, SHT AltGr then Q: the physical key with the third and fourth levels.
    for (const int index : {49, 16, 44, 49, 16}) {
        QTest::mouseClick(form->keyPad().button(index), Qt::LeftButton);
        if (index == 49) {
            EXPECT_TRUE(rightAlt->isBold());
        }
    }
    EXPECT_FALSE(rightAlt->isBold());
    EXPECT_EQ(rig.sender.sent, (std::vector<std::string>{"&{<AD01>}", "&+{<AD01>}"}));
    // Back on US the key is ALT again and sends Alt.
    layout->switchGroup(0);
    EXPECT_EQ(rightAlt->accessibleName(), "ALT");
    for (const int index : {49, 16}) QTest::mouseClick(form->keyPad().button(index), Qt::LeftButton);
    EXPECT_EQ(rig.sender.sent.back(), "%{q}");
}

TEST(FollowLayout, CaptionsAndClicksChangeWithTheGroup) {
    Rig rig;
    auto layout = std::make_shared<FakeKeyboardLayout>(std::vector<Table>{kUs, kRussian});
    rig.keyboardLayout = layout;
    auto form = rig.loaded();
    KeyButton* q = form->keyPad().button(16);
    QTest::mouseClick(q, Qt::LeftButton);
    layout->switchGroup(1);
    EXPECT_EQ(q->accessibleName(), "Й");
    QTest::mouseClick(q, Qt::LeftButton);
    // On US the table's own sequence; on Russian the physical key.
    EXPECT_EQ(rig.sender.sent, (std::vector<std::string>{"{q}", "{<AD01>}"}));
}

TEST(FollowLayout, KeysWithoutSymbolsAreBlankAndDisabledAndSendNothing) {
    Rig rig;
    rig.keyboardLayout = std::make_shared<FakeKeyboardLayout>(std::vector<Table>{kGerman});
    auto form = rig.loaded();
    KeyButton* b = form->keyPad().button(1);  // AB05 is not in the table
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(b->face().legends.count, 0u);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(rig.sender.sent.empty());
    // Special keys stay as they are.
    EXPECT_EQ(form->keyPad().button(57)->accessibleName(), "Enter");
}

TEST(FollowLayout, SwitchedOffTheKeysAreTheKeyTablesAndTheChoiceIsStored) {
    Rig rig;
    rig.keyboardLayout = std::make_shared<FakeKeyboardLayout>(std::vector<Table>{kGerman});
    auto form = rig.loaded();
    EXPECT_TRUE(form->layoutFollower().isOn());
    form->layoutFollower().setOn(false);
    EXPECT_EQ(rig.settings.read("Quorvane", "Options", "FollowLayout", ""), "0");
    EXPECT_EQ(form->keyPad().button(24)->accessibleName(), "Y");
    EXPECT_EQ(form->keyPad().button(49)->accessibleName(), "ALT");
    EXPECT_TRUE(form->keyPad().button(1)->isEnabled());
    QTest::mouseClick(form->keyPad().button(24), Qt::LeftButton);
    EXPECT_EQ(rig.sender.sent, (std::vector<std::string>{"{y}"}));
}

const Table kFrenchWithExtras{
    {"AB08", {';', '.'}},
    {"AB09", {':', '/'}},
    {"AC10", {'m', 'M', XKB_KEY_mu, XKB_KEY_masculine}},
    {"AC11", {XKB_KEY_ugrave, '%', XKB_KEY_dead_circumflex, XKB_KEY_dead_caron}},
    {"LSGT", {'<', '>', '|', XKB_KEY_brokenbar}},
    {"AD01", {'a', 'A', XKB_KEY_ae, XKB_KEY_AE}},
};

// The accessible names of the extra keys for US ; and ' and the ISO key
// (AC10, AC11, LSGT); empty for a hidden key.
std::vector<std::string> extraKeyNames(KeyboardWindow& form) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < 3; ++i) {
        const KeyButton* key = form.keyPad().extraButton(i);
        names.push_back(form.keyPad().extraControl(i).isVisible() ? key->accessibleName().toStdString()
                                                                  : std::string{});
    }
    return names;
}

TEST(FollowLayout, ExtraKeysShowOnlyWhereTheLayoutHasCharactersNoOtherKeyTypes) {
    struct Case {
        const char* layout;
        Table table;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases{
        // US: the key table has no key for ; : ' ", so their two keys show; < > come from , and .
        {"us", kUsWithExtras, {": ;", "\" '", ""}},
        {"de", kGermanWithExtras, {"Ö", "Ä", "> < |"}},
        {"fr", kFrenchWithExtras, {"M", "% ù ^", "> < |"}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.keyboardLayout = std::make_shared<FakeKeyboardLayout>(std::vector<Table>{c.table});
        auto form = rig.loaded();
        EXPECT_EQ(extraKeyNames(*form), c.names) << c.layout;
        // Nothing of them reaches the key table's keys: the stored records see none.
        for (KeyIndex index = kFirstExtraKeyIndex; index <= kLastExtraKeyIndex; ++index)
            EXPECT_EQ(form->keyPad().control(index), nullptr);
    }
}

TEST(FollowLayout, TheJapaneseAndBrazilianKeysShowWhereTheLayoutHasThemAndTypeTheirKeys) {
    // As xkeyboard-config has them: jp puts \ _ right of / and \ | left of BS; br / ? right of ;.
    const Table japanese{{"AB10", {'/', '?'}}, {"BKSL", {']', '}'}}, {"AB11", {'\\', '_'}}, {"AE13", {'\\', '|'}}};
    const Table brazilian{{"AB10", {';', ':'}}, {"AB11", {'/', '?'}}};
    constexpr std::size_t kRightOfSlash = 3, kLeftOfBackspace = 4;
    Rig rig;
    auto layout = std::make_shared<FakeKeyboardLayout>(std::vector<Table>{kUsWithExtras, japanese, brazilian});
    rig.keyboardLayout = layout;
    auto form = rig.loaded();
    KeyPad& keys = form->keyPad();
    EXPECT_FALSE(keys.extraControl(kRightOfSlash).isVisible());
    EXPECT_FALSE(keys.extraControl(kLeftOfBackspace).isVisible());
    layout->switchGroup(1);
    ASSERT_TRUE(keys.extraControl(kRightOfSlash).isVisible());
    ASSERT_TRUE(keys.extraControl(kLeftOfBackspace).isVisible());
    EXPECT_EQ(keys.extraButton(kRightOfSlash)->accessibleName(), QStringLiteral("_ \\"));
    EXPECT_EQ(keys.extraButton(kLeftOfBackspace)->accessibleName(), QStringLiteral("| \\"));
    layout->switchGroup(2);
    EXPECT_TRUE(keys.extraControl(kRightOfSlash).isVisible());
    EXPECT_FALSE(keys.extraControl(kLeftOfBackspace).isVisible());
    QTest::mouseClick(keys.button(44), Qt::LeftButton);
    QTest::mouseClick(keys.extraButton(kRightOfSlash), Qt::LeftButton);
    EXPECT_EQ(rig.sender.sent, (std::vector<std::string>{"+{<AB11>}"}));
}

TEST(FollowLayout, ExtraKeysTypeTheirPhysicalKeysAndGoWithTheLayout) {
    Rig rig;
    auto layout = std::make_shared<FakeKeyboardLayout>(std::vector<Table>{kUsWithExtras, kGermanWithExtras});
    rig.keyboardLayout = layout;
    auto form = rig.loaded();
    ASSERT_EQ(extraKeyNames(*form), (std::vector<std::string>{": ;", "\" '", ""}));
    KeyPad& keys = form->keyPad();
    // On US: ; and SHT ', the physical keys the layout puts them on.
    for (KeyButton* key : {keys.extraButton(0), keys.button(44), keys.extraButton(1)})
        QTest::mouseClick(key, Qt::LeftButton);
    EXPECT_EQ(rig.sender.sent, (std::vector<std::string>{"{<AC10>}", "+{<AC11>}"}));
    rig.sender.sent.clear();
    layout->switchGroup(1);
    ASSERT_EQ(extraKeyNames(*form), (std::vector<std::string>{"Ö", "Ä", "> < |"}));
    // ö, SHT ä, AltGr then the ISO key, SHT then it.
    for (KeyButton* key : {keys.extraButton(0), keys.button(44), keys.extraButton(1), keys.button(49),
                           keys.extraButton(2), keys.button(51), keys.extraButton(2)})
        QTest::mouseClick(key, Qt::LeftButton);
    EXPECT_EQ(rig.sender.sent, (std::vector<std::string>{"{<AC10>}", "+{<AC11>}", "&{<LSGT>}", "+{<LSGT>}"}));
    // Back on US the ISO key goes, and switching the option off takes them all away.
    layout->switchGroup(0);
    EXPECT_EQ(extraKeyNames(*form), (std::vector<std::string>{": ;", "\" '", ""}));
    layout->switchGroup(1);
    form->layoutFollower().setOn(false);
    EXPECT_EQ(extraKeyNames(*form), (std::vector<std::string>{"", "", ""}));
}

using namespace std::chrono_literals;

class FixedRepeatRate final : public AutoRepeatSource {
public:
    AutoRepeatRate current() override { return {true, 500ms, 100ms}; }
};

// Held keys repeat on a clock the test moves while the layout changes under them.
struct HeldKeyRig {
    explicit HeldKeyRig(std::vector<Table> groups) {
        layout = std::make_shared<FakeKeyboardLayout>(std::move(groups));
        rig.keyboardLayout = layout;
        form = rig.loaded();
        form->access().useTime(time, rates);
        form->show();
        exposed = QTest::qWaitForWindowExposed(form.get());
    }
    void press(KeyButton* key) { QTest::mousePress(key, Qt::LeftButton, {}, key->rect().center()); }
    void release(KeyButton* key) { QTest::mouseRelease(key, Qt::LeftButton, {}, key->rect().center()); }
    std::size_t count(const std::string& sequence) const {
        return static_cast<std::size_t>(std::ranges::count(rig.sender.sent, sequence));
    }

    Rig rig;
    std::shared_ptr<FakeKeyboardLayout> layout;
    testing::ManualTimeSource time;
    FixedRepeatRate rates;
    std::unique_ptr<KeyboardWindow> form;
    bool exposed = false;
};

TEST(FollowLayout, AHeldKeyRepeatsWhatItsPhysicalKeyTypesAfterALayoutChange) {
    HeldKeyRig r({kGermanWithExtras, kUsWithExtras});
    ASSERT_TRUE(r.exposed);
    KeyButton* q = r.form->keyPad().button(16);
    r.press(q);
    r.time.advance(600ms);
    EXPECT_EQ(r.count("{<AD01>}"), 2u);
    // The next repeat types the new layout's symbol: US keeps the table's own sequence.
    r.layout->switchGroup(1);
    r.time.advance(200ms);
    EXPECT_EQ(r.count("{<AD01>}"), 2u);
    EXPECT_EQ(r.count("{q}"), 2u);
    r.release(q);
    r.time.advance(1s);
    EXPECT_EQ(r.rig.sender.sent.size(), 4u);
}

TEST(FollowLayout, AHeldExtraKeyThatGoesWithTheLayoutStopsRepeatingForGood) {
    HeldKeyRig r({kGermanWithExtras, kUsWithExtras});
    ASSERT_TRUE(r.exposed);
    // The ISO key: German puts < on it, on US , and . type < and >.
    KeyButton* oe = r.form->keyPad().extraButton(2);
    r.press(oe);
    r.time.advance(500ms);
    ASSERT_EQ(r.count("{<LSGT>}"), 1u);
    // On US the key goes; coming back while the button is still held must not
    // start typing < again from a press the user never saw end.
    r.layout->switchGroup(1);
    r.time.advance(1s);
    r.layout->switchGroup(0);
    r.time.advance(1s);
    r.release(oe);
    r.time.advance(1s);
    EXPECT_EQ(r.rig.sender.sent, (std::vector<std::string>{"{<LSGT>}"}));
    EXPECT_FALSE(oe->isDown());
}

TEST(FollowLayout, InMoveableModeABlankKeyStaysBlankAndDisabledAndTheExtraKeysDragLikeAnyKey) {
    Rig rig;
    auto layout = std::make_shared<FakeKeyboardLayout>(std::vector<Table>{kUsWithExtras, kGermanWithExtras});
    rig.keyboardLayout = layout;
    auto form = rig.loaded();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(form->layoutPanel().moveableOption(), Qt::LeftButton);
    ASSERT_TRUE(form->layoutPanel().moveableOption()->isChecked());
    layout->switchGroup(1);
    KeyButton* b = form->keyPad().button(1);  // AB05: no symbol in either table
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(b->face().legends.count, 0u);
    // A drag on an extra key moves it, as any key, and types nothing.
    KeyButton* oe = form->keyPad().extraButton(0);
    ASSERT_TRUE(form->keyPad().extraControl(0).isVisible());
    const QPoint before = oe->pos();
    rig.sender.sent.clear();
    QTest::mousePress(oe, Qt::LeftButton, {}, QPoint(5, 5));
    // Below the keys' rows, on the window's bare background.
    QTest::mouseMove(oe, QPoint(5, oe->height() + 10));
    QTest::mouseRelease(oe, Qt::LeftButton, {}, QPoint(5, oe->height() + 10));
    EXPECT_NE(oe->pos(), before);
    EXPECT_NE(form->keyPad().extraControl(0).top(), extraLayoutKeys()[0].top);
    EXPECT_TRUE(rig.sender.sent.empty());
    // Back to Locked: the blank key is still blank and disabled.
    QTest::mouseClick(form->layoutPanel().lockedOption(), Qt::LeftButton);
    EXPECT_FALSE(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    for (const std::string& sent : rig.sender.sent) EXPECT_EQ(sent.find("AB05"), std::string::npos) << sent;
}

TEST(FollowLayout, StoredTextsReadAsOnUnlessZero) {
    for (const auto& [stored, on] : std::vector<std::pair<std::string, bool>>{
             {"", true}, {"1", true}, {"0", false}, {"yes", true}, {" 0 ", false}}) {
        Rig rig;
        rig.keyboardLayout = std::make_shared<FakeKeyboardLayout>(std::vector<Table>{kGerman});
        if (!stored.empty()) rig.settings.write("Quorvane", "Options", "FollowLayout", stored);
        auto form = rig.loaded();
        EXPECT_EQ(form->layoutFollower().isOn(), on) << stored;
        EXPECT_EQ(form->keyPad().button(24)->accessibleName(), on ? "Z" : "Y") << stored;
    }
}

}  // namespace
}  // namespace quorvane
