// SPDX-License-Identifier: GPL-3.0-or-later
// Switch scanning wired into the keyboard window: the menus and what they
// store, the switches driving the scan, a chosen key typing as a click does,
// and when the switch keys are held and released.
#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doubles.h"
#include "extra_key_layouts.h"
#include "fake_switch_keys.h"
#include "fixed_predictor.h"
#include "keyboard/key_button.h"
#include "keyboard/layout_keys.h"
#include "language/layout_follower.h"
#include "platform/switch_keys.h"
#include "scanning/scan_controller.h"
#include "scanning/scan_order.h"
#include "suggestions/suggestion_strip.h"
#include "suggestions/word_suggestions.h"
#include "keyboard/key_face.h"
#include "keyboard/key_painter.h"

namespace quorvane {
namespace {

using testing::Rig;

using testing::FakeSwitchKeys;
using testing::FixedPredictor;

// A loaded window whose scanning switches are a FakeSwitchKeys; with
// `words`, word suggestions on, offering those; with `layout`, following it.
struct ScanRig : Rig {
    explicit ScanRig(std::string_view scanning = "0", std::string_view interval = "",
                     std::optional<std::vector<std::string>> words = std::nullopt,
                     std::shared_ptr<KeyboardLayout> layout = nullptr) {
        keyboardLayout = std::move(layout);
        settings.write("Quorvane", "Options", "Scanning", scanning);
        if (!interval.empty()) settings.write("Quorvane", "Options", "ScanInterval", interval);
        if (words) settings.write("Quorvane", "Options", "WordSuggestions", "1");
        form = std::make_unique<KeyboardWindow>(services());
        if (words) {
            form->wordSuggestions().setPredictorLoader([words](const PredictorOptions&) {
                return PredictorLoad{std::make_unique<FixedPredictor>(*words), {}, {}};
            });
            form->wordSuggestions().setActiveWindowProbe([] { return std::uint64_t{0}; });
        }
        auto owned = std::make_unique<FakeSwitchKeys>();
        switches = owned.get();
        scan().setSwitchKeys(std::move(owned));
        form->load();
        settle();
    }
    ScanController& scan() { return form->scanController(); }
    std::string stored(std::string_view key) { return settings.read("Quorvane", "Options", key, "(none)"); }
    // Showing and hiding take effect once the window's events have run.
    static void settle() { QTest::qWait(20); }

    // Walks the scan to a key with the switches, highlighting it.
    void highlight(KeyIndex index) {
        auto has = [index](const ScanHighlight& h) {
            return std::find(h.keys.begin(), h.keys.end(), index) != h.keys.end();
        };
        for (int i = 0; i < 20 && !has(scan().highlight()); ++i) switches->next();
        ASSERT_TRUE(has(scan().highlight())) << "no row holds key " << index;
        switches->select();
        for (int i = 0; i < 30 && scan().highlight().keys != std::vector<KeyIndex>{index}; ++i) switches->next();
        ASSERT_EQ(scan().highlight().keys, std::vector<KeyIndex>{index});
    }
    // ... and chooses it.
    void choose(KeyIndex index) {
        highlight(index);
        switches->select();
    }
    // One pass with the "next" switch from the first row: each row's targets.
    ScanRows rows() {
        ScanRows seen;
        EXPECT_EQ(scan().highlight().row, 0);
        do {
            seen.push_back(scan().highlight().keys);
            switches->next();
        } while (scan().highlight().row != 0 && seen.size() < 30);
        return seen;
    }
    // One pass from the first row into every row and through all its keys,
    // choosing none: every target highlighted on its own.
    std::vector<KeyIndex> everyTarget() {
        std::vector<KeyIndex> seen;
        EXPECT_EQ(scan().highlight().row, 0);
        do {
            switches->select();
            for (; scan().highlight().level == ScanLevel::Key && seen.size() < 300; switches->next())
                seen.push_back(scan().highlight().keys.front());
            switches->next();
        } while (scan().highlight().row != 0 && seen.size() < 300);
        return seen;
    }

    std::unique_ptr<KeyboardWindow> form;
    FakeSwitchKeys* switches = nullptr;
};

QStringList captions(const QMenu* menu) {
    QStringList list;
    for (const QAction* item : menu->actions()) list << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return list;
}

QString ticked(const QMenu* menu) {
    for (const QAction* item : menu->actions())
        if (item->isChecked()) return item->text();
    return {};
}

TEST(Scanning, MenusSitBeforeSetDefaultsAndStoreTheChoices) {
    ScanRig rig;
    const QStringList options = captions(rig.form->optionsMenu());
    const qsizetype scanning = options.indexOf(QStringLiteral("Scanning"));
    EXPECT_EQ(options.mid(scanning), (QStringList{"Scanning", "-", "&Preferences…", "-", "Set Defaults"}));
    EXPECT_EQ(captions(rig.scan().scanningMenu()), (QStringList{"Off", "Automatic", "Step"}));
    EXPECT_EQ(captions(rig.scan().speedMenu()),
              (QStringList{"0.5 Seconds", "0.75 Seconds", "1 Second", "1.5 Seconds", "2 Seconds", "3 Seconds"}));
    EXPECT_EQ(ticked(rig.scan().scanningMenu()), "Off");
    EXPECT_EQ(ticked(rig.scan().speedMenu()), "1 Second");

    const struct {
        const char* menuItem;
        const char* key;
        const char* stored;
    } cases[] = {
        {"Step", "Scanning", "2"},
        {"Automatic", "Scanning", "1"},
        {"Off", "Scanning", "0"},
        {"0.5 Seconds", "ScanInterval", "500"},
        {"0.75 Seconds", "ScanInterval", "750"},
        {"3 Seconds", "ScanInterval", "3000"},
    };
    for (const auto& c : cases) {
        QMenu* menu = std::string_view(c.key) == "Scanning" ? rig.scan().scanningMenu() : rig.scan().speedMenu();
        for (QAction* item : menu->actions())
            if (item->text() == c.menuItem) item->trigger();
        EXPECT_EQ(rig.stored(c.key), c.stored) << c.menuItem;
        EXPECT_EQ(ticked(menu), c.menuItem);
    }
}

TEST(Scanning, StoredValuesTickTheirMenuItems) {
    const struct {
        const char* scanning;
        const char* interval;
        const char* mode;
        const char* speed;
    } cases[] = {
        {"2", "750", "Step", "0.75 Seconds"},
        {"1", "3000", "Automatic", "3 Seconds"},
        {"3", "99999", "Off", "1 Second"},  // unusable values read as the defaults
        {" 2x", "400", "Off", ""},          // a valid interval the menu does not offer ticks nothing
    };
    for (const auto& c : cases) {
        ScanRig rig(c.scanning, c.interval);
        EXPECT_EQ(ticked(rig.scan().scanningMenu()), c.mode) << c.scanning;
        EXPECT_EQ(ticked(rig.scan().speedMenu()), c.speed) << c.interval;
    }
}

TEST(Scanning, StepSwitchesChooseKeysThatTypeAsClicksDo) {
    ScanRig rig("2");
    ASSERT_TRUE(rig.switches->active);
    EXPECT_EQ(rig.switches->starts.back(), (std::pair<std::string, std::string>{"F12", "F11"}));
    // The first row is highlighted at once: Esc first.
    ASSERT_EQ(rig.scan().highlight().level, ScanLevel::Row);
    EXPECT_EQ(rig.scan().highlight().keys.front(), 87);

    rig.switches->select();  // into the first row
    rig.switches->select();  // Esc
    rig.switches->next();    // second row
    rig.switches->select();
    rig.switches->select();  // its first key
    EXPECT_EQ(rig.sender.sent, (std::vector<std::string>{"{ESC}", "{`}"}));
    EXPECT_EQ(rig.activation.handedBack, 2);
    EXPECT_EQ(rig.activation.taken, 0);

    // Sticky modifiers and Caps Lock, exactly as clicks on the same keys.
    Rig clicked;
    auto reference = clicked.loaded();
    rig.sender.sent.clear();
    for (const KeyIndex index : {KeyIndex{44}, KeyIndex{0}, KeyIndex{50}, KeyIndex{47}, KeyIndex{2}, KeyIndex{43},
                                 KeyIndex{0}, KeyIndex{43}, KeyIndex{57}}) {
        rig.choose(index);
        QTest::mouseClick(reference->keyPad().button(index), Qt::LeftButton);
        EXPECT_EQ(rig.form->keyPad().button(index)->isBold(), reference->keyPad().button(index)->isBold()) << index;
    }
    EXPECT_EQ(rig.sender.sent, clicked.sender.sent);
    EXPECT_EQ(rig.sender.sent.size(), 6u);
}

TEST(Scanning, TheHighlightOutlinesTheKeysAndLetsClicksThrough) {
    ScanRig rig("2");
    QWidget* client = rig.form->clientArea();
    const std::vector<KeyIndex> row = rig.scan().highlight().keys;
    ASSERT_GT(row.size(), 1u);
    EXPECT_EQ(rig.scan().outlinedKeys(), row);
    EXPECT_EQ(rig.scan().outlinedKeys().front(), 87);
    for (const KeyIndex index : row) EXPECT_TRUE(rig.form->keyPad().button(index)->isScanHighlighted()) << index;
    EXPECT_FALSE(rig.form->keyPad().button(0)->isScanHighlighted());

    // Painted: a key's edge takes the outline colour, its middle does not.
    const QColor outline = toQColor(standardKeyColours().scanOutline);
    const QImage image = client->grab().toImage();
    const QRect esc = rig.form->keyPad().button(87)->geometry();
    EXPECT_EQ(image.pixelColor(esc.left() + 1, esc.center().y()), outline);
    EXPECT_EQ(image.pixelColor(esc.left() + KeyPainter::kScanOutlineWidth - 1, esc.center().y()), outline);
    EXPECT_NE(image.pixelColor(esc.center()), outline);
    const QRect a = rig.form->keyPad().button(0)->geometry();
    EXPECT_NE(image.pixelColor(a.left() + 1, a.center().y()), outline);

    // The pointer still reaches the key under the outline.
    EXPECT_EQ(client->childAt(esc.topLeft() + QPoint(1, 1)), rig.form->keyPad().button(87));

    rig.switches->select();
    EXPECT_EQ(rig.scan().outlinedKeys(), std::vector<KeyIndex>{87});
    EXPECT_FALSE(rig.form->keyPad().button(row.back())->isScanHighlighted());
    rig.scan().chooseMode(ScanMode::Off);
    EXPECT_TRUE(rig.scan().outlinedKeys().empty());
    EXPECT_FALSE(rig.form->keyPad().button(87)->isScanHighlighted());
}

TEST(Scanning, EachPassTakesTheKeysWhereTheyAreNow) {
    ScanRig rig("2");
    // Esc hidden and A moved up into the first row while the first pass runs.
    rig.form->keyPad().control(87)->setVisible(false);
    rig.form->keyPad().control(0)->move(9000, 120);
    EXPECT_EQ(rig.scan().highlight().keys.front(), 87);
    for (int i = 0; i < 6; ++i) rig.switches->next();  // round to the first row again
    const std::vector<KeyIndex>& first = rig.scan().highlight().keys;
    EXPECT_EQ(std::count(first.begin(), first.end(), KeyIndex{87}), 0);
    EXPECT_EQ(first.back(), 0);
}

TEST(Scanning, MoveableModePausesAndLockedStartsAgainAtTheFirstRow) {
    ScanRig rig("2");
    rig.switches->next();
    QTest::mouseClick(rig.form->layoutPanel().moveableOption(), Qt::LeftButton);
    EXPECT_TRUE(rig.scan().isPaused());
    EXPECT_EQ(rig.scan().highlight().level, ScanLevel::None);
    EXPECT_TRUE(rig.scan().outlinedKeys().empty());
    rig.switches->select();
    rig.switches->select();
    EXPECT_TRUE(rig.sender.sent.empty());
    QTest::mouseClick(rig.form->layoutPanel().lockedOption(), Qt::LeftButton);
    EXPECT_FALSE(rig.scan().isPaused());
    EXPECT_EQ(rig.scan().highlight().row, 0);
}

TEST(Scanning, TheSwitchKeysAreHeldOnlyWhileScanningIsOnAndTheWindowShown) {
    ScanRig rig("2");
    ASSERT_TRUE(rig.switches->active);
    rig.form->minimize();  // into the notification area
    ScanRig::settle();
    EXPECT_FALSE(rig.switches->active);
    EXPECT_TRUE(rig.scan().isPaused());
    rig.form->onNotificationIconPressed(false);
    ScanRig::settle();
    EXPECT_TRUE(rig.switches->active);
    EXPECT_FALSE(rig.scan().isPaused());

    // Automatic needs only "select": "next" stays with the applications.
    rig.scan().modeMenuItem(ScanMode::Automatic)->trigger();
    EXPECT_TRUE(rig.switches->active);
    EXPECT_EQ(rig.switches->starts.back(), (std::pair<std::string, std::string>{"F12", ""}));

    rig.scan().modeMenuItem(ScanMode::Off)->trigger();
    EXPECT_FALSE(rig.switches->active);
    rig.form->close();
    EXPECT_FALSE(rig.switches->active);
}

TEST(Scanning, StoredSwitchKeyNamesAreGrabbed) {
    Rig base;
    base.settings.write("Quorvane", "Options", "ScanSelectKey", " Pause ");
    base.settings.write("Quorvane", "Options", "ScanNextKey", "Scroll_Lock");
    base.settings.write("Quorvane", "Options", "Scanning", "2");
    KeyboardWindow form(base.services());
    auto owned = std::make_unique<FakeSwitchKeys>();
    FakeSwitchKeys* switches = owned.get();
    form.scanController().setSwitchKeys(std::move(owned));
    form.load();
    ScanRig::settle();
    ASSERT_FALSE(switches->starts.empty());
    EXPECT_EQ(switches->starts.back(), (std::pair<std::string, std::string>{"Pause", "Scroll_Lock"}));
}

TEST(Scanning, AKeyThatCannotBeGrabbedIsNamedOnceAndScanningStaysOff) {
    const struct {
        const char* refused;
        const char* stored;  // where scanning is turned on: in the file, or from the menu
    } cases[] = {{"F12", "2"}, {"F11", "2"}, {"F12", "menu"}};
    for (const auto& c : cases) {
        ScanRig rig;
        rig.switches->refused = c.refused;
        if (std::string_view(c.stored) == "menu") {
            rig.scan().modeMenuItem(ScanMode::Step)->trigger();
        } else {
            rig.settings.write("Quorvane", "Options", "Scanning", c.stored);
            rig.scan().load();
        }
        ScanRig::settle();
        ASSERT_EQ(rig.messages.shown.size(), 1) << c.refused;
        EXPECT_TRUE(rig.messages.shown.front().contains(QString::fromUtf8(c.refused)));
        EXPECT_EQ(rig.scan().mode(), ScanMode::Off);
        EXPECT_EQ(rig.stored("Scanning"), "0");
        EXPECT_EQ(ticked(rig.scan().scanningMenu()), "Off");
        EXPECT_FALSE(rig.switches->active);
        EXPECT_TRUE(rig.scan().outlinedKeys().empty());
        // Not said again when the window comes back.
        rig.form->minimize();
        rig.form->onNotificationIconPressed(false);
        ScanRig::settle();
        EXPECT_EQ(rig.messages.shown.size(), 1);
    }
}

TEST(Scanning, WithoutAnX11DisplayScanningSaysSoAndStaysOff) {
    ScanRig rig;
    rig.scan().setSwitchKeys(nullptr);
    rig.scan().modeMenuItem(ScanMode::Automatic)->trigger();
    ASSERT_EQ(rig.messages.shown.size(), 1);
    EXPECT_EQ(rig.stored("Scanning"), "0");
}

TEST(Scanning, AutomaticMovesByItselfAtTheStoredInterval) {
    ScanRig rig("1", "300");
    ASSERT_EQ(rig.scan().highlight().row, 0);
    QTest::qWait(150);
    EXPECT_EQ(rig.scan().highlight().row, 0);
    // Polled: the window tests share one event loop that may already be quitting.
    for (int i = 0; i < 40 && rig.scan().highlight().row == 0; ++i) QTest::qWait(25);
    EXPECT_EQ(rig.scan().highlight().row, 1);
    rig.switches->select();
    EXPECT_EQ(rig.scan().highlight().level, ScanLevel::Key);
    EXPECT_EQ(rig.scan().highlight().keys.front(), 41);
}

TEST(Scanning, TheStripIsTheFirstRowItsWordsAreChosenAsClicksAndTheNextPassStartsThere) {
    ScanRig r("2", "", std::vector<std::string>{"the", "they"});
    SuggestionStrip& strip = r.form->wordSuggestions().strip();
    for (int i = 0; i < 200 && strip.words().isEmpty(); ++i) QTest::qWait(5);
    ASSERT_EQ(strip.words(), (QStringList{"The", "They"})) << "capitals at the start of a text";
    r.settle();
    const std::vector<KeyIndex> stripRow{kFirstLeadingTarget, kFirstLeadingTarget + 1};
    ASSERT_EQ(r.scan().highlight().keys, stripRow) << "the strip comes first, its two filled slots only";
    EXPECT_TRUE(strip.button(0)->isScanHighlighted());
    EXPECT_TRUE(strip.button(1)->isScanHighlighted());
    EXPECT_FALSE(strip.button(2)->isScanHighlighted()) << "an empty slot is not part of the row";
    // Into the strip, on to the second word, choose it: typed as a click types it.
    r.switches->select();
    r.switches->next();
    EXPECT_FALSE(strip.button(0)->isScanHighlighted());
    EXPECT_TRUE(strip.button(1)->isScanHighlighted());
    r.switches->select();
    EXPECT_EQ(r.sender.sent, std::vector<std::string>{"{T}{h}{e}{y}{ }"});
    r.settle();
    EXPECT_EQ(r.scan().highlight().keys, stripRow) << "the next pass starts at the strip";
    // With nothing offered, the strip is no row at all.
    strip.setWords({});
    EXPECT_NE(r.scan().highlight().keys, stripRow);
    EXPECT_FALSE(strip.button(0)->isScanHighlighted());
}

constexpr KeyIndex kOe = kFirstExtraKeyIndex;          // AC10
constexpr KeyIndex kAe = kFirstExtraKeyIndex + 1;      // AC11
constexpr KeyIndex kIsoKey = kFirstExtraKeyIndex + 2;  // LSGT
constexpr KeyIndex kLeftShift = 44;
constexpr KeyIndex kLeftCtrl = 50;

std::shared_ptr<testing::FakeKeyboardLayout> usThenGerman() {
    return std::make_shared<testing::FakeKeyboardLayout>(
        std::vector<testing::FakeKeyboardLayout::Table>{testing::kUsWithExtras, testing::kGermanWithExtras});
}

TEST(Scanning, ALayoutsExtraKeysAreScannedInTheRowsTheySitInAndTypeAsClicksDo) {
    ScanRig plain("2");
    const auto layout = usThenGerman();
    ScanRig r("2", "", std::nullopt, layout);
    // On US the ; and ' keys show, left of the left CTR; the rest are the key table's rows as ever.
    ScanRows us = plain.rows();
    for (auto& row : us)
        if (const auto ctrl = std::ranges::find(row, kLeftCtrl); ctrl != row.end()) row.insert(ctrl, {kOe, kAe});
    EXPECT_EQ(r.rows(), us);

    layout->switchGroup(1);
    // On German the ISO key joins them, left of the left SHT.
    ScanRows expected = us;
    for (auto& row : expected)
        if (const auto shift = std::ranges::find(row, kLeftShift); shift != row.end()) row.insert(shift, kIsoKey);
    EXPECT_EQ(r.rows(), expected);

    Rig clicked;
    clicked.keyboardLayout = std::make_shared<testing::FakeKeyboardLayout>(
        std::vector<testing::FakeKeyboardLayout::Table>{testing::kGermanWithExtras});
    auto reference = clicked.loaded();
    for (const KeyIndex index : {kLeftShift, kOe, kAe, kIsoKey}) {
        r.choose(index);
        QTest::mouseClick(reference->keyPad().button(index), Qt::LeftButton);
    }
    EXPECT_EQ(r.sender.sent, clicked.sender.sent);
    EXPECT_EQ(r.sender.sent, (std::vector<std::string>{"+{<AC10>}", "{<AC11>}", "{<LSGT>}"}));
}

TEST(Scanning, ExtraKeysComingAndGoingMidScanKeepThePlaceAndLeaveNoTarget) {
    const struct {
        const char* how;
        void (*goes)(KeyboardWindow& form, testing::FakeKeyboardLayout& layout);
        bool (*isGone)(KeyIndex index);  // the keys that went
    } ways[] = {
        {"back to US", [](KeyboardWindow&, testing::FakeKeyboardLayout& layout) { layout.switchGroup(0); },
         [](KeyIndex index) { return index == kIsoKey; }},
        {"the option off",
         [](KeyboardWindow& form, testing::FakeKeyboardLayout&) { form.layoutFollower().setOn(false); }, isExtraKey},
    };
    for (const auto& way : ways) {
        const auto layout = usThenGerman();
        ScanRig r("2", "", std::nullopt, layout);
        // The ISO key comes while the scan is on the left SHT: it stays there,
        // and the row entered again starts at the ISO key.
        r.highlight(kLeftShift);
        layout->switchGroup(1);
        ASSERT_EQ(r.scan().highlight().keys, std::vector<KeyIndex>{kLeftShift}) << way.how;
        while (r.scan().highlight().level == ScanLevel::Key) r.switches->next();
        r.switches->select();
        ASSERT_EQ(r.scan().highlight().keys, std::vector<KeyIndex>{kIsoKey}) << way.how;
        EXPECT_TRUE(r.form->keyPad().button(kIsoKey)->isScanHighlighted());

        // It goes while highlighted: its row is highlighted instead, without it.
        way.goes(*r.form, *layout);
        EXPECT_EQ(r.scan().highlight().level, ScanLevel::Row) << way.how;
        EXPECT_EQ(r.scan().highlight().keys.front(), kLeftShift) << way.how;
        EXPECT_FALSE(std::ranges::any_of(r.scan().outlinedKeys(), way.isGone)) << way.how;
        EXPECT_FALSE(r.form->keyPad().button(kIsoKey)->isScanHighlighted()) << way.how;
        r.switches->select();
        EXPECT_EQ(r.scan().highlight().keys, std::vector<KeyIndex>{kLeftShift}) << way.how;

        // From then on no pass stops on a key that went, and nothing typed one.
        while (r.scan().highlight().level == ScanLevel::Key) r.switches->next();
        for (int i = 0; i < 10 && r.scan().highlight().row != 0; ++i) r.switches->next();
        const std::vector<KeyIndex> targets = r.everyTarget();
        EXPECT_GT(targets.size(), 80u) << way.how;
        EXPECT_FALSE(std::ranges::any_of(targets, way.isGone)) << way.how;
        EXPECT_TRUE(r.sender.sent.empty()) << way.how;
    }
}

}  // namespace
}  // namespace quorvane
