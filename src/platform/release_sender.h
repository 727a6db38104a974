#pragma once
// Sends a clicked key's keystrokes the moment the X server reports the
// pointer button's release, from a thread with an X connection of its own.
// Qt reads its events on a thread of its own and hands them to the GUI
// thread; waiting for that handoff is most of a click's delay. The GUI still
// handles every click; it only finds the keys already sent.
//
// A plan armed at the press goes out only when the release cannot mean
// anything but a click on the same key: the same press (no other button
// pressed meanwhile), no pointer motion since it, and the keyboard's keymap,
// Caps Lock and layout as they were when the plan was made. Anything else
// leaves the click to the GUI thread, which then sends as it always did.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/key_plan.h"

namespace quorvane {

class ReleaseSender {
public:
    virtual ~ReleaseSender() = default;

    // The plan to send at the release of the button now down.
    virtual void arm(const KeyPlan& plan) = 0;
    // Disarms; true when the armed plan went out already. After it returns
    // nothing more goes out from the thread until the next arm.
    virtual bool stop() = 0;
    // For the GUI thread on reading a button's release: while a plan is
    // armed, waits until the thread has dealt with that release (sent or held
    // back), for a few milliseconds at most, so that the GUI's own handling
    // of the release does not take the processor from the X server just as it
    // types the keys.
    virtual void awaitRelease() = 0;
    // The server's XInput request code, the same on every connection: it
    // tells XInput events apart on Qt's connection too.
    virtual std::uint8_t xinputOpcode() const = 0;
};

// Its own connection to `displayName`; nullptr when the server lacks XInput
// 2.1 (raw button events during grabs), XTest or XKB, or cannot be reached.
std::unique_ptr<ReleaseSender> startReleaseSender(const std::string& displayName);

}  // namespace quorvane
