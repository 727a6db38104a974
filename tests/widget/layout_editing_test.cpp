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

constexpr auto kSelectAKey = "Please Select a Key";
constexpr auto kMustBeNumeric = "The value entered must be numberic";

// The window on screen with "Moveable" chosen, as a user drags in it.
bool shownMoveable(Form1& form) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return false;
    form.Option3()->click();
    return true;
}

void select(Form1& form, const char* text) { form.Combo1()->setEditText(QString::fromUtf8(text)); }

TEST(KeySelectorList, HoldsTheEntriesInOrderWithNothingChosen) {
    Rig rig;
    auto form = rig.loaded();
    QComboBox* combo = form->Combo1();
    ASSERT_EQ(combo->count(), 78);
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
    for (const Case& c : {Case{"A", 0}, Case{"ALT", 49}, Case{"SHT", 51}, Case{"f1", kNone}}) {
        SCOPED_TRACE(c.typed);
        Rig rig;
        auto form = rig.loaded();
        std::map<KeyIndex, float> before;
        for (const KeyInfo& key : everyKey()) before[key.index] = form->keyControl(key.index)->Height();
        QLineEdit* selector = form->Combo1()->lineEdit();
        QTest::mouseClick(selector, Qt::LeftButton);
        // What the real activation does after that click: the window and the box get the focus.
        form->show();
        QApplication::setActiveWindow(form.get());
        selector->setFocus();
        ASSERT_TRUE(selector->hasFocus());
        QTest::keyClicks(selector, c.typed);
        EXPECT_EQ(form->Combo1()->currentText(), QString::fromUtf8(c.typed));
        form->Text1()->selectAll();
        QTest::keyClicks(form->Text1(), "500");
        for (const KeyInfo& key : everyKey())
            EXPECT_EQ(form->keyControl(key.index)->Height(), key.index == c.key ? 500 : before[key.index]) << key.index;
        EXPECT_TRUE(rig.messages.shown.isEmpty());
    }
}

TEST(KeySelectorTyping, PickingFromTheListStillSelects) {
    Rig rig;
    auto form = rig.loaded();
    const float otherAltWidth = form->keyControl(49)->Width();
    form->Combo1()->setCurrentIndex(form->Combo1()->findText("ALT1"));
    form->Text2()->selectAll();
    QTest::keyClicks(form->Text2(), "600");
    EXPECT_EQ(form->keyControl(47)->Width(), 600);
    EXPECT_EQ(form->keyControl(49)->Width(), otherAltWidth);
}

TEST(Sizing, TypingIntoHeightResizesTheSelectedKeyAtEveryChange) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "A");
    std::vector<float> heights;
    QObject::connect(form->Text1(), &QLineEdit::textChanged, [&] { heights.push_back(form->keyControl(0)->Height()); });
    form->Text1()->selectAll();
    QTest::keyClicks(form->Text1(), "500");
    EXPECT_EQ(heights, (std::vector<float>{5, 50, 500}));
    EXPECT_TRUE(rig.messages.shown.isEmpty());
}

TEST(Sizing, ClearingTheBoxWithOneKeyWarnsAndResetsTo375) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "A");
    form->Text1()->setText("600");
    form->Text1()->clear();
    EXPECT_EQ(rig.messages.shown, QStringList{kMustBeNumeric});
    EXPECT_EQ(form->Text1()->text(), "375");
    EXPECT_EQ(form->keyControl(0)->Height(), 375);
}

TEST(Sizing, EmptySelectorWarnsAndChangesNothing) {
    Rig rig;
    auto form = rig.loaded();
    QTest::keyClicks(form->Text1(), "9");
    EXPECT_EQ(rig.messages.shown, QStringList{kSelectAKey});
    EXPECT_EQ(form->Text1()->text(), "3759");
    EXPECT_EQ(form->keyControl(0)->Height(), 375);
    select(*form, "   ");
    rig.messages.shown.clear();
    form->Command12_Click();
    EXPECT_EQ(rig.messages.shown, (QStringList{kSelectAKey, kSelectAKey}));
}

TEST(Sizing, AllWithTextThatIsNoNumberChangesNothingSilently) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "all");
    form->Text1()->setText("abc");
    EXPECT_TRUE(rig.messages.shown.isEmpty());
    for (const KeyInfo& key : everyKey()) EXPECT_EQ(form->keyControl(key.index)->Height(), 375);
}

TEST(Sizing, AllResizesEveryKeyAndTheKeysOnlyButton) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "ALL");
    form->Text2()->setText("420.5");
    for (const KeyInfo& key : everyKey()) EXPECT_EQ(form->keyControl(key.index)->Width(), 420.5f);
    EXPECT_EQ(form->Command19().Width(), 420.5f);
}

TEST(Sizing, KeysOnlyWidthResizesOnlyThatButton) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "KeysOnly");
    form->Text2()->setText("600");
    EXPECT_EQ(form->Command19().Width(), 600);
    EXPECT_EQ(form->keyControl(0)->Width(), 375);
    EXPECT_EQ(form->keyControl(48)->Width(), 2535);
}

TEST(Sizing, RefusedSizesAreSkippedSilently) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "B");
    for (const char* text : {"-20", "1e39", "9999999"}) form->Text1()->setText(text);
    EXPECT_EQ(form->keyControl(1)->Height(), 375);
    EXPECT_TRUE(rig.messages.shown.isEmpty());
}

TEST(ShowHide, AllHideThenShowCoversEveryKeyAndTheKeysOnlyButton) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "ALL");
    form->Option5()->setChecked(true);
    QTest::mouseClick(form->commandButton(12), Qt::LeftButton);
    for (const KeyInfo& key : everyKey()) EXPECT_FALSE(form->keyControl(key.index)->Visible()) << key.index;
    EXPECT_FALSE(form->Command19().Visible());
    form->Option4()->setChecked(true);
    form->Command12_Click();
    for (const KeyInfo& key : everyKey()) EXPECT_TRUE(form->keyControl(key.index)->Visible()) << key.index;
    EXPECT_TRUE(form->Command19().Visible());
}

TEST(ShowHide, SetReappliesSizesThenHidesTheNamedKey) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "Up");
    form->Text1()->blockSignals(true);
    form->Text1()->setText("300");
    form->Text1()->blockSignals(false);
    form->Option5()->setChecked(true);
    form->Command12_Click();
    EXPECT_EQ(form->keyControl(73)->Height(), 300);
    EXPECT_FALSE(form->keyControl(73)->Visible());
    EXPECT_TRUE(form->keyControl(70)->Visible());
}

TEST(ShowHide, SetWithTextsThatAreNoNumbersResetsBothBoxesThenHides) {
    Rig rig;
    auto form = rig.loaded();
    select(*form, "C");
    form->keyControl(2)->setHeight(700);
    form->keyControl(2)->setWidth(800);
    for (QLineEdit* box : {form->Text1(), form->Text2()}) {
        box->blockSignals(true);
        box->setText("abc");
        box->blockSignals(false);
    }
    form->Option5()->setChecked(true);
    form->Command12_Click();
    EXPECT_EQ(rig.messages.shown, (QStringList{kMustBeNumeric, kMustBeNumeric}));
    EXPECT_EQ(form->Text1()->text(), "375");
    EXPECT_EQ(form->Text2()->text(), "375");
    EXPECT_EQ(form->keyControl(2)->Height(), 375);
    EXPECT_EQ(form->keyControl(2)->Width(), 375);
    EXPECT_FALSE(form->keyControl(2)->Visible());
}

TEST(Modes, MoveableMakesPressesDragAndLockedMakesKeysTypeAgain) {
    Rig rig;
    auto form = rig.loaded();
    ASSERT_TRUE(shownMoveable(*form));
    KeyButton* key = form->keyButton(0);
    const TwipsPerPixel tpp = form->twipsPerPixel();
    // Press on A, move over bare background at (20, 260) in the client area, release.
    QTest::mousePress(key, Qt::LeftButton, {}, QPoint(5, 5));
    const QPoint target = key->mapFrom(form->clientArea(), QPoint(20, 260));
    QTest::mouseMove(key, target);
    QTest::mouseRelease(key, Qt::LeftButton, {}, target);
    EXPECT_TRUE(rig.sender.sent.empty());
    EXPECT_FLOAT_EQ(form->keyControl(0)->Left(), static_cast<float>(20 * tpp.x));
    EXPECT_FLOAT_EQ(form->keyControl(0)->Top(), static_cast<float>(260 * tpp.y));
    EXPECT_EQ(key->pos(), QPoint(20, 260));

    // "Always on Top" drags instead of toggling.
    QTest::mouseClick(form->check1Box(), Qt::LeftButton);
    EXPECT_FALSE(form->check1Box()->isChecked());
    EXPECT_TRUE(rig.windowSystem.above.empty());

    form->Option2()->click();
    QTest::mouseClick(key, Qt::LeftButton);
    EXPECT_EQ(rig.sender.sent, std::vector<std::string>{"{a}"});
}

TEST(Modes, AKeyDoesNotMoveWhileThePointerIsOverAnotherControl) {
    Rig rig;
    auto form = rig.loaded();
    ASSERT_TRUE(shownMoveable(*form));
    KeyButton* key = form->keyButton(0);
    QTest::mousePress(key, Qt::LeftButton, {}, QPoint(5, 5));
    const QPoint overS = key->mapFromGlobal(form->keyButton(18)->mapToGlobal(QPoint(5, 5)));
    QTest::mouseMove(key, overS);
    QTest::mouseRelease(key, Qt::LeftButton, {}, overS);
    EXPECT_EQ(form->keyControl(0)->Left(), 960);
    EXPECT_EQ(form->keyControl(0)->Top(), 1560);
}

TEST(Modes, PanelsDragWithTheirContentsAndTheirButtonsStillWork) {
    Rig rig;
    auto form = rig.loaded();
    ASSERT_TRUE(shownMoveable(*form));
    QWidget* panel = form->Frame3().widget();
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(2, 2));
    const QPoint target = panel->mapFrom(form->clientArea(), QPoint(4, 10));
    QTest::mouseMove(panel, target);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, target);
    EXPECT_EQ(panel->pos(), QPoint(4, 10));
    EXPECT_EQ(form->commandButton(7)->parentWidget(), panel);
    // The KeysOnly button and the panels' controls stay usable in this mode.
    EXPECT_EQ(form->Command19().dragMode(), DragMode::Manual);
    QTest::mouseClick(form->commandButton(15), Qt::LeftButton);
    EXPECT_EQ(form->Frame3().Left(), 959);
    EXPECT_EQ(form->keyControl(0)->dragMode(), DragMode::Automatic);
}

// In Moveable mode the panels' labels and the blank part of their radio
// buttons are part of the controls, not of the panel's background.
TEST(Modes, PressesOnControlsInsidePanelsNeverDragThePanel) {
    Rig rig;
    auto form = rig.loaded();
    ASSERT_TRUE(shownMoveable(*form));
    for (FormControl* panel : {&form->Frame1(), &form->Frame2(), &form->Frame3()}) panel->setDragMode(DragMode::Automatic);
    std::vector<QWidget*> controls;
    for (FormControl* panel : {&form->Frame1(), &form->Frame2(), &form->Frame3()})
        for (QWidget* child : panel->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            // A press on the selector opens its list, which takes the press in any case.
            if (!qobject_cast<QComboBox*>(child)) controls.push_back(child);
    ASSERT_EQ(controls.size(), 16u);
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->metaObject()->className());
        QWidget* panel = control->parentWidget();
        const QPoint before = panel->pos();
        // The control's far right end: blank on a radio button, empty text area on a label.
        const QPoint press(control->width() - 2, control->height() / 2);
        QTest::mousePress(control, Qt::LeftButton, {}, press);
        const QPoint target = control->mapFrom(form->clientArea(), QPoint(4, 10));
        QTest::mouseMove(control, target);
        QTest::mouseRelease(control, Qt::LeftButton, {}, target);
        EXPECT_EQ(panel->pos(), before);
    }
    // The panels' bare background still drags them.
    QWidget* panel = form->Frame2().widget();
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(2, 2));
    const QPoint target = panel->mapFrom(form->clientArea(), QPoint(4, 10));
    QTest::mouseMove(panel, target);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, target);
    EXPECT_EQ(panel->pos(), QPoint(4, 10));
}

}  // namespace
}  // namespace quorvane
