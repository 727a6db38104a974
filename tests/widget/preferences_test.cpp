// SPDX-License-Identifier: GPL-3.0-or-later
// The Preferences window: every control stores what its menu item stores and
// shows what is stored; switch keys are chosen by pressing them; the window
// works with the keyboard's own keys and closes by scanning alone.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "access/access_controller.h"
#include "doubles.h"
#include "fake_switch_keys.h"
#include "fixed_predictor.h"
#include "keyboard/key_button.h"
#include "keyboard/key_pad.h"
#include "preferences/preference_controls.h"
#include "preferences/preferences_page.h"
#include "preferences/preferences_window.h"
#include "preferences/switch_key_capture.h"
#include "scanning/scan_controller.h"
#include "suggestions/word_suggestions.h"

namespace quorvane {
namespace {

using testing::FakeSwitchKeys;
using testing::FixedPredictor;

constexpr KeyIndex kEscKey = 87;
constexpr KeyIndex kTabKey = 42;
constexpr KeyIndex kSpaceKey = 48;
// X key symbols, as a key event from the X server carries them.
constexpr quint32 kXSpace = 0x20;
constexpr quint32 kXReturn = 0xff0d;
constexpr quint32 kXEscape = 0xff1b;
constexpr quint32 kXShiftL = 0xffe1;
constexpr quint32 kXF11 = 0xffc8;

// A loaded keyboard with stored options, word suggestions that can load,
// switches pressed by the test, and keys that arrive in our own windows.
struct PreferencesRig : testing::Rig {
    explicit PreferencesRig(std::initializer_list<std::pair<const char*, const char*>> stored = {}) {
        for (const auto& [key, value] : stored) settings.write("Quorvane", "Options", key, value);
        form = std::make_unique<KeyboardWindow>(services());
        form->wordSuggestions().setPredictorLoader([](const PredictorOptions&) {
            return PredictorLoad{std::make_unique<FixedPredictor>(std::vector<std::string>{"them"}), {}, {}};
        });
        auto owned = std::make_unique<FakeSwitchKeys>();
        switches = owned.get();
        form->scanController().setSwitchKeys(std::move(owned));
        form->load();
        sender.deliver = [](std::string_view text) { deliverToFocus(text); };
    }

    // The keys the keyboard sends, typed into whichever of our widgets has the focus.
    static void deliverToFocus(std::string_view text) {
        const std::pair<std::string_view, Qt::Key> keys[] = {
            {"{ESC}", Qt::Key_Escape}, {"{TAB}", Qt::Key_Tab}, {"{ }", Qt::Key_Space}};
        for (const auto& [sent, key] : keys) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
            if (sent == text && target) QTest::keyClick(target, key);
        }
    }

    PreferencesWindow& open() {
        form->preferencesMenuItem()->trigger();
        PreferencesWindow* window = form->preferencesWindow();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return *window;
    }
    std::string stored(const char* key) { return settings.read("Quorvane", "Options", key, "-"); }

    std::unique_ptr<KeyboardWindow> form;
    FakeSwitchKeys* switches = nullptr;
};

// Brings the control's page forward with a click on its tab, as a user would.
void showPageOf(PreferencesWindow& window, QWidget* control) {
    QWidget* page = control;
    while (page && !qobject_cast<PreferencesPage*>(page)) page = page->parentWidget();
    ASSERT_NE(page, nullptr);
    QTabBar* tabs = window.pages()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(window.pages()->indexOf(page)).center());
    ASSERT_EQ(window.pages()->currentWidget(), page);
}

QCheckBox* checkBox(PreferencesWindow& window, const QString& caption) {
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        if (box->text() == caption) return box;
    return nullptr;
}

QRadioButton* choice(PreferencesWindow& window, const QString& group, const QString& caption) {
    for (QGroupBox* box : window.findChildren<QGroupBox*>()) {
        if (box->title() != group) continue;
        for (QRadioButton* button : box->findChildren<QRadioButton*>())
            if (plainCaption(button->text()) == caption) return button;
    }
    return nullptr;
}

// Where a user clicks a check box or radio button: on its mark (the
// widget is as wide as the page, and only the mark and caption take clicks).
void clickMark(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
}

// A control of the window: a check box by its caption, or a choice as "Group/Choice".
QAbstractButton* control(PreferencesWindow& window, const QString& name) {
    const qsizetype slash = name.indexOf(u'/');
    if (slash < 0) return checkBox(window, name);
    return choice(window, name.left(slash), name.mid(slash + 1));
}

TEST(Preferences, EachControlStoresWhatItsMenuItemStores) {
    const struct {
        const char* control;
        const char* key;
        const char* stored;
    } cases[] = {
        {"Repeat Held Keys", "RepeatKeys", "0"},
        {"Follow Keyboard Layout", "FollowLayout", "0"},
        {"Word Suggestions", "WordSuggestions", "1"},
        {"Smart Punctuation", "SmartPunctuation", "0"},
        {"Learn New Words", "LearnWords", "1"},
        {"Hover to Type", "HoverToType", "1"},
        {"Hover Delay/1.5 s", "HoverDelay", "1500"},
        {"Scanning/Step", "Scanning", "2"},
        {"Scan Speed/2 Seconds", "ScanInterval", "2000"},
        {"Zoom/150 %", "Zoom", "150"},
        {"Dock/Bottom", "Dock", "1"},
        {"Colours/High Contrast", "Colours", "1"},
        {"Legend Size/Large", "LegendSize", "140"},
    };
    PreferencesRig rig;
    PreferencesWindow& window = rig.open();
    for (const auto& c : cases) {
        QAbstractButton* button = control(window, QString::fromUtf8(c.control));
        ASSERT_NE(button, nullptr) << c.control;
        showPageOf(window, button);
        clickMark(button);
        EXPECT_EQ(rig.stored(c.key), c.stored) << c.control;
        EXPECT_TRUE(button->isChecked() == (std::string(c.stored) != "0") ||
                    std::string(c.control).find('/') != std::string::npos)
            << c.control;
    }
    // Applied at once, not only stored.
    EXPECT_EQ(rig.form->scanController().mode(), ScanMode::Step);
    EXPECT_TRUE(rig.form->wordSuggestions().isOn());
}

TEST(Preferences, ControlsShowWhatIsStoredAndFollowTheMenu) {
    PreferencesRig rig({{"Zoom", "125"},
                        {"HoverDelay", "1200"},
                        {"Colours", "2"},
                        {"Scanning", "1"},
                        {"RepeatKeys", "0"},
                        {"Dock", "junk"}});
    PreferencesWindow& window = rig.open();
    const std::pair<const char*, bool> shown[] = {
        {"Zoom/125 %", true}, {"Zoom/100 %", false},       {"Colours/Dark", true},   {"Scanning/Automatic", true},
        {"Dock/None", true},  {"Repeat Held Keys", false}, {"Hover to Type", false}, {"Word Suggestions", false},
    };
    for (const auto& [name, checked] : shown) {
        QAbstractButton* button = control(window, QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->isChecked(), checked) << name;
    }
    // A stored delay no choice offers ticks none.
    for (QRadioButton* button : window.findChildren<QRadioButton*>()) {
        if (qobject_cast<QGroupBox*>(button->parentWidget())->title() == "Hover Delay") {
            EXPECT_FALSE(button->isChecked()) << button->text().toStdString();
        }
    }

    // The menu's quick switch and the window agree whichever is used.
    rig.form->access().hoverToTypeMenuItem()->trigger();
    EXPECT_TRUE(checkBox(window, "Hover to Type")->isChecked());
    // Smart Punctuation waits for Word Suggestions, in the menu and here.
    EXPECT_FALSE(checkBox(window, "Smart Punctuation")->isEnabled());
    clickMark(checkBox(window, "Word Suggestions"));
    EXPECT_TRUE(checkBox(window, "Smart Punctuation")->isEnabled());
    // Without an accessibility bus the item is greyed out with its reason; so is the box.
    QCheckBox* autoShow = checkBox(window, "Show for Text Fields");
    EXPECT_FALSE(autoShow->isEnabled());
    EXPECT_FALSE(autoShow->toolTip().isEmpty());
}

TEST(Preferences, TheMenuKeepsTheClassicItemsQuickSwitchesAndPreferences) {
    PreferencesRig rig;
    QStringList items;
    for (QAction* item : rig.form->optionsMenu()->actions()) items << item->text();
    EXPECT_EQ(items.join("|"),
              "Show Info Menu|Show Configuartion Menu|&Show Moveable Menu||Word Suggestions|Hover to Type|"
              "Scanning||&Preferences…||Set Defaults");
    // Built when first opened, not at start: most sessions never open it.
    EXPECT_EQ(rig.form->preferencesWindow(), nullptr);
    EXPECT_TRUE(rig.form->findChildren<PreferencesPage*>().isEmpty());
    // Opened twice, one window.
    PreferencesWindow& first = rig.open();
    EXPECT_EQ(&rig.open(), &first);
    // It does not cover the keyboard where the screen leaves room.
    EXPECT_FALSE(first.frameGeometry().intersects(rig.form->frameGeometry()) &&
                 first.screen()->availableGeometry().height() >=
                     first.frameGeometry().height() + rig.form->frameGeometry().height());
}

TEST(Preferences, EveryMnemonicOnAPageIsItsOwn) {
    // An Alt+letter two controls share only moves the focus between them.
    PreferencesRig rig;
    PreferencesWindow& window = rig.open();
    QTabBar* tabs = window.pages()->tabBar();
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QStringList letters;
        for (int tab = 0; tab < tabs->count(); ++tab) letters << QKeySequence::mnemonic(tabs->tabText(tab)).toString();
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
            if (button->isVisible()) letters << QKeySequence::mnemonic(button->text()).toString();
        letters.removeAll(QString());
        letters.sort();
        EXPECT_EQ(letters.size(), QSet<QString>(letters.begin(), letters.end()).size())
            << tabs->tabText(page).toStdString() << ": " << letters.join(" ").toStdString();
    }
}

// Presses a key with the X key symbol the server would give it.
void pressKey(QWidget* target, Qt::Key key, quint32 keysym) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, 0, keysym, 0);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, 0, keysym, 0);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

SwitchKeyCapture* capture(PreferencesWindow& window, const QString& button) {
    for (SwitchKeyCapture* capture : window.findChildren<SwitchKeyCapture*>())
        if (capture->setButton()->text() == button) return capture;
    return nullptr;
}

TEST(Preferences, ASwitchKeyIsSetByPressingItCancelledOrRefused) {
    PreferencesRig rig({{"Scanning", "2"}});
    PreferencesWindow& window = rig.open();
    SwitchKeyCapture* select = capture(window, "Set Select &Key…");
    ASSERT_NE(select, nullptr);
    showPageOf(window, select);
    EXPECT_EQ(select->keyLabel()->text(), "F12");

    // Escape and Cancel both keep the key, and give the keyboard back.
    QTest::mouseClick(select->setButton(), Qt::LeftButton);
    ASSERT_EQ(QWidget::keyboardGrabber(), select);
    pressKey(QWidget::keyboardGrabber(), Qt::Key_Escape, kXEscape);
    EXPECT_FALSE(select->isCapturing());
    QTest::mouseClick(select->setButton(), Qt::LeftButton);
    QTest::mouseClick(select->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(select->isCapturing());
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_EQ(rig.stored("ScanSelectKey"), "-");

    // A modifier and the other switch's key are refused, saying why; the next key may do.
    QTest::mouseClick(select->setButton(), Qt::LeftButton);
    pressKey(QWidget::keyboardGrabber(), Qt::Key_Shift, kXShiftL);
    EXPECT_TRUE(select->isCapturing());
    EXPECT_TRUE(select->messageLabel()->text().contains("Shift_L")) << select->messageLabel()->text().toStdString();
    pressKey(QWidget::keyboardGrabber(), Qt::Key_F11, kXF11);
    EXPECT_TRUE(select->messageLabel()->text().contains("other switch"));
    EXPECT_EQ(rig.stored("ScanSelectKey"), "-");
    pressKey(QWidget::keyboardGrabber(), Qt::Key_Space, kXSpace);
    EXPECT_FALSE(select->isCapturing());
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_EQ(rig.stored("ScanSelectKey"), "space");
    EXPECT_EQ(select->keyLabel()->text(), "space");

    SwitchKeyCapture* next = capture(window, "Set Ne&xt Key…");
    QTest::mouseClick(next->setButton(), Qt::LeftButton);
    pressKey(QWidget::keyboardGrabber(), Qt::Key_Return, kXReturn);
    EXPECT_EQ(rig.stored("ScanNextKey"), "Return");
    // The running scan took the new keys at once.
    ASSERT_FALSE(rig.switches->starts.empty());
    EXPECT_EQ(rig.switches->starts.back(), (std::pair<std::string, std::string>{"space", "Return"}));

    // Listening ends by itself, keeping the key, if no key comes.
    select->setTimeout(std::chrono::milliseconds{30});
    QTest::mouseClick(select->setButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([select] { return !select->isCapturing(); }, 1000));
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_EQ(rig.stored("ScanSelectKey"), "space");

    // Closing the window while it listens gives the keyboard back.
    QTest::mouseClick(next->setButton(), Qt::LeftButton);
    window.close();
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_EQ(rig.stored("ScanNextKey"), "Return");
}

TEST(Preferences, TheKeyboardsOwnKeysWorkTheWindow) {
    PreferencesRig rig;
    PreferencesWindow& window = rig.open();
    window.pages()->tabBar()->setFocus();
    // Tab to the first box, Space to untick it: clicked on the keyboard.
    QTest::mouseClick(rig.form->keyPad().button(kTabKey), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), checkBox(window, "Repeat Held Keys"));
    QTest::mouseClick(rig.form->keyPad().button(kSpaceKey), Qt::LeftButton);
    EXPECT_EQ(rig.stored("RepeatKeys"), "0");
    QTest::mouseClick(rig.form->keyPad().button(kEscKey), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST(Preferences, ScanningAloneClosesTheWindow) {
    PreferencesRig rig({{"Scanning", "2"}});
    PreferencesWindow& window = rig.open();
    ScanController& scan = rig.form->scanController();
    ASSERT_TRUE(rig.switches->active);
    const auto lit = [&scan] {
        const auto& keys = scan.highlight().keys;
        return std::find(keys.begin(), keys.end(), kEscKey) != keys.end();
    };
    for (int i = 0; i < 30 && !lit(); ++i) rig.switches->next();
    ASSERT_TRUE(lit());
    rig.switches->select();
    for (int i = 0; i < 30 && scan.highlight().keys != std::vector<KeyIndex>{kEscKey}; ++i) rig.switches->next();
    rig.switches->select();
    EXPECT_EQ(rig.sender.sent.back(), "{ESC}");
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace quorvane
