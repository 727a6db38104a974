// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/word_suggestions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QVBoxLayout>
#include <string>

#include "access/access_options.h"
#include "keyboard/key_pad.h"
#include "platform/activation.h"
#include "platform/key_sender.h"
#include "settings/settings_store.h"
#include "suggestions/clause_mark_rule.h"
#include "suggestions/completion.h"
#include "suggestions/engine/hunspell_spell_checker.h"
#include "suggestions/engine/learned_words.h"
#include "suggestions/engine/suggestion_service.h"
#include "suggestions/suggestion_strip.h"
#include "suggestions/typo_corrections.h"
#include "window/keys_only_mode.h"

namespace quorvane {

WordSuggestions::WordSuggestions(QMainWindow* window, QWidget* keysArea, TwipsPerPixel tpp, KeyPad& keys,
                                 KeysOnlyMode& keysOnly, SettingsStore* settings, KeySender* sender,
                                 Activation* activation)
    : QObject(window),
      window_(window),
      keys_(keys),
      keysOnly_(keysOnly),
      settings_(settings),
      sender_(sender),
      activation_(activation),
      tpp_(tpp),
      loader_([](const PredictorOptions& options) { return loadWordPredictor(options); }),
      spellCheckerLoader_([] { return loadHunspellSpellChecker(); }),
      activeWindow_(makeX11ActiveWindowProbe()) {
    // The strip stands above the keys' area, which keeps its own origin: every
    // key and panel stays where its twips put it, relative to that area.
    window_->takeCentralWidget();
    auto* column = new QWidget(window_);
    column->setObjectName(QStringLiteral("keysAndSuggestions"));
    column_ = new QVBoxLayout(column);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addWidget(keysArea, 1);
    keysArea->show();
    window_->setCentralWidget(column);

    keysOnly_.setPartAbove([this] { return extraHeight(); },
                           [this] { return isOn() ? strip_->buttonsRegion(window_) : QRegion(); });
    connect(&keys_, &KeyPad::keysSent, this, &WordSuggestions::onKeysSent);
    keys_.setClickKeys([this](const std::string& keys) { return keysForKeyClick(keys); });
}

WordSuggestions::~WordSuggestions() = default;

SuggestionStrip& WordSuggestions::strip() {
    if (!strip_) {
        strip_ = new SuggestionStrip(tpp_, column_->parentWidget());
        strip_->hide();
        column_->insertWidget(0, strip_);
        connect(strip_, &SuggestionStrip::wordPicked, this, &WordSuggestions::onWordPicked);
        emit stripMade(*strip_);
    }
    return *strip_;
}

void WordSuggestions::makeMenuItems(QMenu* options) {
    // The reason a missing engine gives is shown on the disabled item.
    options->setToolTipsVisible(true);
    suggestionsItem_ = new QAction(QStringLiteral("Word Suggestions"), options);
    suggestionsItem_->setCheckable(true);
    learnItem_ = new QAction(QStringLiteral("Learn New Words"), options);
    learnItem_->setCheckable(true);
    forgetItem_ = new QAction(QStringLiteral("Forget Learned Words"), options);
    smartItem_ = new QAction(QStringLiteral("Smart Punctuation"), options);
    smartItem_->setCheckable(true);
    smartItem_->setChecked(smartPunctuation_);
    smartItem_->setEnabled(isOn());

    connect(suggestionsItem_, &QAction::triggered, this, [this](bool checked) { setOn(checked); });
    connect(learnItem_, &QAction::triggered, this, [this](bool checked) { onLearnToggled(checked); });
    connect(forgetItem_, &QAction::triggered, this, [this] { onForgetTriggered(); });
    connect(smartItem_, &QAction::triggered, this, [this](bool checked) { onSmartPunctuationToggled(checked); });
}

void WordSuggestions::load() {
    auto stored = [this](std::string_view key, bool byDefault = false) {
        return settings_ ? readSwitch(settings_->read(kApplicationName, kOptionsSection, key, ""), byDefault)
                         : byDefault;
    };
    if (learnItem_) learnItem_->setChecked(stored(kLearnWordsKey));
    smartPunctuation_ = stored(kSmartPunctuationKey, true);
    if (smartItem_) smartItem_->setChecked(smartPunctuation_);
    if (stored(kWordSuggestionsKey)) turnOn();
    if (suggestionsItem_) suggestionsItem_->setChecked(isOn());
}

int WordSuggestions::extraHeight() const { return isOn() ? strip_->pixelHeight() : 0; }

void WordSuggestions::setOn(bool on) {
    if (on != isOn()) {
        if (on) {
            turnOn();
        } else {
            turnOff();
        }
        // Only a switch that took is kept: a failed load leaves the stored choice alone.
        if (settings_ && on == isOn())
            settings_->write(kApplicationName, kOptionsSection, kWordSuggestionsKey, switchText(on));
    }
    if (suggestionsItem_) suggestionsItem_->setChecked(isOn());
}

bool WordSuggestions::loadEngine() {
    PredictorOptions options;
    options.learning = learnItem_ && learnItem_->isChecked();
    PredictorLoad load = loader_(options);
    if (suggestionsItem_) {
        // Typing goes on without suggestions; the item says why they cannot be had.
        suggestionsItem_->setEnabled(load.predictor != nullptr);
        suggestionsItem_->setToolTip(load.predictor ? load.notice : load.reason);
    }
    if (!load.predictor) return false;
    service_ = std::make_unique<SuggestionService>(std::move(load.predictor), spellCheckerLoader_);
    // Words asked for before a password field took the focus are not shown in it.
    connect(service_.get(), &SuggestionService::suggestionsReady, &strip(), [this](const QStringList& words) {
        if (!privateField_) strip_->setWords(words);
    });
    return true;
}

bool WordSuggestions::turnOn() {
    if (!loadEngine()) return false;
    context_.reset();
    lastActiveWindow_ = 0;
    lastPick_.reset();
    if (smartItem_) smartItem_->setEnabled(true);
    showStrip(true);
    requestSuggestions();
    return true;
}

void WordSuggestions::restartEngine() {
    service_.reset();
    if (loadEngine()) {
        requestSuggestions();
        return;
    }
    turnOff();
    if (suggestionsItem_) suggestionsItem_->setChecked(false);
}

void WordSuggestions::turnOff() {
    // The engine and its worker thread go; nothing of presage stays in use.
    service_.reset();
    context_.reset();
    lastPick_.reset();
    if (smartItem_) smartItem_->setEnabled(false);
    watchOwnWindow(false);
    if (strip_) strip_->setWords({});
    showStrip(false);
}

void WordSuggestions::showStrip(bool shown) {
    if (!shown && !strip_) return;
    strip();
    if (strip_->isHidden() != shown) return;
    const int height = strip_->pixelHeight();
    strip_->setVisible(shown);
    // The window grows by the strip, so the keys' area keeps its size.
    window_->resize(window_->width(), window_->height() + (shown ? height : -height));
    if (keysOnly_.isActive()) {
        window_->centralWidget()->layout()->activate();
        keysOnly_.cutToKeys();
    }
}

void WordSuggestions::setTwipsPerPixel(TwipsPerPixel tpp) {
    const int before = extraHeight();
    tpp_ = tpp;
    if (strip_) strip_->setTwipsPerPixel(tpp);
    if (isOn()) window_->resize(window_->width(), window_->height() + extraHeight() - before);
}

bool WordSuggestions::activeWindowChanged() {
    // 0: cannot be told; the context is then kept.
    const std::uint64_t active = activeWindow_ ? activeWindow_() : 0;
    if (active == 0) return false;
    const bool changed = lastActiveWindow_ != 0 && active != lastActiveWindow_;
    lastActiveWindow_ = active;
    return changed;
}

void WordSuggestions::setPrivateField(bool inPasswordField) {
    if (privateField_ == inPasswordField) return;
    privateField_ = inPasswordField;
    context_.reset();
    if (strip_) strip_->setWords({});
    requestSuggestions();
}

void WordSuggestions::startAfresh() {
    if (!isOn() || privateField_) return;
    context_.reset();
    strip_->setWords({});
    requestSuggestions();
}

void WordSuggestions::onKeysSent(const std::string& keys) {
    if (!isOn() || privateField_) return;
    // The keys are out; what follows costs the click nothing. Keys that went to
    // another application than the last ones start a new context.
    if (activeWindowChanged()) context_.reset();
    context_.keysSent(keys);
    lastPick_.reset();
    requestSuggestions();
}

std::string WordSuggestions::keysForKeyClick(const std::string& keys) {
    if (!lastPick_ || !isClauseMark(keys)) return keys;
    OutsideInputWatch* watch = sender_ ? sender_->outsideInput() : nullptr;
    ClauseMarkCheck check;
    check.optionOn = isOn() && smartPunctuation_;
    check.followsPick = true;
    check.inputWatched = watch != nullptr && lastPick_->counts.has_value();
    const std::uint64_t active = activeWindow_ ? activeWindow_() : 0;
    check.sameWindow = active != 0 && active == lastPick_->window;
    if (check.inputWatched) {
        const OutsideInputCounts now = watch->counts();
        check.physicalKeyPressed = now.physicalKeyPresses != lastPick_->counts->physicalKeyPresses;
        check.pointerPressedOutside = now.pointerPressesOutside != lastPick_->counts->pointerPressesOutside;
    }
    return keysForClick(keys, check);
}

void WordSuggestions::onSmartPunctuationToggled(bool on) {
    smartPunctuation_ = on;
    if (settings_) settings_->write(kApplicationName, kOptionsSection, kSmartPunctuationKey, switchText(on));
    lastPick_.reset();
    if (!on) watchOwnWindow(false);
}

void WordSuggestions::watchOwnWindow(bool watch) {
    OutsideInputWatch* input = sender_ ? sender_->outsideInput() : nullptr;
    if (input == nullptr) return;
    input->setOwnWindow(watch ? static_cast<std::uint32_t>(window_->winId()) : 0);
}

void WordSuggestions::onWordPicked(const QString& word) {
    if (!isOn() || privateField_) return;
    if (activation_) activation_->handBack(window_);
    // The strip was made for another application: type nothing, offer anew.
    lastPick_.reset();
    if (activeWindowChanged()) {
        context_.reset();
        requestSuggestions();
        return;
    }
    // Armed Shift, Ctrl and Alt stay armed for the next key: a pick types as shown.
    // A word that does not complete what was typed is a correction: it replaces it.
    const auto sequence = pickKeys(context_.partialWord(), word.toStdString(), keys_.modifiers().capsLock);
    if (!sequence) return;
    if (sender_) sender_->sendKeys(*sequence, true);
    context_.keysSent(*sequence);
    lastPick_ = LastPick{lastActiveWindow_, std::nullopt};
    // From the first pick on (the window is surely shown by then), pointer
    // presses are placed; only presses after this one matter.
    watchOwnWindow(smartPunctuation_);
    if (OutsideInputWatch* watch = sender_ ? sender_->outsideInput() : nullptr) lastPick_->counts = watch->counts();
    requestSuggestions();
}

void WordSuggestions::requestSuggestions() {
    if (service_ && !privateField_) service_->request(context_, keys_.modifiers().capsLock);
}

void WordSuggestions::onLearnToggled(bool learn) {
    if (settings_) settings_->write(kApplicationName, kOptionsSection, kLearnWordsKey, switchText(learn));
    // The engine opens the learned words, or stops doing so, as it is loaded.
    if (isOn()) restartEngine();
}

void WordSuggestions::onForgetTriggered() {
    const bool wasOn = isOn();
    // The engine holds the file open: it goes first, and comes back without the words.
    service_.reset();
    forgetLearnedWords(learnedWordsPath());
    if (wasOn) restartEngine();
}

}  // namespace quorvane
