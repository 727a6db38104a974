#pragma once
// Types a text in the key-sequence notation ("{a}", "+{a}", "^%{DEL}") into
// the window that has the keyboard focus, as if typed on the keyboard.
#include <memory>
#include <string_view>

namespace quorvane {

class KeySender {
public:
    virtual ~KeySender() = default;
    // With wait set, returns only after the X server has processed every event.
    virtual void sendKeys(std::string_view text, bool wait) = 0;

    // The pointer button is down on a key whose click would send `text`: a
    // sender may send it the moment the button is released, ahead of the
    // click's own sendKeys, which then sends nothing. Senders that cannot
    // ignore it.
    virtual void expectClick(std::string_view /*text*/) {}
    // The press ended without a click, or something else happened meanwhile.
    virtual void forgetExpectedClick() {}
};

// The real sender over XTest on the X display Qt is connected to; nullptr when
// the program does not run on X11.
std::unique_ptr<KeySender> makeXTestKeySender();

}  // namespace quorvane
