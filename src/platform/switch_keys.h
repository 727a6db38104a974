// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The switches of switch scanning: two keys of the X server ("select" and
// "next") grabbed on the root window, so their presses reach this program
// whatever window has the focus and never the application being typed into.
// Grabbed only between start() and stop() (or the end of the object).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_plan.h"

namespace quorvane {

struct SwitchKeyError {
    enum class Reason {
        NoDisplay,             // not running on X11
        UnknownKey,            // the X server knows no key by that name
        HeldByAnotherProgram,  // another client grabbed it first
        SameKeyTwice,          // "select" and "next" are the same key
    };
    Reason reason;
    std::string key;  // the key name as given
};

// The X name of a key symbol (what a key event's native virtual key holds),
// as the settings store switch keys; empty for none or off X11.
std::string keyNameOf(std::uint32_t keysym);

// One sentence for a message box, naming the key.
std::string switchKeyErrorText(const SwitchKeyError& error);

class SwitchKeys {
public:
    virtual ~SwitchKeys() = default;
    // Grabs "select", and "next" unless it is empty (automatic scanning needs
    // one switch, and grabbing a second key would take it from every
    // application for nothing). All or nothing: after an error no key is
    // grabbed. Starting again first releases the keys held so far.
    virtual std::optional<SwitchKeyError> start(std::string_view selectKey, std::string_view nextKey) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // Called when a switch key goes up again: the key is grabbed while down, so
    // keystrokes sent on the press would come back to us instead of reaching
    // the application. Held down and repeating, a switch counts once.
    std::function<void()> onSelectPressed;
    std::function<void()> onNextPressed;
};

// On the X connection Qt already has open; nullptr when not on X11. Must go
// before the application object does.
std::unique_ptr<SwitchKeys> makeX11SwitchKeys();

// A switch key is grabbed from every window, so the keyboard's own keystroke
// of that key (its SPACE key while Space is a switch) would come back as a
// switch press instead of typing. While a passage lives, the grabs of the
// switch keys that `actions` press are lifted; they are put back when it ends.
// The keystrokes must go out on Qt's own connection in between, so that the
// server takes the lift, the keys and the grab again in that order. GUI
// thread only.
class SwitchKeyPassage {
public:
    explicit SwitchKeyPassage(std::span<const KeyAction> actions);
    ~SwitchKeyPassage();
    SwitchKeyPassage(const SwitchKeyPassage&) = delete;
    SwitchKeyPassage& operator=(const SwitchKeyPassage&) = delete;

private:
    std::vector<std::uint8_t> lifted_;
};

// Whether this program holds `keycode` as a scanning switch now. GUI thread only.
bool isHeldAsSwitch(std::uint8_t keycode);

}  // namespace quorvane
