// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Types a text in the key-sequence notation ("{a}", "+{a}", "^%{DEL}") into
// the window that has the keyboard focus, as if typed on the keyboard.
#include <memory>
#include <string_view>

#include "platform/early_click_rule.h"
#include "platform/outside_input.h"

namespace quorvane {

class KeySender {
public:
    virtual ~KeySender() = default;
    // With wait set, returns only after the X server has processed every event.
    virtual void sendKeys(std::string_view text, bool wait) = 0;

    // The pointer button is down on a key, from `press`, and the key's click
    // would send `text`: a sender may send it the moment the button is
    // released, when nothing could have changed what the click does, ahead
    // of the click's own sendClick. Senders that cannot ignore it.
    virtual void expectClick(std::string_view /*text*/, const ClickPress& /*press*/) {}
    // Sends the click that completes the press announced by expectClick:
    // nothing when exactly that text already went out at the release.
    virtual void sendClick(std::string_view text) { sendKeys(text, true); }
    // Something changed what the held key's click would do (a modifier
    // armed by scanning, the key hidden): it is the window's to send. A
    // click that went out already is kept for sendClick to find.
    virtual void callOffEarlyClick() {}
    // Whether the held key's click already went out early: the button was
    // up by then, so the key must not start repeating.
    virtual bool clickWentOutEarly() { return false; }
    // The press ended, clicking or not.
    virtual void forgetExpectedClick() {}
    // What counts input from elsewhere than this keyboard; nullptr when the
    // sender cannot tell (no raw input from the server, another platform).
    virtual OutsideInputWatch* outsideInput() { return nullptr; }
};

class KeyboardLayout;

// The real sender over XTest on the X display Qt is connected to, and the
// keyboard layout it types with (one keymap for both); both empty when the
// program does not run on X11.
struct XTestKeyboard {
    std::shared_ptr<KeyboardLayout> layout;
    std::unique_ptr<KeySender> sender;
};
// The early keys at the release (ReleaseSender) as QUORVANE_EARLY_KEYS sets
// them, or never: a sender kept only as a fallback needs no thread of its own
// watching the pointer, nor the wait it puts on every button release.
enum class EarlyKeys { AsSet, Off };
XTestKeyboard makeXTestKeyboard(EarlyKeys early = EarlyKeys::AsSet);
// The sender alone.
std::unique_ptr<KeySender> makeXTestKeySender(EarlyKeys early = EarlyKeys::AsSet);

}  // namespace quorvane
