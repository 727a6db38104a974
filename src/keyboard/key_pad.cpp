// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_pad.h"

#include <algorithm>
#include <utility>

#include "keyboard/key_button.h"
#include "keyboard/key_output.h"
#include "keyboard/layout_keys.h"
#include "platform/qt_text.h"
#include "platform/activation.h"
#include "platform/key_sender.h"

namespace quorvane {

// Creates the keyboard's buttons and turns their signals into key sequences for the sender. A left
// press announces the expected output to the sender, a release on the key runs click(), and the
// end of the press withdraws the announcement; click() without a press takes the same path but is
// sent as plain keys. The modifier state is shared by all of these: it is tracked first, then read
// for the sequence, then consumed by buildOutput(). Following a keyboard layout changes legends,
// enabled keys, extra keys and the meaning of right ALT, and stopFollowingLayout() undoes that.
KeyPad::KeyPad(QWidget* area, TwipsPerPixel tpp, std::span<const KeyPlace> places, KeySender* sender,
               Activation* activation, QWidget* window)
    : QObject(area), sender_(sender), activation_(activation), window_(window) {
    for (const KeyInfo& key : everyKey()) {
        const auto place = std::ranges::find(places, key.index, &KeyPlace::index);
        // A key without a place gets no button; its null entry is what control(), button() and
        // setLook() test for.
        if (place == places.end()) continue;
        auto* button = new KeyButton(key, area);
        buttons_[key.index] = button;
        controls_[key.index] = PlacedWidget(button, tpp, place->left, place->top, place->width, place->height);
        // Built draggable; the start steps lock the keys once the saved layout is in place.
        controls_[key.index].setDragMode(DragMode::Automatic);
        connectKey(button);
    }
    for (std::size_t i = 0; i < kExtraKeyCount; ++i) {
        const ExtraLayoutKey& extra = extraLayoutKeys()[i];
        // Super and Menu show their names; the others what the layout puts on them.
        const std::string_view caption = followsLayout(extra.role) ? std::string_view{} : extra.selectorName;
        auto* button = new KeyButton(KeyInfo{extra.key.index, caption, KeyFont::Default, {}}, area);
        extraButtons_[i] = button;
        extraControls_[i] = PlacedWidget(button, tpp, extra.left, extra.top, extra.width, extra.height);
        // Hidden until updateExtraKeys() finds the key wanted and not hidden by the user.
        extraControls_[i].setVisible(false);
        extraControls_[i].setDragMode(DragMode::Automatic);
        connectKey(button);
    }
}

void KeyPad::connectKey(KeyButton* button) {
    connect(button, &KeyButton::keyClicked, this, &KeyPad::onKeyClicked);
    connect(button, &KeyButton::pressClicked, this, &KeyPad::onPressClicked);
    connect(button, &KeyButton::pressDisturbed, this, &KeyPad::onPressDisturbed);
    connect(button, &KeyButton::keyPressed, this, &KeyPad::onKeyPressed);
    connect(button, &KeyButton::pressEnded, this, &KeyPad::onPressEnded);
}

KeyButton* KeyPad::extraButton(std::size_t position) const {
    return position < kExtraKeyCount ? extraButtons_[position] : nullptr;
}

// Covers the table's keys only; the extra keys' placements are kept apart in extraControls_, so
// their indices give nullptr here unless the table has them too.
PlacedWidget* KeyPad::control(int index) { return keyExists(index) && buttons_[index] ? &controls_[index] : nullptr; }

const PlacedWidget* KeyPad::control(int index) const {
    return keyExists(index) && buttons_[index] ? &controls_[index] : nullptr;
}

// Extra keys are looked up first, because their buttons are stored by position in extraButtons_
// and not by key index.
KeyButton* KeyPad::button(int index) const {
    if (const auto position = extraKeyPosition(static_cast<KeyIndex>(index))) return extraButtons_[*position];
    return keyExists(index) ? buttons_[index] : nullptr;
}

void KeyPad::setLook(const KeyColours& colours, int legendPercent) {
    for (KeyButton* key : buttons_)
        if (key) key->setLook(colours, legendPercent);
    for (KeyButton* key : extraButtons_)
        if (key) key->setLook(colours, legendPercent);
}

// Uses the buttons without a null test, so the places given to the constructor must include every
// modifier key and Caps Lock.
void KeyPad::showModifierMarks() {
    for (const KeyIndex index : kModifierKeys) buttons_[index]->setBold(modifiers_.isBold(index));
    buttons_[kCapsLockKey]->setBold(modifiers_.isBold(kCapsLockKey));
    button(kSuperKey)->setBold(modifiers_.isBold(kSuperKey));
}

void KeyPad::onKeyClicked(KeyIndex index) {
    // It may change what a key held meanwhile would send (a modifier
    // chosen by scanning): that key's click is the window's to send.
    if (sender_) sender_->callOffEarlyClick();
    click(index, false);
}

void KeyPad::onPressClicked(KeyIndex index) { click(index, true); }

// completesPress tells a mouse click, which the sender may already have sent early, from one made
// by hovering, scanning or assistive technology.
void KeyPad::click(KeyIndex index, bool completesPress) {
    modifiers_.track(index);
    showModifierMarks();
    // Copied before buildOutput() clears the pending flags, because typedText() still has to know
    // which modifiers this click used.
    const ModifierState before = modifiers_;
    const std::string output = buildOutput(modifiers_, sequenceOf(index, modifiers_));
    // A click that went out early stays as it went.
    if (clickKeys_ && !(completesPress && sender_ && sender_->clickWentOutEarly())) {
        // clickKeys_ may replace the output. The replacement is then also what keysSent reports,
        // and an empty one sends nothing, though the modifiers are already used up.
        if (std::string changed = clickKeys_(output); changed != output) {
            send(changed, completesPress, changed);
            return;
        }
    }
    send(output, completesPress, typedText(index, before, output));
}

// Picks the braced item before any prefix. While a layout is followed, a key whose symbols differ
// from US, or any layout key with AltGr armed, goes out by its physical name, such as "{<AD01>}";
// an empty result means the click sends nothing.
std::string KeyPad::sequenceOf(KeyIndex index, const ModifierState& state) const {
    if (index == kSuperKey) return state.superGoesOutAlone(index) ? "{SUPER}" : "";
    if (index == kMenuKey) return "{MENU}";
    const LayoutKey* key = following_ ? layoutKeyAt(index) : nullptr;
    if (key == nullptr) return std::string(keySequence(index));
    const FollowedKey& followed = followed_[index];
    if (followed.blank) return {};
    // US symbols keep the table's sequence, so such keys type exactly as they always have.
    if (followed.sameAsUs && !state.altGrArmed) return std::string(keySequence(index));
    return "{<" + std::string(key->name) + ">}";
}

// What keysSent reports for a click. A physical key's output names a position and not a character,
// so the character is worked out from the layout's symbols and the modifiers held before the
// click. With Ctrl or Alt the output is reported unchanged.
std::string KeyPad::typedText(KeyIndex index, const ModifierState& before, const std::string& output) const {
    const FollowedKey& followed = followed_[index];
    if (!following_ || layoutKeyAt(index) == nullptr || (followed.sameAsUs && !before.altGrArmed)) return output;
    if (before.ctrlArmed || before.altArmed) return output;
    return typedSequenceOf(followed.symbols, before.shiftArmed, before.altGrArmed, before.capsLock).value_or(output);
}

// Foretells what click() would build, on a copy, so no modifier is consumed. It must keep the same
// order as click(), track and then build, or the output announced at the press would differ from
// the one at the release. clickKeys_ is not applied here.
std::string KeyPad::outputOfClick(KeyIndex index) const {
    ModifierState afterClick = modifiers_;
    afterClick.track(index);
    return buildOutput(afterClick, sequenceOf(index, afterClick));
}

// The symbols run parallel to layoutKeys(); a list of another length is ignored and the keyboard
// stays as it was. Extra symbols of the wrong length count as none, which hides the extra keys
// that follow the layout.
void KeyPad::followLayout(std::span<const KeySymbols> symbols, std::span<const KeySymbols> extraSymbols) {
    const std::span<const LayoutKey> keys = layoutKeys();
    if (symbols.size() != keys.size()) return;
    if (!extraSymbols.empty() && extraSymbols.size() != kExtraKeyCount) extraSymbols = {};
    const bool wasFollowing = std::exchange(following_, true);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeyIndex index = keys[i].index;
        const LayoutKeyLook look = lookOf(keys[i], symbols[i]);
        followed_[index] = {symbols[i], look.blank, look.sameAsUs};
        if (KeyButton* key = buttons_[index]) {
            key->showLegends(look.legends, toQString(look.accessibleName));
            // Disabling a key that is held down makes it emit pressDisturbed, which calls off its
            // early click.
            key->setEnabled(!look.blank);
        }
    }
    std::array<bool, kExtraKeyCount> shown{};
    if (!extraSymbols.empty()) shown = shownExtraKeys(symbols, extraSymbols);
    for (std::size_t i = 0; i < kExtraKeyCount; ++i) {
        const ExtraLayoutKey& extra = extraLayoutKeys()[i];
        if (!followsLayout(extra.role)) continue;
        const KeySymbols own = extraSymbols.empty() ? KeySymbols{} : extraSymbols[i];
        const LayoutKeyLook look = lookOf(extra.key, own);
        shown[i] = shown[i] && !look.blank;
        // A key the layout leaves without a new character types nothing, whatever reaches it.
        followed_[extra.key.index] = {own, !shown[i], false};
        if (shown[i]) extraButtons_[i]->showLegends(look.legends, toQString(look.accessibleName));
    }
    // Must be stored before updateExtraKeys(), which reads it through isExtraKeyWanted().
    shownByLayout_ = shown;
    // When following has just begun, the signal goes out even if no extra key changes its
    // visibility.
    updateExtraKeys(!wasFollowing);
    // Only the table's keys decide AltGr: US keeps its ALT though its LSGT has a third level.
    setRightAltIsAltGr(hasThirdLevel(symbols));
}

// Keys that follow the layout depend on its symbols, the others on the PC arrangement; none is
// wanted while no layout is followed.
bool KeyPad::isExtraKeyWanted(std::size_t position) const {
    if (!following_ || position >= kExtraKeyCount) return false;
    return followsLayout(extraLayoutKeys()[position].role) ? shownByLayout_[position] : pcArrangement_;
}

// The one place that combines what is wanted with what the user has hidden. However many keys
// change, extraKeysChanged is emitted once, after the last of them.
void KeyPad::updateExtraKeys(bool followingChanged) {
    bool changed = followingChanged;
    for (std::size_t i = 0; i < kExtraKeyCount; ++i) {
        const bool shown = isExtraKeyWanted(i) && !hiddenByUser_[i];
        if (extraControls_[i].isVisible() == shown) continue;
        extraControls_[i].setVisible(shown);
        changed = true;
    }
    if (changed) emit extraKeysChanged();
}

void KeyPad::setPcArrangement(bool pc) {
    if (pcArrangement_ == pc) return;
    pcArrangement_ = pc;
    // An armed Super would otherwise outlive its key.
    if (!pc && modifiers_.bold[kSuperKey]) {
        modifiers_.bold[kSuperKey] = false;
        // Without this the next key would still get the "#" prefix from buildOutput().
        modifiers_.superArmed = false;
        showModifierMarks();
    }
    updateExtraKeys();
}

void KeyPad::setExtraKeyHiddenByUser(std::size_t position, bool hidden) {
    if (position >= kExtraKeyCount) return;
    hiddenByUser_[position] = hidden;
    updateExtraKeys();
}

bool KeyPad::isExtraKeyHiddenByUser(std::size_t position) const {
    return position < kExtraKeyCount && hiddenByUser_[position];
}

void KeyPad::stopFollowingLayout() {
    if (!following_) return;
    // Cleared first, since updateExtraKeys() below hides the extra keys on the strength of it.
    following_ = false;
    for (const ExtraLayoutKey& extra : extraLayoutKeys()) followed_[extra.key.index] = {};
    shownByLayout_ = {};
    for (const LayoutKey& key : layoutKeys()) {
        followed_[key.index] = {};
        if (KeyButton* button = buttons_[key.index]) {
            button->showTableCaption();
            // Keys that the layout left blank were disabled by followLayout().
            button->setEnabled(true);
        }
    }
    updateExtraKeys(true);
    setRightAltIsAltGr(false);
}

void KeyPad::setRightAltIsAltGr(bool altGr) {
    if (modifiers_.rightAltIsAltGr == altGr) return;
    // An armed right ALT would otherwise change meaning under the user's hand.
    if (modifiers_.bold[kRightAltKey]) {
        modifiers_.bold[kRightAltKey] = false;
        // Key 47 arms the same flag: if it is bold too, Alt stays armed for it, otherwise Alt is
        // dropped along with the right key's mark.
        modifiers_.altArmed = modifiers_.bold[47];
        modifiers_.altGrArmed = false;
    }
    modifiers_.rightAltIsAltGr = altGr;
    if (KeyButton* key = buttons_[kRightAltKey]) {
        if (altGr) {
            KeyLegends legends;
            legends.add(kAltGrCaption, LegendPlace::Centre);
            key->showLegends(legends, toQString(kAltGrCaption));
        } else {
            key->showTableCaption();
        }
    }
    showModifierMarks();
}

void KeyPad::send(const std::string& output, bool completesPress, const std::string& typed) {
    if (output.empty()) return;
    // Activation is handed back before the keys go out, so that they reach the application typed
    // into. An empty output returns above and leaves the activation alone.
    if (activation_) activation_->handBack(window_);
    if (sender_) {
        if (completesPress) {
            sender_->sendClick(output);
        } else {
            sender_->sendKeys(output, true);
        }
    }
    // A dead key types nothing yet: the character it makes comes with the next key.
    if (!typed.empty()) emit keysSent(typed);
}

void KeyPad::onKeyPressed(KeyIndex index, const ClickPress& press) {
    // Keys sent early would land in our own window while it holds the focus.
    if (!sender_ || (activation_ && activation_->mayHandBack())) return;
    // The click itself still updates the modifiers.
    const std::string output = outputOfClick(index);
    // A click that clickKeys_ would change is not announced, so it waits for the release.
    // clickKeys_ is therefore asked at the press too, for a click that may never be completed.
    if (output.empty() || (clickKeys_ && clickKeys_(output) != output)) return;
    sender_->expectClick(output, press);
}

void KeyPad::onPressEnded() {
    if (sender_) sender_->forgetExpectedClick();
}

void KeyPad::onPressDisturbed() {
    if (sender_) sender_->callOffEarlyClick();
}

// Sends the key again without consuming modifiers_: with Shift pending, each repeat of "{a}" is
// "+{a}". Returns false, sending nothing, when the press already went out early.
bool KeyPad::sendRepeat(KeyIndex index) {
    if (sender_ && sender_->clickWentOutEarly()) return false;
    ModifierState before = modifiers_;
    before.track(index);
    const std::string output = outputOfClick(index);
    send(output, false, typedText(index, before, output));
    return true;
}

void KeyPad::finishRepeat(KeyIndex index) {
    modifiers_.track(index);
    // Called only to clear the pending flags the repeats used; the text itself is dropped.
    buildOutput(modifiers_, sequenceOf(index, modifiers_));
    showModifierMarks();
}

void KeyPad::setTwipsPerPixel(TwipsPerPixel tpp) {
    for (int index = 0; index <= kHighestKeyIndex; ++index)
        if (PlacedWidget* key = control(index)) key->setTwipsPerPixel(tpp);
    // Hidden extra keys are rescaled as well, so they have the right size when they are shown
    // later.
    for (PlacedWidget& extra : extraControls_) extra.setTwipsPerPixel(tpp);
}

}  // namespace quorvane
