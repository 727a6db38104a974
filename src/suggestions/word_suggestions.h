// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Word suggestions in the keyboard window: the strip above the keys' area,
// the Options menu items that switch them, the engine loaded only while they
// are on, the typing context fed by the keys, and a pick typing the rest of a
// word and a space. Off by default; while off nothing of it is in the way.
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/active_window.h"
#include "platform/outside_input.h"
#include "platform/placed_widget.h"
#include "suggestions/engine/predictor_loader.h"
#include "suggestions/spell_checker.h"
#include "suggestions/typing_context.h"

class QAction;
class QMainWindow;
class QMenu;
class QVBoxLayout;

namespace quorvane {

class Activation;
class KeyPad;
class KeySender;
class KeysOnlyMode;
class SettingsStore;
class SuggestionService;
class SuggestionStrip;

inline constexpr std::string_view kWordSuggestionsKey = "WordSuggestions";
inline constexpr std::string_view kLearnWordsKey = "LearnWords";

class WordSuggestions : public QObject {
    Q_OBJECT
public:
    using PredictorLoader = std::function<PredictorLoad(const PredictorOptions&)>;
    using SpellCheckerLoader = std::function<std::unique_ptr<SpellChecker>()>;

    // Makes the window's central widget a column with room for the strip
    // above `keysArea`, which stays the area every key and panel is placed
    // in. The strip is made at its first use, at `tpp` or the scale
    // setTwipsPerPixel gave since.
    WordSuggestions(QMainWindow* window, QWidget* keysArea, TwipsPerPixel tpp, KeyPad& keys, KeysOnlyMode& keysOnly,
                    SettingsStore* settings, KeySender* sender, Activation* activation);
    ~WordSuggestions() override;

    // Makes "Word Suggestions", "Smart Punctuation", "Learn New Words" and
    // "Forget Learned Words", owned by `options`; the window places them.
    void makeMenuItems(QMenu* options);
    // Start step: turns suggestions on when stored so.
    void load();

    // Seams: how the engine is loaded (loadWordPredictor) and which window is active.
    void setPredictorLoader(PredictorLoader loader) { loader_ = std::move(loader); }
    // How the spell checker for corrections is loaded (on the engine's worker):
    // hunspell's English dictionary unless told.
    void setSpellCheckerLoader(SpellCheckerLoader loader) { spellCheckerLoader_ = std::move(loader); }
    void setActiveWindowProbe(ActiveWindowProbe probe) { activeWindow_ = std::move(probe); }

    bool isOn() const { return service_ != nullptr; }
    bool inPrivateField() const { return privateField_; }
    // Pixels the strip adds to the window's height: 0 while off.
    int extraHeight() const;
    // The strip, made (hidden) at the first call: most sessions never turn
    // suggestions on, and then never pay for it.
    SuggestionStrip& strip();
    const TypingContext& context() const { return context_; }
    QAction* menuItem() const { return suggestionsItem_; }
    QAction* smartPunctuationMenuItem() const { return smartItem_; }
    QAction* learnMenuItem() const { return learnItem_; }
    QAction* forgetMenuItem() const { return forgetItem_; }

    // A new scale rescales the strip and the window with it.
    void setTwipsPerPixel(TwipsPerPixel tpp);

signals:
    // The strip was made: hover and scanning can now reach its buttons.
    void stripMade(SuggestionStrip& strip);

public slots:
    void setOn(bool on);
    // While the focus is in a password field: the strip shows nothing, nothing
    // is predicted from or learned of what is typed; leaving forgets the context.
    void setPrivateField(bool inPasswordField);
    // Another text field has the focus: the words offered start from nothing,
    // as in another window.
    void startAfresh();
    void onKeysSent(const std::string& keys);
    void onWordPicked(const QString& word);
    // What a key click sends instead of `keys`: a clause mark right after a
    // pick takes the pick's space, when nothing else can have moved the caret.
    std::string keysForKeyClick(const std::string& keys);

private:
    bool loadEngine();
    bool turnOn();
    void turnOff();
    // Loads the engine anew (learning switched, words forgotten); off when that fails.
    void restartEngine();
    void showStrip(bool shown);
    void requestSuggestions();
    void onLearnToggled(bool learn);
    void onForgetTriggered();
    void onSmartPunctuationToggled(bool on);
    // The raw input watch places pointer presses (a round trip each) only
    // from a pick on while the option is on.
    void watchOwnWindow(bool watch);
    // Whether keys now go to another window than the last ones did.
    bool activeWindowChanged();

    QMainWindow* window_;
    KeyPad& keys_;
    KeysOnlyMode& keysOnly_;
    SettingsStore* settings_;
    KeySender* sender_;
    Activation* activation_;
    QVBoxLayout* column_ = nullptr;
    TwipsPerPixel tpp_;
    SuggestionStrip* strip_ = nullptr;
    std::unique_ptr<SuggestionService> service_;
    TypingContext context_;
    PredictorLoader loader_;
    SpellCheckerLoader spellCheckerLoader_;
    ActiveWindowProbe activeWindow_;
    std::uint64_t lastActiveWindow_ = 0;
    bool smartPunctuation_ = true;
    // The last keys this keyboard sent were a pick's: where they went, and
    // the outside input counted then (nothing when it cannot be counted).
    struct LastPick {
        std::uint64_t window = 0;
        std::optional<OutsideInputCounts> counts;
    };
    std::optional<LastPick> lastPick_;
    bool privateField_ = false;
    QAction* suggestionsItem_ = nullptr;
    QAction* smartItem_ = nullptr;
    QAction* learnItem_ = nullptr;
    QAction* forgetItem_ = nullptr;
};

}  // namespace quorvane
