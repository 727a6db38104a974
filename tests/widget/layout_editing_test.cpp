// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "doubles.h"
#include "keyboard/key_button.h"
#include <QLabel>
#include <map>

namespace quorvane {
namespace {

using testing::Rig;

// Both texts are compared whole and letter for letter with what the window showed, so a reworded
// message in the window must be reworded here too.
constexpr auto kSelectAKey = "Please Select a Key";
constexpr auto kMustBeNumeric = "The value entered must be numberic";

// The window on screen with "Moveable" chosen, as a user drags in it.
bool shownMoveable(KeyboardWindow& form) {
    // The window has to be exposed before the option is clicked: the drags below depend on real
    // positions on the screen. On a timeout the function returns false with the mode unchanged,
    // and the callers' ASSERT_TRUE ends the test there.
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return false;
    form.layoutPanel().moveableOption()->click();
    return true;
}

void select(KeyboardWindow& form, const char* text) {
    // Replaces the text of the editable box as typing would, without picking a list entry, so the
    // name need not be in the list: blanks can be passed too.
    form.sizingPanel().keySelector()->setEditText(QString::fromUtf8(text));
}

TEST(KeySelectorList, HoldsTheEntriesInOrderWithNothingChosen) {
    Rig rig;
    auto form = rig.loaded();
    QComboBox* combo = form->sizingPanel().keySelector();
    ASSERT_EQ(combo->count(), 85);
    // ALL takes place 0, so in these checks a key stands one place after its index in the key
    // table: A is key 0 and entry 1.
    EXPECT_EQ(combo->itemText(0), "ALL");
    EXPECT_EQ(combo->itemText(1), "A");
    EXPECT_EQ(combo->itemText(27), "0");
    EXPECT_EQ(combo->itemText(77), "Right");
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_TRUE(combo->isEditable());
}

// What a user types into the selector names the key, never a longer list entry
// that merely starts with it.
TEST(KeySelectorTyping, TypedTextSelectsTheKeyItNames) {
    struct Case {
        const char* typed;
        KeyIndex key;
    };
    // Captions compare with their letter case, so "f1" names no key at all
    // (completed, it would have become "F1").
    constexpr KeyIndex kNone = -1;
    // No key has the index -1, so for "f1" the loop below expects every key to keep its height.
    // "A" and "ALT" are the risky ones: both also begin other entries, such as ALL and ALT1.
    for (const Case& c : {Case{"A", 0}, Case{"ALT", 49}, Case{"SHT", 51}, Case{"f1", kNone}}) {
        SCOPED_TRACE(c.typed);
        Rig rig;
        auto form = rig.loaded();
        std::map<KeyIndex, float> before;
        // Heights from before the typing, by key index, so that the test can tell the named key's
        // change from a change to any other key.
        for (const KeyInfo& key : everyKey()) before[key.index] = form->keyPad().control(key.index)->height();
        QLineEdit* selector = form->sizingPanel().keySelector()->lineEdit();
        QTest::mouseClick(selector, Qt::LeftButton);
        // What the real activation does after that click: the window and the box get the focus.
        form->show();
        QApplication::setActiveWindow(form.get());
        selector->setFocus();
        ASSERT_TRUE(selector->hasFocus());
        QTest::keyClicks(selector, c.typed);
        // Inline completion would already show here, as text longer than what was typed.
        EXPECT_EQ(form->sizingPanel().keySelector()->currentText(), QString::fromUtf8(c.typed));
        // Selected text is replaced by the first digit; without this the digits would be added to
        // the number already in the box.
        form->sizingPanel().heightBox()->selectAll();
        QTest::keyClicks(form->sizingPanel().heightBox(), "500");
        for (const KeyInfo& key : everyKey())
            EXPECT_EQ(form->keyPad().control(key.index)->height(), key.index == c.key ? 500 : before[key.index])
                << key.index;
        // A name that fits no key is passed over without a message, unlike an empty selector.
        EXPECT_TRUE(rig.messages.shown.isEmpty());
    }
}

TEST(KeySelectorTyping, PickingFromTheListStillSelects) {
    Rig rig;
    auto form = rig.loaded();
    const float otherAltWidth = form->keyPad().control(49)->width();
    // Goes by the list index instead of the text. ALT1 is key 47 and plain ALT is key 49, so the
    // two widths below show that the right one of two similar names was taken.
    form->sizingPanel().keySelector()->setCurrentIndex(form->sizingPanel().keySelector()->findText("ALT1"));
    form->sizingPanel().widthBox()->selectAll();
    QTest::keyClicks(form->sizingPanel().widthBox(), "600");
    EXPECT_EQ(form->keyPad().control(47)->width(), 600);
    EXPECT_EQ(form->keyPad().control(49)->width(), otherAltWidth);
}

TEST(Sizing, TypingIntoHeightResizesTheSelectedKeyAtEveryChange) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "A");
    std::vector<float> heights;
    // Qt runs slots in the order they were connected, so this one sees the height after the
    // window's own slot has set it. Run before it, the list would read 375, 5, 50.
    QObject::connect(form->sizingPanel().heightBox(), &QLineEdit::textChanged,
                     [&] { heights.push_back(form->keyPad().control(0)->height()); });
    form->sizingPanel().heightBox()->selectAll();
    QTest::keyClicks(form->sizingPanel().heightBox(), "500");
    EXPECT_EQ(heights, (std::vector<float>{5, 50, 500}));
    EXPECT_TRUE(rig.messages.shown.isEmpty());
}

TEST(Sizing, ClearingTheBoxWithOneKeyWarnsAndResetsTo375) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "A");
    form->sizingPanel().heightBox()->setText("600");
    // The 600 set before this makes the reset visible in the key as well as in the box. Putting
    // 375 back changes the text once more, and that change must not warn again: exactly one
    // message is expected.
    form->sizingPanel().heightBox()->clear();
    EXPECT_EQ(rig.messages.shown, QStringList{kMustBeNumeric});
    EXPECT_EQ(form->sizingPanel().heightBox()->text(), "375");
    EXPECT_EQ(form->keyPad().control(0)->height(), 375);
}

TEST(Sizing, EmptySelectorWarnsAndChangesNothing) {
    Rig rig;
    auto form = rig.loaded();
    QTest::keyClicks(form->sizingPanel().heightBox(), "9");
    EXPECT_EQ(rig.messages.shown, QStringList{kSelectAKey});
    // The typed digit stays in the box, added to the 375 there; without a key to apply it to, the
    // text is neither undone nor used.
    EXPECT_EQ(form->sizingPanel().heightBox()->text(), "3759");
    EXPECT_EQ(form->keyPad().control(0)->height(), 375);
    // Three blanks count as an empty selector. One Set then gives the message twice, where the
    // change to a single box above gave it once.
    select(*form, "   ");
    rig.messages.shown.clear();
    form->sizingPanel().onSetClicked();
    EXPECT_EQ(rig.messages.shown, (QStringList{kSelectAKey, kSelectAKey}));
}

TEST(Sizing, AllWithTextThatIsNoNumberChangesNothingSilently) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "all");
    // With one key named, a text that is no number warns and resets the box. With all of them
    // named it must do neither to the keys nor show a message.
    form->sizingPanel().heightBox()->setText("abc");
    EXPECT_TRUE(rig.messages.shown.isEmpty());
    for (const KeyInfo& key : everyKey()) EXPECT_EQ(form->keyPad().control(key.index)->height(), 375);
}

TEST(Sizing, AllResizesEveryKeyAndTheKeysOnlyButton) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "ALL");
    form->sizingPanel().widthBox()->setText("420.5");
    // The size is kept as typed, not rounded to whole pixels. 420.5 has an exact float value, so
    // comparing with == is sound here.
    for (const KeyInfo& key : everyKey()) EXPECT_EQ(form->keyPad().control(key.index)->width(), 420.5f);
    EXPECT_EQ(form->keysOnlyMode().control().width(), 420.5f);
}

TEST(Sizing, KeysOnlyWidthResizesOnlyThatButton) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "KeysOnly");
    form->sizingPanel().widthBox()->setText("600");
    EXPECT_EQ(form->keysOnlyMode().control().width(), 600);
    // Key 0 has the common width and key 48 a width of its own; both must come through unchanged.
    EXPECT_EQ(form->keyPad().control(0)->width(), 375);
    EXPECT_EQ(form->keyPad().control(48)->width(), 2535);
}

TEST(Sizing, RefusedSizesAreSkippedSilently) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "B");
    // All three are numbers, so the message about numeric values does not apply: one is negative,
    // one is beyond float's range of about 3.4e38, and one fits a float but is refused as a size.
    // Reading the height once at the end is enough, since a refused text does not undo an earlier
    // accepted one.
    for (const char* text : {"-20", "1e39", "9999999"}) form->sizingPanel().heightBox()->setText(text);
    EXPECT_EQ(form->keyPad().control(1)->height(), 375);
    EXPECT_TRUE(rig.messages.shown.isEmpty());
}

TEST(ShowHide, AllHideThenShowCoversEveryKeyAndTheKeysOnlyButton) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "ALL");
    // Hiding comes first so that the second half has something to bring back. This half goes
    // through a click on the button, the other calls its handler directly.
    form->sizingPanel().hideOption()->setChecked(true);
    QTest::mouseClick(form->sizingPanel().setButton(), Qt::LeftButton);
    for (const KeyInfo& key : everyKey()) EXPECT_FALSE(form->keyPad().control(key.index)->isVisible()) << key.index;
    EXPECT_FALSE(form->keysOnlyMode().control().isVisible());
    form->sizingPanel().showOption()->setChecked(true);
    form->sizingPanel().onSetClicked();
    for (const KeyInfo& key : everyKey()) EXPECT_TRUE(form->keyPad().control(key.index)->isVisible()) << key.index;
    EXPECT_TRUE(form->keysOnlyMode().control().isVisible());
}

TEST(ShowHide, SetReappliesSizesThenHidesTheNamedKey) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "Up");
    // With signals blocked the box holds 300 while the key keeps its old height, so the 300 found
    // below can have come from Set alone. Unblocked, the text change itself would have resized the
    // key.
    form->sizingPanel().heightBox()->blockSignals(true);
    form->sizingPanel().heightBox()->setText("300");
    form->sizingPanel().heightBox()->blockSignals(false);
    form->sizingPanel().hideOption()->setChecked(true);
    form->sizingPanel().onSetClicked();
    EXPECT_EQ(form->keyPad().control(73)->height(), 300);
    EXPECT_FALSE(form->keyPad().control(73)->isVisible());
    EXPECT_TRUE(form->keyPad().control(70)->isVisible());
}

TEST(ShowHide, SetWithTextsThatAreNoNumbersResetsBothBoxesThenHides) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "C");
    // Sizes other than 375, set past the boxes, so that the 375 expected below proves a reset and
    // is not just the starting size.
    form->keyPad().control(2)->setHeight(700);
    form->keyPad().control(2)->setWidth(800);
    for (QLineEdit* box : {form->sizingPanel().heightBox(), form->sizingPanel().widthBox()}) {
        box->blockSignals(true);
        box->setText("abc");
        box->blockSignals(false);
    }
    form->sizingPanel().hideOption()->setChecked(true);
    form->sizingPanel().onSetClicked();
    EXPECT_EQ(rig.messages.shown, (QStringList{kMustBeNumeric, kMustBeNumeric}));
    EXPECT_EQ(form->sizingPanel().heightBox()->text(), "375");
    EXPECT_EQ(form->sizingPanel().widthBox()->text(), "375");
    EXPECT_EQ(form->keyPad().control(2)->height(), 375);
    EXPECT_EQ(form->keyPad().control(2)->width(), 375);
    // The two warnings do not stop Set: the key is still hidden afterwards.
    EXPECT_FALSE(form->keyPad().control(2)->isVisible());
}

TEST(Modes, MoveableMakesPressesDragAndLockedMakesKeysTypeAgain) {
    Rig rig;
    auto form = rig.loaded();
    ASSERT_TRUE(shownMoveable(*form));
    KeyButton* key = form->keyPad().button(0);
    const TwipsPerPixel tpp = form->twipsPerPixel();
    // Press on A, move over bare background at (20, 260) in the client area, release.
    QTest::mousePress(key, Qt::LeftButton, {}, QPoint(5, 5));
    // QTest takes points in the widget's own coordinates, so the drop point is translated from the
    // client area while the key is still in its old place.
    const QPoint target = key->mapFrom(form->clientArea(), QPoint(20, 260));
    QTest::mouseMove(key, target);
    QTest::mouseRelease(key, Qt::LeftButton, {}, target);
    EXPECT_TRUE(rig.sender.sent.empty());
    // The key's top left corner lands on the pointer; the 5 pixels between corner and press are
    // not kept, or it would stand at (15, 255). At 15 twips to the pixel, (20, 260) is 300 and
    // 3900 twips.
    EXPECT_FLOAT_EQ(form->keyPad().control(0)->left(), static_cast<float>(20 * tpp.x));
    EXPECT_FLOAT_EQ(form->keyPad().control(0)->top(), static_cast<float>(260 * tpp.y));
    EXPECT_EQ(key->pos(), QPoint(20, 260));

    // "Always on Top" drags instead of toggling.
    QTest::mouseClick(form->alwaysOnTop().box(), Qt::LeftButton);
    EXPECT_FALSE(form->alwaysOnTop().box()->isChecked());
    EXPECT_TRUE(rig.windowSystem.above.empty());

    form->layoutPanel().lockedOption()->click();
    QTest::mouseClick(key, Qt::LeftButton);
    EXPECT_EQ(rig.sender.sent, std::vector<std::string>{"{a}"});
}

TEST(Modes, AKeyDoesNotMoveWhileThePointerIsOverAnotherControl) {
    Rig rig;
    auto form = rig.loaded();
    ASSERT_TRUE(shownMoveable(*form));
    KeyButton* key = form->keyPad().button(0);
    QTest::mousePress(key, Qt::LeftButton, {}, QPoint(5, 5));
    // The way from S to A goes through global coordinates because mapFrom() needs an ancestor, and
    // S is not one of A's.
    const QPoint overS = key->mapFromGlobal(form->keyPad().button(18)->mapToGlobal(QPoint(5, 5)));
    QTest::mouseMove(key, overS);
    QTest::mouseRelease(key, Qt::LeftButton, {}, overS);
    // A drop over another control is dropped altogether: the key is still at its starting place in
    // twips.
    EXPECT_EQ(form->keyPad().control(0)->left(), 960);
    EXPECT_EQ(form->keyPad().control(0)->top(), 1560);
}

TEST(Modes, PanelsDragWithTheirContentsAndTheirButtonsStillWork) {
    Rig rig;
    auto form = rig.loaded();
    ASSERT_TRUE(shownMoveable(*form));
    QWidget* panel = form->commandsPanel().frame().widget();
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(2, 2));
    const QPoint target = panel->mapFrom(form->clientArea(), QPoint(4, 10));
    QTest::mouseMove(panel, target);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, target);
    EXPECT_EQ(panel->pos(), QPoint(4, 10));
    // The button is still the panel's child, so it moved along without being placed itself.
    EXPECT_EQ(form->commandsPanel().informationButton()->parentWidget(), panel);
    // The KeysOnly button and the panels' controls stay usable in this mode.
    EXPECT_EQ(form->keysOnlyMode().control().dragMode(), DragMode::Manual);
    QTest::mouseClick(form->layoutPanel().setDefaultsButton(), Qt::LeftButton);
    // Set Defaults puts the dragged panel back at its stored default place but leaves the mode
    // alone: keys still drag.
    EXPECT_EQ(form->commandsPanel().frame().left(), 959);
    EXPECT_EQ(form->keyPad().control(0)->dragMode(), DragMode::Automatic);
}

// In Moveable mode the panels' labels and the blank part of their radio
// buttons are part of the controls, not of the panel's background.
TEST(Modes, PressesOnControlsInsidePanelsNeverDragThePanel) {
    Rig rig;
    auto form = rig.loaded();
    ASSERT_TRUE(shownMoveable(*form));
    // Makes all three panels draggable for certain. Otherwise a panel could stay put simply
    // because it does not drag, and the loop below would pass without testing anything.
    for (PlacedWidget* panel :
         {&form->layoutPanel().frame(), &form->sizingPanel().frame(), &form->commandsPanel().frame()})
        panel->setDragMode(DragMode::Automatic);
    std::vector<QWidget*> controls;
    for (PlacedWidget* panel :
         {&form->layoutPanel().frame(), &form->sizingPanel().frame(), &form->commandsPanel().frame()})
        for (QWidget* child : panel->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            // A press on the selector opens its list, which takes the press in any case.
            if (!qobject_cast<QComboBox*>(child)) controls.push_back(child);
    // Guards against a loop over too few controls. Adding or removing a direct child of a panel
    // changes this number.
    ASSERT_EQ(controls.size(), 16u);
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->metaObject()->className());
        QWidget* panel = control->parentWidget();
        const QPoint before = panel->pos();
        // The control's far right end: blank on a radio button, empty text area on a label.
        const QPoint press(control->width() - 2, control->height() / 2);
        // Qt hands a mouse press that a widget ignores on to its parent, which is how a press on a
        // label could reach the panel and drag it.
        QTest::mousePress(control, Qt::LeftButton, {}, press);
        const QPoint target = control->mapFrom(form->clientArea(), QPoint(4, 10));
        QTest::mouseMove(control, target);
        // Released outside the control, so no button or option counts as clicked and the mode
        // stays Moveable for the next round.
        QTest::mouseRelease(control, Qt::LeftButton, {}, target);
        EXPECT_EQ(panel->pos(), before);
    }
    // The panels' bare background still drags them.
    QWidget* panel = form->sizingPanel().frame().widget();
    // The same drop point as in the loop: that the panel lands there shows the point accepts a
    // drop, so the panels above stayed because of where the press was.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(2, 2));
    const QPoint target = panel->mapFrom(form->clientArea(), QPoint(4, 10));
    QTest::mouseMove(panel, target);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, target);
    EXPECT_EQ(panel->pos(), QPoint(4, 10));
}

}  // namespace
}  // namespace quorvane
