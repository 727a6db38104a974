// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "doubles.h"
#include "keyboard/key_button.h"
#include "layout/default_layout.h"
#include "startup/startup_question.h"

namespace quorvane {
namespace {

using testing::Rig;

// Exercises the keyboard window as a whole. Tests build a Rig, take a form from it, act through
// clicks, menu actions or window calls, and then read both the widgets and the Rig's own records
// of sent texts, activation and icon. The click helper goes by key index, which is not a running
// count, since some numbers have no key. Modifiers stay armed between clicks in a test, so the
// order of clicks decides what is sent.
void click(KeyboardWindow& form, int index) { QTest::mouseClick(form.keyPad().button(index), Qt::LeftButton); }

TEST(KeyboardWindow, ClicksOnKeysSendTheirTextsWithStickyModifiers) {
    Rig rig;
    auto form = rig.loaded();
    // SHT, A, CTR, ALT, C, CL, A, 7, CL, Enter
    for (const int index : {44, 0, 50, 47, 2, 43, 0, 33, 43, 57}) click(*form, index);
    const std::vector<std::string> expected{"+{a}", "^%{c}", "{CAPSLOCK}", "{A}", "{7}", "{CAPSLOCK}", "{ENTER}"};
    EXPECT_EQ(rig.sender.sent, expected);
    EXPECT_TRUE(rig.sender.waited);
    // Activation is handed back before each send, and only then.
    EXPECT_EQ(rig.activation.handedBack, static_cast<int>(expected.size()));
}

TEST(KeyboardWindow, ModifierKeysShowTheirStateInBoldCaptions) {
    Rig rig;
    auto form = rig.loaded();
    click(*form, 44);
    // Each Shift key keeps its own bold mark, but both share the single shiftArmed flag, so marks
    // and flag can disagree.
    click(*form, 51);
    EXPECT_TRUE(form->keyPad().button(44)->isBold());
    EXPECT_TRUE(form->keyPad().button(51)->isBold());
    click(*form, 44);  // left Shift off again: the flag follows it, right keeps its mark
    EXPECT_FALSE(form->keyPad().button(44)->isBold());
    EXPECT_TRUE(form->keyPad().button(51)->isBold());
    EXPECT_FALSE(form->keyPad().modifiers().shiftArmed);
    click(*form, 43);  // CL clears the modifier marks and marks itself
    EXPECT_FALSE(form->keyPad().button(51)->isBold());
    EXPECT_TRUE(form->keyPad().button(43)->isBold());
    click(*form, 0);
    // No + before {A}: Caps Lock dropped the pending Shift, and the capital comes from Caps Lock
    // alone. The letter then leaves the Caps Lock mark standing.
    EXPECT_EQ(rig.sender.sent, (std::vector<std::string>{"{CAPSLOCK}", "{A}"}));
    EXPECT_TRUE(form->keyPad().button(43)->isBold());
}

TEST(KeyboardWindow, EveryKeyClickedInAnyOrderNeverLeavesAModifierPending) {
    Rig rig;
    auto form = rig.loaded();
    // Running the keys forwards and then backwards gives each neighbouring pair in both orders.
    for (const KeyInfo& key : everyKey()) click(*form, key.index);
    for (auto it = everyKey().rbegin(); it != everyKey().rend(); ++it) click(*form, it->index);
    // Either pass may end on a modifier, so a plain letter follows to use up whatever is still
    // armed.
    click(*form, 0);
    EXPECT_FALSE(form->keyPad().modifiers().shiftArmed || form->keyPad().modifiers().ctrlArmed ||
                 form->keyPad().modifiers().altArmed);
    // A lower-case text without prefix shows that Caps Lock is off again as well, since it was
    // clicked once in each pass.
    EXPECT_EQ(rig.sender.sent.back(), "{a}");
}

TEST(KeyboardWindow, KeysStandAtTheirBuiltPlacesInTwipsAndPixels) {
    Rig rig;
    auto form = rig.loaded();
    // Controls report twips while Qt widgets report pixels, so the form's own factor is needed to
    // compare them. At 15 twips per pixel, 8760 by 4155 twips is 584 by 277 pixels.
    const TwipsPerPixel tpp = form->twipsPerPixel();
    for (const DefaultKeyGeometry& built : builtKeyLayout()) {
        const PlacedWidget* key = form->keyPad().control(built.index);
        // An index without a key yields null, as 6 and 113 do below, so the test stops here before
        // using the pointer.
        ASSERT_NE(key, nullptr) << built.index;
        EXPECT_EQ(key->left(), built.left) << built.index;
        EXPECT_EQ(key->top(), built.top) << built.index;
        EXPECT_EQ(key->width(), built.width) << built.index;
        EXPECT_EQ(key->height(), built.height) << built.index;
        EXPECT_EQ(form->keyPad().button(built.index)->x(), twipsToPixels(built.left, tpp.x)) << built.index;
        EXPECT_TRUE(key->isVisible());
    }
    // These literals pin two places independently of the table, so a wrong table entry for them
    // cannot pass by agreeing with itself.
    EXPECT_EQ(form->keyPad().control(104)->left(), 6000);
    EXPECT_EQ(form->keyPad().control(112)->top(), 1559);
    EXPECT_EQ(form->keyPad().control(6), nullptr);
    EXPECT_EQ(form->keyPad().control(113), nullptr);
    // The client area below the menu bar is 8760 x 4155 twips.
    EXPECT_EQ(form->clientArea()->width(), twipsToPixels(8760, tpp.x));
    EXPECT_EQ(form->clientArea()->height(), twipsToPixels(4155, tpp.y));
}

TEST(KeyboardWindow, ControlsCaptionsAndMenusAreThere) {
    Rig rig;
    auto form = rig.loaded();
    // Only the start is fixed; the rest of the title may vary.
    EXPECT_TRUE(form->windowTitle().startsWith("Quorvane 2.1 - "));
    const std::pair<QPushButton*, const char*> buttons[] = {{form->commandsPanel().exitButton(), "E&xit"},
                                                            {form->commandsPanel().helpButton(), "&Help"},
                                                            {form->commandsPanel().minimizeButton(), "&Minimize"},
                                                            {form->commandsPanel().informationButton(), "&Information"},
                                                            {form->sizingPanel().setButton(), "Set"},
                                                            {form->layoutPanel().setDefaultsButton(), "Set Defaults"},
                                                            {form->layoutPanel().saveKeysButton(), "Save Keys"},
                                                            {form->keysOnlyMode().button(), "KeysOnly"}};
    for (const auto& [button, caption] : buttons) EXPECT_EQ(button->text(), caption);
    EXPECT_EQ(form->alwaysOnTop().box()->text(), "Always on Top");
    EXPECT_FALSE(form->alwaysOnTop().box()->isChecked());
    EXPECT_EQ(form->sizingPanel().heightBox()->text(), "375");
    EXPECT_EQ(form->sizingPanel().widthBox()->text(), "375");
    EXPECT_TRUE(form->layoutPanel().lockedOption()->isChecked());
    EXPECT_TRUE(form->sizingPanel().showOption()->isChecked());
    // Flattens the menus into one string: each menu's title, then its items, with a star after a
    // checked one. A separator has no text, so it shows up as two bars in a row. Every top-level
    // action must own a submenu, because menu() is used unchecked.
    QStringList menus;
    for (QAction* menu : form->menuBar()->actions()) {
        menus << menu->text();
        for (QAction* item : menu->menu()->actions()) menus << item->text() + (item->isChecked() ? "*" : "");
    }
    EXPECT_EQ(menus.join("|"),
              "&File|&Information|&Help|E&xit|&Options|Show Info Menu*|Show Configuartion Menu*|"
              "&Show Moveable Menu*||Word Suggestions|Hover to Type|Scanning||&Preferences…||"
              "Set Defaults|&Help|&Information|&Help");
    // Left edges and width are in twips, not pixels.
    EXPECT_EQ(form->layoutPanel().frame().left(), 7320);
    EXPECT_EQ(form->sizingPanel().frame().left(), 4560);
    EXPECT_EQ(form->commandsPanel().frame().left(), 960);
    EXPECT_EQ(form->alwaysOnTop().control().width(), 975);
}

TEST(KeyboardWindow, KeysNeverTakeTheFocus) {
    Rig rig;
    auto form = rig.loaded();
    // The window flag and the keys' focus policy work together: both are needed so that a click
    // leaves the focus with the application being typed into.
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    for (const KeyInfo& key : everyKey()) EXPECT_EQ(form->keyPad().button(key.index)->focusPolicy(), Qt::NoFocus);
    // A press in the Height box asks for the focus so the physical keyboard can type there.
    QTest::mousePress(form->sizingPanel().heightBox(), Qt::LeftButton);
    EXPECT_EQ(rig.activation.taken, 1);
}

TEST(KeyboardWindow, ExitRemovesTheIconAndClosesTheQuestionWindow) {
    // With false, the Rig's form has a question window, which the next check confirms before it is
    // used.
    Rig rig(false);
    auto form = rig.loaded();
    ASSERT_NE(form->questionWindow(), nullptr);
    // Minimising shows the icon, so there is one for Exit to remove.
    form->minimize();
    EXPECT_TRUE(rig.icon.isShown);
    form->exitMenuItem()->trigger();
    EXPECT_FALSE(rig.icon.isShown);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->questionWindow()->isVisible());
}

TEST(KeyboardWindow, CloseBoxEndsWithoutRemovingTheIcon) {
    Rig rig;
    auto form = rig.loaded();
    // Puts the icon up first; otherwise a count of zero removals would prove nothing.
    form->minimize();
    form->show();
    form->close();
    EXPECT_FALSE(form->isVisible());
    // This is where the close box differs from the Exit item, which does take the icon away.
    EXPECT_EQ(rig.icon.removes, 0);
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

TEST(KeyboardWindow, KeysAreBuiltDraggableAndTheStartStepsLockThemAfterTheSavedLayout) {
    testing::Rig rig;
    rig.settings.write("Quorvane", "Keys", "key1", "375;375;100;200;False;");
    // Built directly rather than through rig.loaded(), because the state between construction and
    // load() has to be seen.
    KeyboardWindow form(rig.services());
    EXPECT_EQ(form.keyPad().control(0)->dragMode(), DragMode::Automatic);
    EXPECT_EQ(form.layoutPanel().frame().dragMode(), DragMode::Automatic);
    form.load();
    EXPECT_EQ(form.keyPad().control(0)->dragMode(), DragMode::Manual);
    EXPECT_EQ(form.layoutPanel().frame().dragMode(), DragMode::Manual);
    // The stored entry key1 belongs to index 0, and its False field hides the key. Being hidden
    // does not exempt it from the lock checked above.
    EXPECT_FALSE(form.keyPad().control(0)->isVisible());  // the saved layout was in force first
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.keyPad().modifiers().shiftArmed || form.keyPad().modifiers().capsLock);
}

}  // namespace
}  // namespace quorvane
