// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sends a clicked key's keystrokes the moment the X server reports the
// pointer button's release, from a thread with an X connection of its own,
// asking the server nothing at the release.
// Qt reads its events on a thread of its own and hands them to the GUI
// thread; waiting for that handoff is most of a click's delay. The GUI still
// handles every click; it only finds the keys already sent.
//
// Whether a release may go out early is EarlyClickRule's to say; this class
// feeds it the server's events and does what it decides.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/early_click_rule.h"
#include "platform/key_plan.h"
#include "platform/outside_input.h"

namespace quorvane {

// The thread reads every raw key and button event anyway, so it also counts
// the input that came from elsewhere than this keyboard (OutsideInputWatch).
class ReleaseSender : public OutsideInputWatch {
public:
    // The plan to send at the release of `press`, the button now down. Does
    // nothing when that press is over or something has happened since it.
    virtual void arm(const KeyPlan& plan, const ClickPress& press) = 0;
    // Disarms; true when the armed plan went out already. A send in progress
    // is waited for, so whatever the caller sends next follows it. After it
    // returns nothing more goes out from the thread until the next arm.
    virtual bool stop() = 0;
    // For the GUI thread on reading a button's release: while a plan is
    // armed, waits until the thread has dealt with that release (sent or held
    // back), for a few milliseconds at most, so that the GUI's own handling
    // of the release does not take the processor from the X server just as it
    // types the keys.
    virtual void awaitRelease() = 0;
    // How many releases asked the server where the pointer was: only the
    // first click on a window, or every one without RECORD or on a display
    // of several screens; else it is known from events already received.
    virtual std::uint64_t pointerQuestions() const = 0;
    // The server's XInput request code, the same on every connection: it
    // tells XInput events apart on Qt's connection too.
    virtual std::uint8_t xinputOpcode() const = 0;
};

// Its own connection to `displayName`; nullptr when the server lacks XInput
// 2.1 (raw button events during grabs), XTest or XKB, or cannot be reached.
std::unique_ptr<ReleaseSender> startReleaseSender(const std::string& displayName);

}  // namespace quorvane
