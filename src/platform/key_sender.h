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
};

// The real sender over XTest on the X display Qt is connected to; nullptr when
// the program does not run on X11.
std::unique_ptr<KeySender> makeXTestKeySender();

}  // namespace quorvane
