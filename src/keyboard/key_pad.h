// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys of the keyboard: one button per key, each held in twips, and the
// sticky modifiers they share. A click turns into keystrokes for the
// application that has the focus.
#include <QObject>
#include <array>
#include <functional>
#include <span>
#include <string>

#include "common/key_symbols.h"
#include "keyboard/key_face.h"
#include "keyboard/key_table.h"
#include "keyboard/layout_keys.h"
#include "keyboard/modifiers.h"
#include "platform/early_click_rule.h"
#include "platform/placed_widget.h"

class QWidget;

namespace quorvane {

class Activation;
class KeyButton;
class KeySender;

// Where a key is built, in twips.
struct KeyPlace {
    KeyIndex index;
    float left;
    float top;
    float width;
    float height;
};

class KeyPad : public QObject {
    Q_OBJECT
public:
    // `window` is the top-level whose focus is handed back before keys go out.
    KeyPad(QWidget* area, TwipsPerPixel tpp, std::span<const KeyPlace> places, KeySender* sender,
           Activation* activation, QWidget* window);

    // nullptr for an index without a key; the extra keys have none.
    PlacedWidget* control(int index);
    const PlacedWidget* control(int index) const;
    // nullptr for an index without a key; the extra keys' buttons too, by
    // their indexes, so hover and held keys reach them as any key.
    KeyButton* button(int index) const;
    const ModifierState& modifiers() const { return modifiers_; }

    // A held key's repeat keystroke: the key's output with the armed
    // modifiers, which stay armed for the next repeat. False, sending
    // nothing, when the key's click already went out at the button's
    // release: the key is up and must not start repeating.
    bool sendRepeat(KeyIndex index);
    // The held key was released after repeating: the modifiers are disarmed
    // as after a click, and nothing more is sent.
    void finishRepeat(KeyIndex index);
    // The character keys show and type what their physical keys do on a
    // keyboard layout: `symbols` holds one entry per layoutKeys() entry,
    // `extraSymbols` one per extraLayoutKeys() entry (none: no extra key). The
    // right-hand ALT becomes AltGr when the layout has a third level.
    void followLayout(std::span<const KeySymbols> symbols, std::span<const KeySymbols> extraSymbols = {});
    // Back to the key table's captions and sequences.
    void stopFollowingLayout();
    bool isFollowingLayout() const { return following_; }
    // The keys the key table lacks (extraLayoutKeys() order), shown while
    // the layout is followed and: the layout puts a new character on them,
    // or (Super, Menu) the PC arrangement is in effect; and the user has not
    // hidden them. Not reachable through control(), so the passes over the
    // table's keys and its stored record never meet them.
    KeyButton* extraButton(std::size_t position) const;
    const PlacedWidget& extraControl(std::size_t position) const { return extraControls_.at(position); }
    PlacedWidget& extraControl(std::size_t position) { return extraControls_.at(position); }
    // Whether the key would show were the user not hiding it.
    bool isExtraKeyWanted(std::size_t position) const;
    void setPcArrangement(bool pc);
    void setExtraKeyHiddenByUser(std::size_t position, bool hidden);
    bool isExtraKeyHiddenByUser(std::size_t position) const;
    // A new scale re-derives every key's pixels from its twips.
    void setTwipsPerPixel(TwipsPerPixel tpp);
    // Another feature may change what a click sends (a clause mark after a
    // pick): given the click's keys, the keys to send instead. A click it
    // changes is never sent early: the window sends it once it is sure.
    using ClickKeys = std::function<std::string(const std::string& keys)>;
    void setClickKeys(ClickKeys clickKeys) { clickKeys_ = std::move(clickKeys); }

    // Every key drawn in these colours, its legends at this share of their size.
    void setLook(const KeyColours& colours, int legendPercent);

public slots:
    // A click that does not complete a press of the pointer: scanning,
    // hover, accessibility.
    void onKeyClicked(KeyIndex index);
    // The pointer went down on the key and up again on it.
    void onPressClicked(KeyIndex index);
    // The key's click may then be sent the moment the button comes up.
    void onKeyPressed(KeyIndex index, const ClickPress& press);
    void onPressEnded();
    void onPressDisturbed();

signals:
    // After a click's keystrokes went out, with what was sent; whatever
    // follows a click (suggestions, say) runs from here, off the click path.
    void keysSent(const std::string& keys);
    // An extra key appeared or went, or the layout began or stopped being
    // followed: the keys-only outline and the arrangement must follow.
    void extraKeysChanged();

private:
    void showModifierMarks();
    // The key's own sequence for a click with the modifiers in `state`: the
    // table's, or its physical key's while the layout is followed.
    std::string sequenceOf(KeyIndex index, const ModifierState& state) const;
    // What went out, as the characters it typed where the layout is followed.
    std::string typedText(KeyIndex index, const ModifierState& before, const std::string& output) const;
    void setRightAltIsAltGr(bool altGr);
    void connectKey(KeyButton* button);
    // Shows or hides the extra keys as wanted; emits extraKeysChanged() when
    // any changed or the layout began or stopped being followed.
    void updateExtraKeys(bool followingChanged = false);
    // What a click on the key would send now, the modifiers left as they are.
    std::string outputOfClick(KeyIndex index) const;
    // Tracks the modifiers for a click on the key and sends its output.
    void click(KeyIndex index, bool completesPress);
    // Hands the focus back, sends, and tells what went out; nothing for an
    // empty output. A press's own click may find its keys already sent.
    void send(const std::string& output, bool completesPress, const std::string& typed);

    KeySender* sender_;
    ClickKeys clickKeys_;
    Activation* activation_;
    QWidget* window_;
    ModifierState modifiers_;
    struct FollowedKey {
        KeySymbols symbols;
        bool blank = false;
        bool sameAsUs = true;
    };
    bool following_ = false;
    std::array<FollowedKey, kLastExtraKeyIndex + 1> followed_{};
    std::array<bool, kExtraKeyCount> shownByLayout_{};
    std::array<bool, kExtraKeyCount> hiddenByUser_{};
    bool pcArrangement_ = false;
    std::array<KeyButton*, kExtraKeyCount> extraButtons_{};
    std::array<PlacedWidget, kExtraKeyCount> extraControls_{};
    std::array<KeyButton*, kHighestKeyIndex + 1> buttons_{};
    std::array<PlacedWidget, kHighestKeyIndex + 1> controls_{};
};

}  // namespace quorvane
