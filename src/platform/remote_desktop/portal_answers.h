// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the remote desktop portal (org.freedesktop.portal.RemoteDesktop) is
// asked for a keyboard, and what its answers mean for the user: the rules,
// apart from the D-Bus calls that carry them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::remote_desktop {

// The portal's requests, in the order a session needs them.
enum class PortalStep { CreateSession, SelectDevices, Start };

// The device types of the portal's bit mask; we ask for the keyboard alone.
inline constexpr std::uint32_t kKeyboardDevice = 1;
// persist_mode: the permission lasts until the user revokes it.
inline constexpr std::uint32_t kPersistUntilRevoked = 2;
// The first version of the interface that remembers a permission.
inline constexpr std::uint32_t kFirstRememberingVersion = 2;

// The options of SelectDevices.
struct DeviceSelection {
    std::uint32_t types = kKeyboardDevice;
    std::optional<std::uint32_t> persistMode;  // absent where the portal cannot remember
    std::string restoreToken;                  // empty: ask the user
    bool operator==(const DeviceSelection&) const = default;
};
// What to ask of a portal of that version, with the token kept from the
// last permission (if any).
DeviceSelection deviceSelectionFor(std::uint32_t portalVersion, std::string_view storedToken);

// Why a request's Response (0 granted, 1 refused by the user, 2 ended
// otherwise; anything else counts as 2) stops the session; empty for 0.
std::string problemOfResponse(PortalStep step, std::uint32_t response);
// Why a started session cannot type: Start's "devices" lack the keyboard;
// empty when it has it. A portal that names no devices granted what was asked.
std::string problemOfDevices(std::optional<std::uint32_t> devices);
// Why the keys stopped when the portal closed a running session.
std::string problemOfClosing(bool started);

}  // namespace quorvane::remote_desktop
