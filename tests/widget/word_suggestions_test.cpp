// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <algorithm>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "access/access_controller.h"
#include "doubles.h"
#include "fixed_predictor.h"
#include "manual_time_source.h"
#include "keyboard/key_button.h"
#include "suggestions/engine/hunspell_spell_checker.h"
#include "suggestions/engine/learned_words.h"
#include "suggestions/suggestion_strip.h"
#include "suggestions/word_suggestions.h"

namespace quorvane {
namespace {

using testing::Rig;

// These numbers are indices into the key pad, for button() and control(). The letters count from A
// at 0, so E is 4, H is 7 and T is 19; G breaks that run, so its index can't be worked out from
// the alphabet.
constexpr int kKeyT = 19;
constexpr int kKeyH = 7;
constexpr int kKeyShift = 44;
constexpr int kKeyCapsLock = 43;
constexpr int kKeyE = 4;
constexpr int kKeyG = 112;  // the default layout places G at this index
constexpr int kKeyPeriod = 53;
constexpr int kKeySlash = 52;

using testing::FixedPredictor;

// The lambda holds its own copy of `words` and builds a new FixedPredictor on each call, because
// one window can load its engine more than once, as when learning is switched or the learned words
// are forgotten. The other two members of PredictorLoad stay empty.
WordSuggestions::PredictorLoader fixedLoader(std::vector<std::string> words) {
    return [words](const PredictorOptions&) { return PredictorLoad{std::make_unique<FixedPredictor>(words), {}, {}}; };
}

// Yields a null checker, so a test sees only the predictor's words and the neighbour-key
// corrections, whatever dictionaries the machine has.
WordSuggestions::SpellCheckerLoader noSpellChecker() {
    return [] { return std::unique_ptr<SpellChecker>(); };
}

// A window built, given the fake engine (and no dictionary unless told), then through its start steps.
std::unique_ptr<KeyboardWindow> loadedWith(Rig& rig, WordSuggestions::PredictorLoader loader,
                                           WordSuggestions::SpellCheckerLoader spellChecker = noSpellChecker()) {
    // The fakes go in between construction and load(), so that a stored "1", which turns
    // suggestions on during the start steps, already finds them. Settings a test wants read at
    // start must therefore be written before this function is called.
    auto form = std::make_unique<KeyboardWindow>(rig.services());
    form->wordSuggestions().setPredictorLoader(std::move(loader));
    form->wordSuggestions().setSpellCheckerLoader(std::move(spellChecker));
    // A constant answer means that no click seems to go to another window, so the typed context is
    // not restarted between keys. Tests about changing windows replace this probe after loading.
    form->wordSuggestions().setActiveWindowProbe([] { return std::uint64_t{0}; });
    form->load();
    return form;
}

void click(KeyboardWindow& form, int index) { QTest::mouseClick(form.keyPad().button(index), Qt::LeftButton); }

// The worker thread answers within a few milliseconds; poll, as a closed
// window's quit request would end a nested event loop at once.
bool waitForWords(SuggestionStrip& strip, const QStringList& words) {
    // Waits up to 200 rounds of 5 ms, about a second, and then compares once more, so a timeout
    // comes back as false. The whole list has to match, in order and in length.
    for (int i = 0; i < 200 && strip.words() != words; ++i) QTest::qWait(5);
    return strip.words() == words;
}

// The fallback "-" makes a key that was not found differ from a stored "0" or "1".
std::string stored(Rig& rig, std::string_view key) { return rig.settings.read("Quorvane", "Options", key, "-"); }

TEST(WordSuggestions, MenuItemSitsAfterThePanelItemsAndSeparatorBeforeSetDefaults) {
    Rig rig;
    auto form = rig.loaded();
    const QList<QAction*> items = form->optionsMenu()->actions();
    const qsizetype at = items.indexOf(form->wordSuggestions().menuItem());
    // indexOf gives -1 for an item that is not in the menu; stopping here keeps the lookups below
    // from running with a negative index.
    ASSERT_GT(at, 0);
    EXPECT_TRUE(items.at(at - 1)->isSeparator());
    EXPECT_EQ(items.at(at - 2), form->showMoveableMenuItem());
    // The rest of the suggestions' items are in the Preferences window.
    for (QAction* item : {form->wordSuggestions().smartPunctuationMenuItem(), form->wordSuggestions().learnMenuItem(),
                          form->wordSuggestions().forgetMenuItem()})
        EXPECT_EQ(items.indexOf(item), -1) << item->text().toStdString();
    EXPECT_LT(at, items.indexOf(form->setDefaultsMenuItem()));
    EXPECT_EQ(form->wordSuggestions().menuItem()->text(), QStringLiteral("Word Suggestions"));
    EXPECT_TRUE(form->wordSuggestions().menuItem()->isCheckable());
}

// Only text that reads as a non-zero number turns suggestions on. " 2 " counts despite its spaces
// and although it is not 1, while "yes" and the empty string read as off.
TEST(WordSuggestions, StoredSwitchReadsOnlyANonZeroNumberAsOn) {
    const std::pair<const char*, bool> cases[] = {{nullptr, false}, {"0", false}, {"1", true},
                                                  {"yes", false},   {"", false},  {" 2 ", true}};
    for (const auto& [text, on] : cases) {
        Rig rig;
        // A null text writes nothing, which keeps the missing key a separate case from the key
        // stored as an empty string.
        if (text) rig.settings.write("Quorvane", "Options", "WordSuggestions", text);
        auto form = loadedWith(rig, fixedLoader({"the"}));
        EXPECT_EQ(form->wordSuggestions().isOn(), on) << (text ? text : "missing");
        EXPECT_EQ(form->wordSuggestions().menuItem()->isChecked(), on) << (text ? text : "missing");
        EXPECT_EQ(form->wordSuggestions().strip().isVisible(), on) << (text ? text : "missing");
    }
}

TEST(WordSuggestions, StripIsMadeOnlyWhenFirstTurnedOn) {
    Rig rig;
    auto form = loadedWith(rig, fixedLoader({"the"}));
    // Counts the strips among the window's children rather than asking through strip(), which
    // returns a reference and so needs a strip to refer to.
    const auto strips = [&form] { return form->findChildren<SuggestionStrip*>().size(); };
    EXPECT_EQ(strips(), 0) << "off at start: no strip is built";
    const QSize windowBefore = form->size();

    form->wordSuggestions().menuItem()->trigger();
    ASSERT_EQ(strips(), 1);
    SuggestionStrip& strip = form->wordSuggestions().strip();
    EXPECT_TRUE(strip.isVisible());
    EXPECT_EQ(form->size(), windowBefore + QSize(0, strip.height()));

    // The item is triggered three times in all: on, off, on. The last one must show the same strip
    // again and add its height once, not on top of an earlier growth.
    form->wordSuggestions().menuItem()->trigger();
    EXPECT_EQ(form->size(), windowBefore);
    form->wordSuggestions().menuItem()->trigger();
    EXPECT_EQ(strips(), 1) << "made once, kept when switched off";
    EXPECT_EQ(form->size(), windowBefore + QSize(0, strip.height()));
}

TEST(WordSuggestions, MenuItemShowsTheStripAndTheWindowGrowsByExactlyIt) {
    Rig rig;
    bool loaded = false;
    // Wraps the fixed loader only to note that it was called, so the test can tell loading at
    // start from loading when the item is triggered.
    auto form = loadedWith(rig, [&loaded](const PredictorOptions& options) {
        loaded = true;
        return fixedLoader({"the"})(options);
    });
    // Lets pending layout and resize events run first, so that the sizes and positions taken below
    // are settled ones.
    QTest::qWait(20);
    QWidget* keysArea = form->clientArea();
    const QSize windowBefore = form->size();
    const QSize areaBefore = keysArea->size();
    const int areaTopBefore = keysArea->mapTo(form.get(), QPoint(0, 0)).y();
    const QPoint keyBefore = form->keyPad().button(kKeyT)->pos();
    // This is a copy, not a pointer to the live control; a pointer would follow any change, and
    // the comparison after the strip appears could not fail.
    const PlacedWidget keyTwipsBefore = *form->keyPad().control(kKeyT);
    EXPECT_FALSE(loaded) << "the engine is loaded only while suggestions are on";

    form->wordSuggestions().menuItem()->trigger();
    QTest::qWait(20);
    SuggestionStrip& strip = form->wordSuggestions().strip();
    // The strip is 420 twips high, converted with the window's own vertical scale; at 15 twips to
    // the pixel that would be 28 pixels.
    const int stripHeight = twipsToPixels(420, form->twipsPerPixel().y);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(strip.isVisible());
    EXPECT_EQ(strip.height(), stripHeight);
    EXPECT_EQ(form->size(), windowBefore + QSize(0, stripHeight));
    EXPECT_EQ(keysArea->size(), areaBefore);
    // The keys' area moves down by the strip's height and the strip starts where the area used to.
    // With the unchanged size above, this shows that the window grew and the keys were not
    // squeezed.
    EXPECT_EQ(keysArea->mapTo(form.get(), QPoint(0, 0)).y(), areaTopBefore + stripHeight);
    EXPECT_EQ(strip.mapTo(form.get(), QPoint(0, 0)).y(), areaTopBefore);
    // Keys keep their twips and their pixels inside the keys' area.
    EXPECT_EQ(form->keyPad().button(kKeyT)->pos(), keyBefore);
    EXPECT_EQ(form->keyPad().control(kKeyT)->top(), keyTwipsBefore.top());
    EXPECT_EQ(form->keyPad().control(kKeyT)->left(), keyTwipsBefore.left());
    // Five equal buttons across 8760 twips, the first at the left.
    for (int slot = 0; slot < 5; ++slot) {
        // 8760 / 5 is 1752, so the last slot runs from 7008 to 8760. These are whole numbers that
        // a float holds exactly, which is why plain equality is enough.
        EXPECT_EQ(strip.control(slot).left(), slot * 1752.0f);
        EXPECT_EQ(strip.control(slot).width(), 1752.0f);
        EXPECT_EQ(strip.control(slot).height(), 420.0f);
    }
    EXPECT_EQ(stored(rig, "WordSuggestions"), "1");

    form->wordSuggestions().menuItem()->trigger();
    QTest::qWait(20);
    EXPECT_FALSE(strip.isVisible());
    EXPECT_FALSE(form->wordSuggestions().menuItem()->isChecked());
    EXPECT_EQ(form->size(), windowBefore);
    EXPECT_EQ(keysArea->size(), areaBefore);
    EXPECT_EQ(keysArea->mapTo(form.get(), QPoint(0, 0)).y(), areaTopBefore);
    EXPECT_EQ(stored(rig, "WordSuggestions"), "0");
}

TEST(WordSuggestions, SetDefaultsWithTheStripOnKeepsTheKeysAreaWhole) {
    Rig rig;
    auto form = loadedWith(rig, fixedLoader({"the"}));
    // The first Set Defaults, with the strip off, gives the size to compare with. The second runs
    // with the strip on; if the default window size did not allow for the strip, the keys' area
    // would come out shorter by the strip's height.
    form->setDefaultsMenuItem()->trigger();
    QTest::qWait(20);
    const QSize areaOff = form->clientArea()->size();
    form->wordSuggestions().menuItem()->trigger();
    form->setDefaultsMenuItem()->trigger();
    QTest::qWait(20);
    EXPECT_EQ(form->clientArea()->size(), areaOff);
}

TEST(WordSuggestions, PickTypesTheRestOfTheWordAndASpaceThroughTheKeySender) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::vector<std::string> words;
        QStringList shown;
        std::string typedByPick;
    };
    // A pick sends only what is still missing, in the case the strip shows. After T and H, "the"
    // leaves "{e}{ }". Shift holds for one key, so Shift, T, H is "Th" and the word is shown as
    // "They"; Shift before each of T, H and E gives "THE" and leaves "{Y}{ }". With Caps Lock on,
    // the remaining letters are sent as capitals too.
    const Case cases[] = {
        {"rest of the word", {kKeyT, kKeyH}, {"the", "this", "that"}, {"the", "this", "that"}, "{e}{ }"},
        {"typed capital stays", {kKeyShift, kKeyT, kKeyH}, {"they"}, {"They"}, "{e}{y}{ }"},
        {"all capitals", {kKeyShift, kKeyT, kKeyShift, kKeyH, kKeyShift, kKeyE}, {"they"}, {"THEY"}, "{Y}{ }"},
        {"Caps Lock types capitals", {kKeyCapsLock, kKeyT, kKeyH}, {"this"}, {"THIS"}, "{I}{S}{ }"},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
        auto form = loadedWith(rig, fixedLoader(c.words));
        for (const int key : c.keys) click(*form, key);
        SuggestionStrip& strip = form->wordSuggestions().strip();
        ASSERT_TRUE(waitForWords(strip, c.shown)) << c.name << ": " << strip.words().join(',').toStdString();
        // Drops the letters typed by the clicks, so that the comparison below sees the pick alone.
        // It must arrive as one string in one send, not as a send for each letter.
        rig.sender.sent.clear();
        const int handedBack = rig.activation.handedBack;
        QTest::mouseClick(strip.button(0), Qt::LeftButton);
        EXPECT_EQ(rig.sender.sent, std::vector<std::string>{c.typedByPick}) << c.name;
        EXPECT_TRUE(rig.sender.waited) << c.name;
        // The count is taken just before the click, so this checks that a pick hands the
        // activation back once, however many keys it types.
        EXPECT_EQ(rig.activation.handedBack, handedBack + 1) << c.name;
        // The pick is part of what was typed: the next word is predicted after it.
        EXPECT_TRUE(form->wordSuggestions().context().partialWord().empty()) << c.name;
    }
}

// Mis-clicks: G lies beside H, so T, G, E offers what T, H, E would; H, T,
// E is no neighbour slip and only the spell checker (hunspell's English
// dictionary, as the program loads it) knows it meant "the".
TEST(WordSuggestions, AMisclickedWordOffersTheIntendedWordsAndAPickRetypesTheWord) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        bool dictionary;
        QStringList shown;  // the first words the strip shows
        std::string sent;
        std::string context;
    };
    // Each case types three letters, and Shift and Caps Lock add no character, so three backspaces
    // remove exactly the mistyped word before the chosen one is typed in full.
    const std::string threeBack = "{BACKSPACE}{BACKSPACE}{BACKSPACE}";
    // Unlike a completion, a correction cannot build on what was typed: "tge" is not the start of
    // "the". The case of the typed letters still carries over, so Shift, T, G, E offers "The" and
    // Caps Lock offers "THE".
    const Case cases[] = {
        {"neighbour key", {kKeyT, kKeyG, kKeyE}, false, {"the", "they"}, threeBack + "{t}{h}{e}{ }", "the "},
        {"typed capital", {kKeyShift, kKeyT, kKeyG, kKeyE}, false, {"The", "They"}, threeBack + "{T}{h}{e}{ }", "The "},
        {"Caps Lock", {kKeyCapsLock, kKeyT, kKeyG, kKeyE}, false, {"THE", "THEY"}, threeBack + "{T}{H}{E}{ }", "THE "},
        {"spell checker", {kKeyH, kKeyT, kKeyE}, true, {"the"}, threeBack + "{t}{h}{e}{ }", "the "},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
        auto form =
            loadedWith(rig, fixedLoader({"the", "they"}),
                       c.dictionary ? WordSuggestions::SpellCheckerLoader{[] { return loadHunspellSpellChecker(); }}
                                    : noSpellChecker());
        SuggestionStrip& strip = form->wordSuggestions().strip();
        for (const int key : c.keys) click(*form, key);
        // Only the leading words are compared, because the real dictionary may offer more after
        // them. The limit is 400 rounds of 5 ms, twice that of waitForWords.
        for (int i = 0; i < 400 && strip.words().mid(0, c.shown.size()) != c.shown; ++i) QTest::qWait(5);
        ASSERT_EQ(strip.words().mid(0, c.shown.size()), c.shown)
            << c.name << ": " << strip.words().join(',').toStdString();
        rig.sender.sent.clear();
        QTest::mouseClick(strip.button(0), Qt::LeftButton);
        EXPECT_EQ(rig.sender.sent, std::vector<std::string>{c.sent}) << c.name;
        // The context has to follow the backspaces as well: "tge" is replaced by "the ", not
        // extended to "tgethe ".
        EXPECT_EQ(form->wordSuggestions().context().text(), c.context) << c.name;
    }
}

TEST(WordSuggestions, APasswordFieldShowsNoCorrections) {
    Rig rig;
    rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
    auto form = loadedWith(rig, fixedLoader({"the"}));
    form->wordSuggestions().setPrivateField(true);
    for (const int key : {kKeyT, kKeyG, kKeyE}) click(*form, key);
    // There is no event to wait for when nothing should appear, so a fixed pause gives the worker
    // time to deliver an answer if one had been asked for.
    QTest::qWait(100);
    EXPECT_TRUE(form->wordSuggestions().strip().words().isEmpty());
    form->wordSuggestions().setPrivateField(false);
    // The same keys now bring the correction, which shows that the engine was working all along.
    // It also shows that the first three letters were not kept: with them the word would be
    // "tgetge" instead of "tge".
    for (const int key : {kKeyT, kKeyG, kKeyE}) click(*form, key);
    EXPECT_TRUE(waitForWords(form->wordSuggestions().strip(), {"the"}));
}

TEST(WordSuggestions, CapsLockShowsCapitalsAtOnceAndBackWhenOff) {
    Rig rig;
    rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
    auto form = loadedWith(rig, fixedLoader({"the"}));
    SuggestionStrip& strip = form->wordSuggestions().strip();
    click(*form, kKeyT);
    ASSERT_TRUE(waitForWords(strip, {"the"}));
    click(*form, kKeyCapsLock);
    // The "t" is already in the text and stays small; only the letters a pick would still type
    // turn to capitals. No letter is typed between the checks, so the strip must react to Caps
    // Lock itself.
    EXPECT_TRUE(waitForWords(strip, {"tHE"})) << strip.words().join(',').toStdString();
    click(*form, kKeyCapsLock);
    EXPECT_TRUE(waitForWords(strip, {"the"})) << strip.words().join(',').toStdString();
}

// Smart Punctuation: T, H, the pick, then a clause mark, with the outside
// input and the active window as each case sets them between pick and mark.
TEST(WordSuggestions, ClauseMarkAfterAPickTakesItsSpaceOnlyWhenNothingElseMovedTheCaret) {
    struct Case {
        const char* name;
        const char* stored;  // SmartPunctuation as stored; nullptr: missing
        bool watched;        // the sender can count outside input
        void (*between)(testing::FakeOutsideInput&, std::uint64_t& active);
        std::vector<int> mark;
        std::vector<std::string> sent;
    };
    // The plus sign turns the lambda into a plain function pointer, the type `between` holds. Such
    // functions cannot capture, so each case gets the outside input and the active window as
    // references to change.
    const auto nothing = +[](testing::FakeOutsideInput&, std::uint64_t&) {};
    // The pick leaves "the " in the text. A full stop then sends a backspace for that space, the
    // mark and a new space in one string, giving "the. ". Each of the other cases breaks one
    // condition (the option, the watching, the caret staying put, or the mark itself), and the key
    // is then sent as an ordinary click.
    const Case cases[] = {
        {"on by default", nullptr, true, nothing, {kKeyPeriod}, {"{BACKSPACE}{.}{ }"}},
        {"question mark with Shift", "1", true, nothing, {kKeyShift, kKeySlash}, {"{BACKSPACE}+{/}{ }"}},
        {"option off", "0", true, nothing, {kKeyPeriod}, {"{.}"}},
        {"input not watched", "1", false, nothing, {kKeyPeriod}, {"{.}"}},
        {"a physical key pressed",
         "1",
         true,
         [](testing::FakeOutsideInput& input, std::uint64_t&) { ++input.now.physicalKeyPresses; },
         {kKeyPeriod},
         {"{.}"}},
        {"a click outside",
         "1",
         true,
         [](testing::FakeOutsideInput& input, std::uint64_t&) { ++input.now.pointerPressesOutside; },
         {kKeyPeriod},
         {"{.}"}},
        {"another window",
         "1",
         true,
         [](testing::FakeOutsideInput&, std::uint64_t& active) { active = 12; },
         {kKeyPeriod},
         {"{.}"}},
        {"not a clause mark", "1", true, nothing, {kKeyE}, {"{e}"}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
        if (c.stored) rig.settings.write("Quorvane", "Options", "SmartPunctuation", c.stored);
        rig.sender.watchesInput = c.watched;
        auto form = loadedWith(rig, fixedLoader({"the"}));
        // The probe reads this variable by reference, so a case that sets it to 12 after the pick
        // makes the mark look as if it goes to another window. It is in place before the first
        // key, so T, H and the pick all belong to window 11.
        std::uint64_t active = 11;
        form->wordSuggestions().setActiveWindowProbe([&active] { return active; });
        click(*form, kKeyT);
        click(*form, kKeyH);
        SuggestionStrip& strip = form->wordSuggestions().strip();
        ASSERT_TRUE(waitForWords(strip, {"the"})) << c.name;
        QTest::mouseClick(strip.button(0), Qt::LeftButton);
        // Pointer presses are placed against the keyboard's window from the pick on, while the option is on.
        const bool optionOn = c.stored == nullptr || std::string_view(c.stored) == "1";
        EXPECT_EQ(rig.sender.input.ownWindow != 0, c.watched && optionOn) << c.name;
        c.between(rig.sender.input, active);
        rig.sender.sent.clear();
        for (const int key : c.mark) click(*form, key);
        EXPECT_EQ(rig.sender.sent, c.sent) << c.name;
        // A changed click is the window's to send, never announced for an early send.
        if (c.sent.front().starts_with("{BACKSPACE}")) {
            EXPECT_TRUE(std::ranges::none_of(rig.sender.expected, [](const std::string& e) {
                return e == "{.}" || e == "+{/}";
            })) << c.name;
            // One key in `mark` is the full stop and two are Shift with the slash key, the
            // question mark. The context must show the space moved from before the mark to after
            // it.
            EXPECT_EQ(form->wordSuggestions().context().text(), c.mark.size() == 1 ? "the. " : "the? ") << c.name;
        }
    }
}

TEST(WordSuggestions, SmartPunctuationItemIsStoredAndGreyedWhileSuggestionsAreOff) {
    Rig rig;
    auto form = loadedWith(rig, fixedLoader({"the"}));
    QAction* item = form->wordSuggestions().smartPunctuationMenuItem();
    EXPECT_EQ(item->text(), QStringLiteral("Smart Punctuation"));
    EXPECT_TRUE(item->isChecked());
    // The option is ticked by default but can't be used until suggestions are on: greying depends
    // on the suggestions switch, the tick on the stored choice. At the end both are off, since
    // switching suggestions off leaves the choice alone.
    EXPECT_FALSE(item->isEnabled());
    form->wordSuggestions().menuItem()->trigger();
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(stored(rig, "SmartPunctuation"), "0");
    form->wordSuggestions().menuItem()->trigger();
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());
}

TEST(WordSuggestions, PickNeitherUsesNorDisarmsArmedModifiers) {
    Rig rig;
    rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
    auto form = loadedWith(rig, fixedLoader({"the"}));
    click(*form, kKeyT);
    SuggestionStrip& strip = form->wordSuggestions().strip();
    ASSERT_TRUE(waitForWords(strip, {"the"}));
    // Shift is armed after the words are shown and before the pick. The pick must go out as
    // "{h}{e}{ }" without a "+", and the Shift must remain for the next key clicked, which then
    // sends "+{h}".
    click(*form, kKeyShift);
    QTest::mouseClick(strip.button(0), Qt::LeftButton);
    EXPECT_EQ(rig.sender.sent.back(), "{h}{e}{ }");
    EXPECT_TRUE(form->keyPad().modifiers().shiftArmed);
    click(*form, kKeyH);
    EXPECT_EQ(rig.sender.sent.back(), "+{h}");
}

TEST(WordSuggestions, EmptySlotsShowNothingAndDoNothing) {
    Rig rig;
    rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
    auto form = loadedWith(rig, fixedLoader({"the", "this"}));
    click(*form, kKeyT);
    SuggestionStrip& strip = form->wordSuggestions().strip();
    ASSERT_TRUE(waitForWords(strip, {"the", "this"}));
    rig.sender.sent.clear();
    // Two words fill slots 0 and 1, so slots 2 to 4 are the empty ones.
    for (int slot = 2; slot < 5; ++slot) {
        EXPECT_TRUE(strip.button(slot)->text().isEmpty());
        QTest::mouseClick(strip.button(slot), Qt::LeftButton);
    }
    EXPECT_TRUE(rig.sender.sent.empty());
}

TEST(WordSuggestions, KeysGoingToAnotherWindowStartANewContext) {
    Rig rig;
    rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
    auto form = loadedWith(rig, fixedLoader({"the"}));
    std::uint64_t active = 11;
    form->wordSuggestions().setActiveWindowProbe([&active] { return active; });
    click(*form, kKeyT);
    click(*form, kKeyH);
    EXPECT_EQ(form->wordSuggestions().context().text(), "th");
    active = 12;
    click(*form, kKeyT);
    // The new window's text holds only this "t"; carrying the old letters over would give "tht"
    // and predictions for a word that is in neither window.
    EXPECT_EQ(form->wordSuggestions().context().text(), "t");
    // A pick after the user moved to another window types nothing there.
    SuggestionStrip& strip = form->wordSuggestions().strip();
    ASSERT_TRUE(waitForWords(strip, {"the"}));
    // The words on the strip belong to the "t" typed in window 12. Sent to window 13, the
    // remaining "he " would land in a text without that "t", so the pick is dropped and the
    // context cleared.
    active = 13;
    rig.sender.sent.clear();
    QTest::mouseClick(strip.button(0), Qt::LeftButton);
    EXPECT_TRUE(rig.sender.sent.empty());
    EXPECT_TRUE(form->wordSuggestions().context().isEmpty());
}

TEST(WordSuggestions, MissingDataDisablesTheItemWithTheReasonAndTypingGoesOn) {
    Rig rig;
    rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
    // The loader takes the options by value so that it can change the path, and then calls the
    // real loadWordPredictor, so the failure and its reason come from the program's own loading
    // code.
    auto form = loadedWith(rig, [](PredictorOptions options) {
        options.databasePath = QStringLiteral("/nonexistent/quorvane-test/database_en.db");
        return loadWordPredictor(options);
    });
    QAction* item = form->wordSuggestions().menuItem();
    EXPECT_FALSE(form->wordSuggestions().isOn());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(item->toolTip().isEmpty());
    // Qt returns an action's text as its tooltip when none has been set, so a tooltip that is
    // merely not empty would prove nothing; it has to differ from the text.
    EXPECT_NE(item->toolTip(), item->text());
    EXPECT_FALSE(form->wordSuggestions().strip().isVisible());
    // The stored choice is kept for when the data is there again.
    EXPECT_EQ(stored(rig, "WordSuggestions"), "1");
    click(*form, kKeyT);
    EXPECT_EQ(rig.sender.sent, std::vector<std::string>{"{t}"});
}

// A damaged word model: the engine runs on presage's own data, and the item
// says why its words may look plainer.
TEST(WordSuggestions, AFallbackLoadKeepsSuggestionsOnAndTheItemSaysWhy) {
    Rig rig;
    rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
    const QString notice = QStringLiteral("The word model failed its check. Suggestions come from presage's own data.");
    auto form = loadedWith(rig, [&notice](const PredictorOptions&) {
        PredictorLoad load{std::make_unique<FixedPredictor>(std::vector<std::string>{"the"}), {}, {}};
        // A notice comes along with a working predictor, so suggestions stay on and the item stays
        // enabled. In the test above nothing could be loaded, and the item is disabled.
        load.notice = notice;
        return load;
    });
    QAction* item = form->wordSuggestions().menuItem();
    EXPECT_TRUE(form->wordSuggestions().isOn());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(item->toolTip(), notice);
    EXPECT_TRUE(form->wordSuggestions().strip().isVisible());
}

TEST(WordSuggestions, LearningIsOffByDefaultAndItsSwitchReachesTheEngine) {
    Rig rig;
    rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
    std::vector<bool> learning;
    auto form = loadedWith(rig, [&learning](const PredictorOptions& options) {
        learning.push_back(options.learning);
        return PredictorLoad{std::make_unique<FixedPredictor>(std::vector<std::string>{"the"}), {}, {}};
    });
    EXPECT_FALSE(form->wordSuggestions().learnMenuItem()->isChecked());
    form->wordSuggestions().learnMenuItem()->trigger();
    // Each load adds one entry: false from the start, true after the item is triggered. Changing
    // the option therefore loads the engine again with the new setting.
    EXPECT_EQ(learning, (std::vector<bool>{false, true}));
    EXPECT_EQ(stored(rig, "LearnWords"), "1");
    EXPECT_TRUE(form->wordSuggestions().isOn());
}

TEST(WordSuggestions, ForgetDeletesTheLearnedWordsWithTheEngineClosedAndKeepsSuggestionsOn) {
    QTemporaryDir dataHome;
    ASSERT_TRUE(dataHome.isValid());
    // Kept so that the variable can be put back at the end. A null array means it was not set at
    // all, which is why the end of the test chooses between unsetting it and writing the old
    // value.
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    const QString path = learnedWordsPath();
    // Forget deletes the file at this path, so the test stops here unless the path lies inside the
    // temporary folder; otherwise it could delete the learned words of whoever runs it.
    ASSERT_TRUE(path.startsWith(dataHome.path()));
    QString reason;
    ASSERT_TRUE(prepareLearnedWordsFile(path, &reason)) << reason.toStdString();
    Rig rig;
    rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
    int loads = 0;
    bool fileOpenWhileLoading = false;
    auto form = loadedWith(rig, [&](const PredictorOptions&) {
        ++loads;
        // Overwritten at each load, so the last value is that of the reload after Forget. The file
        // exists at the first load and must be gone by the second, which fixes the order: delete,
        // then load again.
        fileOpenWhileLoading = QFile::exists(path);
        return PredictorLoad{std::make_unique<FixedPredictor>(std::vector<std::string>{"the"}), {}, {}};
    });
    form->wordSuggestions().forgetMenuItem()->trigger();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(fileOpenWhileLoading) << "the engine came back before the words were gone";
    EXPECT_TRUE(form->wordSuggestions().isOn());
    if (savedDataHome.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", savedDataHome);
    }
}

TEST(WordSuggestions, KeysOnlyShapeHoldsTheStripsButtons) {
    Rig rig;
    rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
    auto form = loadedWith(rig, fixedLoader({"the"}));
    QTest::qWait(20);
    form->keysOnlyMode().toggle();
    QTest::qWait(20);
    ASSERT_TRUE(rig.windowSystem.shaped);
    SuggestionStrip& strip = form->wordSuggestions().strip();
    // All five slots are checked although the predictor knows one word: the shape has to hold the
    // empty buttons too. The shape is in window coordinates, hence the mapping to the form.
    for (int slot = 0; slot < 5; ++slot) {
        const QPoint centre = strip.button(slot)->mapTo(form.get(), strip.button(slot)->rect().center());
        EXPECT_TRUE(rig.windowSystem.shape.contains(centre)) << slot;
    }
    // The keys' shape still lies over the keys, below the strip.
    const QWidget* keyT = form->keyPad().button(kKeyT);
    EXPECT_TRUE(rig.windowSystem.shape.contains(keyT->mapTo(form.get(), keyT->rect().center())));
}

// Hover types a suggestion exactly as it types a key: once, after the delay;
// with the strip made at start (stored on) and made later (switched on).
TEST(WordSuggestions, HoverOnASuggestionPicksItOnce) {
    // Gives a fixed repeat rate, so that the test does not depend on the keyboard settings of the
    // machine.
    class SteadyRate final : public AutoRepeatSource {
    public:
        AutoRepeatRate current() override { return kFallbackAutoRepeat; }
    };
    for (const bool storedOn : {true, false}) {
        SCOPED_TRACE(storedOn ? "stored on" : "switched on from the menu");
        Rig rig;
        if (storedOn) rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
        rig.settings.write("Quorvane", "Options", "HoverToType", "1");
        // The clock outlives the window, whose timers it holds.
        testing::ManualTimeSource time;
        SteadyRate rates;
        auto form = loadedWith(rig, fixedLoader({"the"}));
        if (!storedOn) form->wordSuggestions().menuItem()->trigger();
        // From here hover time moves only through time.advance(). The real time spent polling for
        // words below adds nothing to a dwell, so the delay can be checked to the millisecond.
        form->access().useTime(time, rates);
        form->show();
        // Pointer moves and widgetAt() need a window that is really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QTest::mouseMove(form->clientArea(), QPoint(2, 2));
        click(*form, kKeyT);
        click(*form, kKeyH);
        SuggestionStrip& strip = form->wordSuggestions().strip();
        ASSERT_TRUE(waitForWords(strip, {"the"}));
        rig.sender.sent.clear();

        // From a key onto the first suggestion.
        KeyButton* keyA = form->keyPad().button(0);
        QTest::mouseMove(keyA, keyA->rect().center());
        // The pointer comes from a key, so the dwell begun there has to end and a new one start on
        // the suggestion; otherwise the A key could be typed in place of the pick.
        QTest::mouseMove(strip.button(0), strip.button(0)->rect().center());
        ASSERT_TRUE(form->access().hover().isDwelling())
            << "pointer target " << form->access().hover().pointerTarget() << " enabled "
            << strip.button(0)->isEnabled() << " under "
            << (QApplication::widgetAt(strip.button(0)->mapToGlobal(QPoint(5, 5)))
                    ? QApplication::widgetAt(strip.button(0)->mapToGlobal(QPoint(5, 5)))->metaObject()->className()
                    : "none");
        // One millisecond short of the delay nothing may be sent, and the next millisecond
        // completes it. Together the two steps pin the delay from both sides.
        time.advance(form->access().hoverDelay() - std::chrono::milliseconds(1));
        EXPECT_TRUE(rig.sender.sent.empty());
        time.advance(std::chrono::milliseconds(1));
        EXPECT_EQ(rig.sender.sent, std::vector<std::string>{"{e}{ }"});
        time.advance(std::chrono::seconds(5));
        EXPECT_EQ(rig.sender.sent.size(), 1u) << "resting on never picks twice";
    }
}

}  // namespace
}  // namespace quorvane
