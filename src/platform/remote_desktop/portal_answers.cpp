// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote_desktop/portal_answers.h"

namespace quorvane::remote_desktop {
namespace {

// Pure functions that choose the options for SelectDevices and turn the portal's answers into
// messages for the user, where an empty string means that the session may go on.
constexpr std::uint32_t kGranted = 0;
constexpr std::uint32_t kRefusedByUser = 1;

std::string_view stepName(PortalStep step) {
    switch (step) {
    case PortalStep::CreateSession: return "open a session";
    case PortalStep::SelectDevices: return "offer a keyboard";
    case PortalStep::Start: return "start the session";
    }
    return "answer";
}

}  // namespace

DeviceSelection deviceSelectionFor(std::uint32_t portalVersion, std::string_view storedToken) {
    DeviceSelection selection;
    // Below that version both options stay unset and a stored token is ignored.
    if (portalVersion >= kFirstRememberingVersion) {
        selection.persistMode = kPersistUntilRevoked;
        selection.restoreToken = storedToken;
    }
    return selection;
}

std::string problemOfResponse(PortalStep step, std::uint32_t response) {
    if (response == kGranted) return {};
    if (response == kRefusedByUser) return "typing into other programs was not allowed (remote desktop portal)";
    // Response 2 to Start gives "the remote desktop portal did not start the session", as does any
    // other code above 1.
    return "the remote desktop portal did not " + std::string(stepName(step));
}

std::string problemOfDevices(std::optional<std::uint32_t> devices) {
    // This is a bit test: a mask of 3 includes the keyboard and passes, 2 does not.
    if (!devices || (*devices & kKeyboardDevice) != 0) return {};
    return "the remote desktop portal granted no keyboard";
}

std::string problemOfClosing(bool started) {
    return started ? "the remote desktop session was closed" : "the remote desktop portal closed the session";
}

}  // namespace quorvane::remote_desktop
