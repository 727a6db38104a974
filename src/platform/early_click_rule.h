// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decides whether a click's keys may go out at the pointer button's release,
// before the window has handled the press's release itself. The answer must
// never differ from the window's own: a click goes out early only when the
// window is sure to click the same key with the same keys, so anything the
// rule cannot be sure of leaves the click to the window.
//
// Fed the server's events in the server's order (as the release thread reads
// them) and the window's arm and disarm calls; no X, no locking here.
#include <cstdint>
#include <string_view>

#include "platform/key_plan.h"

namespace quorvane {

// The QUORVANE_EARLY_KEYS setting: "0", "off", "no" or "false" (any case,
// spaces around ignored) leave every click to the window; anything else,
// unset included, lets clicks go out at the release.
bool earlyKeysWanted(std::string_view setting);

// The press a click is armed for, as the window handled it.
struct ClickPress {
    std::uint32_t time = 0;    // the server's timestamp of the press event
    std::uint32_t window = 0;  // the top-level window that holds the key
    int x = 0;                 // the pointer at the press, in that window's pixels
    int y = 0;
};

// Where the pointer was at the release and whether the window still shows:
// known from the server's button records and the window's own events, or
// asked of the server after the release.
struct PointerCheck {
    bool answered = false;  // known (the window still exists, nothing moved it)
    bool viewable = false;  // mapped, and so still holding the press's grab
    bool sameScreen = false;
    int x = 0;  // in the armed window's pixels
    int y = 0;
};

class EarlyClickRule {
public:
    enum class Stage {
        Idle,      // nothing will go out early
        Armed,     // the press is down and its click planned
        Checking,  // released: the pointer is being asked about
        Sending,   // the keys are going out
        Sent,      // they went out; the window has not collected that yet
    };
    enum class AtRelease { Hold, CheckPointer };

    Stage stage() const { return stage_; }
    KeyboardLocks locks() const { return locks_; }
    // The press armed for; meaningful from Armed to Sent.
    const ClickPress& armedPress() const { return armed_; }

    // A pointer button went down or up. `emulated` marks a touch's
    // stand-in: touches reach the window through its own touch handling.
    void buttonPressed(std::uint32_t time, bool emulated);
    AtRelease buttonReleased(bool emulated);
    // A key went down or up anywhere (a switch key, a physical keyboard):
    // the window may act on it before it reads the release.
    void keyboardActivity();
    // Another keymap: a plan names keycodes of the one it was made with.
    void keymapChanged();
    void locksChanged(KeyboardLocks locks);
    void setLocks(KeyboardLocks locks) { locks_ = locks; }

    // The window planned `press`'s click with the keyboard's locks as
    // `plannedWith`. False, leaving the click to the window, unless that
    // exact press is the one down now and nothing has happened since it.
    bool arm(const ClickPress& press, KeyboardLocks plannedWith);
    // After CheckPointer: true when the keys go out now (Sending).
    bool pointerChecked(const PointerCheck& check);
    void sent();
    // The window collects the outcome: true when the armed click went out.
    // Call only when not Sending. Leaves the rule Idle.
    bool collect();

private:
    Stage stage_ = Stage::Idle;
    KeyboardLocks locks_;
    ClickPress armed_;
    int buttonsDown_ = 0;
    std::uint32_t pressTime_ = 0;
    bool pressCanClickEarly_ = false;  // the press down now, untouched since it went down
    bool pressSeen_ = false;
};

}  // namespace quorvane
