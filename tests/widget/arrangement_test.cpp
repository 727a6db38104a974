// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "doubles.h"
#include "extra_key_layouts.h"
#include "keyboard/key_button.h"
#include "language/layout_follower.h"
#include "layout/arrangement.h"
#include "layout/arrangement_option.h"
#include "layout/default_layout.h"
#include "layout/layout_panel.h"
#include "layout/layout_store.h"
#include "layout/sizing_panel.h"

namespace quorvane {
namespace {

using testing::FakeKeyboardLayout;
using testing::kGermanWithExtras;
using testing::kUsWithExtras;
using testing::Rig;

// What a save writes to key2 when nothing on the window was moved: four groups, each with two
// numbers and a flag.
constexpr auto kBuiltPanels = "7320;2520;True;4560;3000;True;960;3000;True;6240;2520;True;";
// These four count from 0 within the extra keys, as extraControl, extraButton and
// setExtraKeyHiddenByUser expect. Super and Menu are known by their index among all keys, so the
// first extra key's index is taken off.
constexpr std::size_t kOe = 0;  // AC10: ; on US, Ö on German
constexpr std::size_t kIso = 2;
constexpr std::size_t kSuper = kSuperKey - kFirstExtraKeyIndex;
constexpr std::size_t kMenu = kMenuKey - kFirstExtraKeyIndex;

std::string stored(Rig& rig, const char* key) { return rig.settings.read("Quorvane", "Keys", key, "<none>"); }

// The first table is the layout in force when the window loads; switchGroup picks another by its
// position in the list.
Rig withLayouts(std::vector<FakeKeyboardLayout::Table> groups) {
    Rig rig;
    rig.keyboardLayout = std::make_shared<FakeKeyboardLayout>(std::move(groups));
    return rig;
}

// The cast is unchecked, so use this only on a rig made by withLayouts, which puts a
// FakeKeyboardLayout there.
FakeKeyboardLayout& layoutOf(Rig& rig) { return static_cast<FakeKeyboardLayout&>(*rig.keyboardLayout); }

// Goes through the menu item as a user would, so the option is stored as well as applied. It
// relies on the menu's order: as built first, like a PC second.
void choose(KeyboardWindow& form, Arrangement arrangement) {
    QAction* item = form.arrangementOption().menu()->actions().at(arrangement == Arrangement::LikePc ? 1 : 0);
    item->trigger();
}

// Positions and sizes in twips, compared exactly, without a tolerance. Visibility counts too: a
// hidden key differs from a shown one at the same place.
struct Geometry {
    float left, top, width, height;
    bool visible;
    bool operator==(const Geometry&) const = default;
};
// GoogleTest finds this by its name and argument type, so it must stay in the namespace of
// Geometry. Without it a failed comparison would print raw bytes.
void PrintTo(const Geometry& g, std::ostream* out) {
    *out << g.left << "," << g.top << " " << g.width << "x" << g.height << (g.visible ? "" : " hidden");
}
Geometry geometryOf(const PlacedWidget& control) {
    return {control.left(), control.top(), control.width(), control.height(), control.isVisible()};
}

// Every key of the window, the table's and the extra ones.
std::vector<Geometry> everyKey(KeyboardWindow& form) {
    std::vector<Geometry> keys;
    // Not every index up to the highest need have a key, and gaps are skipped. A position in the
    // result is therefore not always a key index, but two lists from the same window line up.
    for (int index = 0; index <= kHighestKeyIndex; ++index)
        if (const PlacedWidget* key = form.keyPad().control(index)) keys.push_back(geometryOf(*key));
    for (std::size_t i = 0; i < kExtraKeyCount; ++i) keys.push_back(geometryOf(form.keyPad().extraControl(i)));
    return keys;
}

KeyBox boxOf(const PlacedWidget& control) { return {control.left(), control.top(), control.width(), control.height()}; }

// Whether a shown extra key stands on any other shown key.
bool anExtraKeyCoversAKey(KeyboardWindow& form) {
    // Only pairs with at least one extra key are tested; two table keys lying on each other are
    // not reported. Hidden keys cover nothing and are passed over on both sides.
    KeyPad& keys = form.keyPad();
    for (std::size_t i = 0; i < kExtraKeyCount; ++i) {
        if (!keys.extraControl(i).isVisible()) continue;
        const KeyBox extra = boxOf(keys.extraControl(i));
        for (int index = 0; index <= kHighestKeyIndex; ++index)
            if (const PlacedWidget* key = keys.control(index); key && key->isVisible() && extra.overlaps(boxOf(*key)))
                return true;
        // A key always overlaps itself, hence j != i.
        for (std::size_t j = 0; j < kExtraKeyCount; ++j)
            if (j != i && keys.extraControl(j).isVisible() && extra.overlaps(boxOf(keys.extraControl(j)))) return true;
    }
    return false;
}

TEST(Arrangement, SaveKeysWithTheDefaultOptionsOnUsWritesTheKeyAndPanelRecordsAsWithoutTheExtraKeys) {
    Rig plain;
    plain.loaded()->layoutPanel().onSaveKeysClicked();
    Rig us = withLayouts({kUsWithExtras});
    auto form = us.loaded();
    // Without this the comparison below could pass merely because no extra key was shown.
    ASSERT_TRUE(form->keyPad().extraControl(kOe).isVisible());
    QTest::mouseClick(form->layoutPanel().saveKeysButton(), Qt::LeftButton);
    EXPECT_EQ(stored(us, "key1"), stored(plain, "key1"));
    EXPECT_EQ(stored(us, "key2"), kBuiltPanels);
    // rfind from position 0 matches only at the start. The record opens with the arrangement, then
    // gives each key's name, height, width, top, left and visibility: AC10 is 375 high and 300
    // wide, at top 2520 and left 30.
    EXPECT_EQ(stored(us, "key3").rfind("AsBuilt;AC10;375;300;2520;30;True;AC11;375;300;2520;375;True;", 0), 0u)
        << stored(us, "key3");
}

TEST(Arrangement, ALayoutStoredBeforeKeepsEveryKeyWhereItWasAndTheExtraKeysFindFreePlaces) {
    Rig rig = withLayouts({kGermanWithExtras});
    {
        // Saved by a version without extra keys: A and Q where Ö and the ISO key now stand.
        Rig before;
        auto form = before.loaded();
        form->keyPad().control(0)->move(30, 2520);
        form->keyPad().control(16)->move(30, 2040);
        form->layoutPanel().onSaveKeysClicked();
        // Only key1 and key2 are carried over. key3 stays unwritten, so the extra keys load with
        // no stored places.
        rig.settings.write("Quorvane", "Keys", "key1", stored(before, "key1"));
        rig.settings.write("Quorvane", "Keys", "key2", stored(before, "key2"));
    }
    auto form = rig.loaded();
    // The stored keys stay put, so the extra keys must give way. A spans 30 to 405 and would cover
    // both AC10, built at 30, and AC11, built at 375.
    EXPECT_EQ(geometryOf(*form->keyPad().control(0)), (Geometry{30, 2520, 375, 375, true}));
    EXPECT_EQ(geometryOf(*form->keyPad().control(16)), (Geometry{30, 2040, 375, 375, true}));
    for (const std::size_t shown : {kOe, kOe + 1, kIso}) EXPECT_TRUE(form->keyPad().extraControl(shown).isVisible());
    EXPECT_FALSE(anExtraKeyCoversAKey(*form));
}

TEST(Arrangement, LikeAPcKeyboardAndBackRestoresEveryKeyExactly) {
    Rig rig = withLayouts({kGermanWithExtras, kUsWithExtras});
    auto form = rig.loaded();
    KeyPad& keys = form->keyPad();
    // The user's own changes, which switching back must keep.
    keys.control(12)->move(4000, 2100);
    keys.setExtraKeyHiddenByUser(kOe + 1, true);
    // Taken after both changes and on the German layout, so the comparison further down must also
    // run on group 0.
    const std::vector<Geometry> asBuilt = everyKey(*form);

    choose(*form, Arrangement::LikePc);
    EXPECT_EQ(rig.settings.read("Quorvane", "Options", "Arrangement", ""), "PC");
    EXPECT_EQ(geometryOf(*keys.control(57)), (Geometry{6150, 1560, 465, 375, true}));  // Enter
    // On an ISO layout SHT shrinks to make room: it spans 120 to 495 and the ISO key 600 to 975,
    // which is where the built SHT ends (360 + 615).
    EXPECT_EQ(geometryOf(*keys.control(44)), (Geometry{120, 2040, 375, 375, true}));   // SHT, ISO
    EXPECT_EQ(geometryOf(keys.extraControl(kOe)), (Geometry{5280, 1560, 375, 375, true}));
    // Hidden by the user above, yet shown here: hiding a key in one arrangement does not hide it
    // in the other.
    EXPECT_TRUE(keys.extraControl(kOe + 1).isVisible());
    EXPECT_EQ(geometryOf(keys.extraControl(kIso)), (Geometry{600, 2040, 375, 375, true}));
    EXPECT_TRUE(keys.extraControl(kSuper).isVisible());
    EXPECT_TRUE(keys.extraControl(kMenu).isVisible());
    EXPECT_FALSE(anExtraKeyCoversAKey(*form));
    // On US, an ANSI layout, the SHT gets its width back.
    layoutOf(rig).switchGroup(1);
    EXPECT_FALSE(keys.extraControl(kIso).isVisible());
    EXPECT_EQ(geometryOf(*keys.control(44)), (Geometry{360, 2040, 615, 375, true}));
    layoutOf(rig).switchGroup(0);

    choose(*form, Arrangement::AsBuilt);
    const std::vector<Geometry> back = everyKey(*form);
    ASSERT_EQ(back.size(), asBuilt.size());
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i], asBuilt[i]) << "key " << i << " in table order";

    // Without Follow Keyboard Layout the PC arrangement has no effect: the key table as built.
    choose(*form, Arrangement::LikePc);
    // The PC choice is still in force here; turning the follower off alone brings back the built
    // Enter and hides all extra keys.
    form->layoutFollower().setOn(false);
    EXPECT_EQ(geometryOf(*keys.control(57)), (Geometry{5280, 1560, 1095, 375, true}));
    for (std::size_t i = 0; i < kExtraKeyCount; ++i) EXPECT_FALSE(keys.extraControl(i).isVisible()) << i;
}

TEST(Arrangement, ThePcArrangementAndTheExtraKeysPlacesSurviveARestart) {
    Rig rig = withLayouts({kGermanWithExtras});
    {
        auto form = rig.loaded();
        choose(*form, Arrangement::LikePc);
        // A place and a hidden flag that differ from the PC defaults, so the next window can only
        // get them from the saved record.
        form->keyPad().extraControl(kOe).move(3000, 2880);
        form->keyPad().setExtraKeyHiddenByUser(kMenu, true);
        form->layoutPanel().onSaveKeysClicked();
    }
    {
        auto form = rig.loaded();
        KeyPad& keys = form->keyPad();
        EXPECT_EQ(geometryOf(keys.extraControl(kOe)), (Geometry{3000, 2880, 375, 375, true}));
        EXPECT_FALSE(keys.extraControl(kMenu).isVisible());
        EXPECT_TRUE(keys.extraControl(kSuper).isVisible());
        EXPECT_EQ(keys.control(57)->width(), 465);
        // Back to the built arrangement from a record saved in the PC one: the built places.
        choose(*form, Arrangement::AsBuilt);
        EXPECT_EQ(geometryOf(*keys.control(57)), (Geometry{5280, 1560, 1095, 375, true}));
        EXPECT_EQ(geometryOf(*keys.control(44)), (Geometry{360, 2040, 615, 375, true}));
        // The place saved in the PC arrangement, 3000, must not leak into the built one.
        EXPECT_EQ(keys.extraControl(kOe).left(), extraLayoutKeys()[kOe].left);
        EXPECT_FALSE(keys.extraControl(kSuper).isVisible());
    }
    // Set Defaults empties the extra keys' record with the key record, and puts them back.
    auto form = rig.loaded();
    form->keyPad().extraControl(kIso).move(4000, 2900);
    QTest::mouseClick(form->layoutPanel().setDefaultsButton(), Qt::LeftButton);
    EXPECT_EQ(stored(rig, "key3"), "");
    EXPECT_EQ(geometryOf(form->keyPad().extraControl(kIso)), (Geometry{30, 2040, 300, 375, true}));
}

TEST(Arrangement, SetDefaultsInThePcArrangementPutsEveryKeyAtItsPcPlace) {
    Rig rig = withLayouts({kGermanWithExtras});
    rig.settings.write("Quorvane", "Options", "Arrangement", "PC");
    auto form = rig.loaded();
    // The defaults differ from the built places by a twip on F12 alone.
    QTest::mouseClick(form->layoutPanel().setDefaultsButton(), Qt::LeftButton);
    // The baseline is taken after a first Set Defaults, so both lists come from the same button
    // and the F12 difference cannot show.
    const std::vector<Geometry> pc = everyKey(*form);
    KeyPad& keys = form->keyPad();
    EXPECT_EQ(keys.control(57)->width(), 465);
    // One change of each kind, a width, a place and a hidden flag, for the second click to undo.
    keys.control(57)->setWidth(900);
    keys.extraControl(kSuper).move(3000, 2880);
    keys.setExtraKeyHiddenByUser(kMenu, true);
    QTest::mouseClick(form->layoutPanel().setDefaultsButton(), Qt::LeftButton);
    const std::vector<Geometry> after = everyKey(*form);
    ASSERT_EQ(after.size(), pc.size());
    for (std::size_t i = 0; i < pc.size(); ++i) EXPECT_EQ(after[i], pc[i]) << "key " << i << " in table order";
}

TEST(Arrangement, ADamagedExtraKeyRecordAndAnUnknownArrangementLoadWhatTheyCan) {
    Rig rig = withLayouts({kGermanWithExtras});
    rig.settings.write("Quorvane", "Options", "Arrangement", "Dvorak");
    {
        auto form = rig.loaded();
        form->layoutPanel().onSaveKeysClicked();
    }
    // Damaged fields, a name no key has, a record cut short.
    rig.settings.write("Quorvane", "Keys", "key3", "Qwerty;AC10;x;280;;-60;maybe;ZZZZ;1;2;3;4;True;LSGT;375");
    auto form = rig.loaded();
    KeyPad& keys = form->keyPad();
    // Each field is judged by itself. For AC10, "x" as height and the empty top fall back to 375
    // and 2520, 280 and -60 are taken as width and left, and "maybe" leaves the key visible.
    EXPECT_EQ(geometryOf(keys.extraControl(kOe)), (Geometry{-60, 2520, 280, 375, true}));
    // The cut record gives this key only a height, equal to the built one, so all of its geometry
    // is as built.
    EXPECT_EQ(geometryOf(keys.extraControl(kIso)), (Geometry{30, 2040, 300, 375, true}));
    // An arrangement no choice offers is the built one, and ticks no choice.
    EXPECT_EQ(keys.control(57)->width(), 1095);
    for (const QAction* item : form->arrangementOption().menu()->actions()) EXPECT_FALSE(item->isChecked());
}

TEST(Arrangement, SuperArmsTheNextKeyAndClickedTwiceGoesOutAloneAndMenuIsAKey) {
    Rig rig = withLayouts({kUsWithExtras});
    // Super and Menu are shown in the PC arrangement; as built, Super is hidden and could not be
    // clicked.
    rig.settings.write("Quorvane", "Options", "Arrangement", "PC");
    auto form = rig.loaded();
    KeyPad& keys = form->keyPad();
    KeyButton* super = keys.extraButton(kSuper);
    ASSERT_TRUE(keys.extraControl(kSuper).isVisible());
    EXPECT_EQ(super->accessibleName(), QStringLiteral("Super"));
    QTest::mouseClick(super, Qt::LeftButton);
    EXPECT_TRUE(super->face().state.armed);
    QTest::mouseClick(keys.button(16), Qt::LeftButton);  // Q
    EXPECT_FALSE(super->face().state.armed);
    QTest::mouseClick(super, Qt::LeftButton);
    QTest::mouseClick(super, Qt::LeftButton);
    QTest::mouseClick(keys.extraButton(kMenu), Qt::LeftButton);
    // Five clicks, three sends. The click that arms Super sends nothing by itself: it becomes the
    // # before q, or a lone {SUPER} when the second click comes.
    EXPECT_EQ(rig.sender.sent, (std::vector<std::string>{"#{q}", "{SUPER}", "{MENU}"}));
}

TEST(Arrangement, TheKeySelectorSizesHidesAndShowsAnExtraKeyByName) {
    Rig rig = withLayouts({kGermanWithExtras, kUsWithExtras});
    auto form = rig.loaded();
    SizingPanel& sizing = form->sizingPanel();
    sizing.keySelector()->setCurrentIndex(sizing.keySelector()->findText(QStringLiteral("Left of Z")));
    // Selecting first makes the typed digits replace the old width instead of adding to it.
    sizing.widthBox()->selectAll();
    QTest::keyClicks(sizing.widthBox(), "250");
    // The width already follows the typing, before the Set button is clicked.
    EXPECT_EQ(form->keyPad().extraControl(kIso).width(), 250);
    sizing.hideOption()->setChecked(true);
    QTest::mouseClick(sizing.setButton(), Qt::LeftButton);
    EXPECT_FALSE(form->keyPad().extraControl(kIso).isVisible());
    // Another layout and back does not bring it back; the user hid it.
    layoutOf(rig).switchGroup(1);
    layoutOf(rig).switchGroup(0);
    EXPECT_FALSE(form->keyPad().extraControl(kIso).isVisible());
    sizing.showOption()->setChecked(true);
    QTest::mouseClick(sizing.setButton(), Qt::LeftButton);
    EXPECT_TRUE(form->keyPad().extraControl(kIso).isVisible());
}

}  // namespace
}  // namespace quorvane
