// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Per-user store of text values addressed by application, section and key.
// Names match without regard to letter case; values come back exactly as written.
#include <string>
#include <string_view>

namespace quorvane {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or `defaultValue` when it is not there or cannot be read.
    virtual std::string read(std::string_view application, std::string_view section, std::string_view key,
                             std::string_view defaultValue) const = 0;
    // Stores durably; a write that cannot be done leaves the stored data as it was.
    virtual void write(std::string_view application, std::string_view section, std::string_view key,
                       std::string_view value) = 0;
};

inline constexpr std::string_view kApplicationName = "Quorvane";

}  // namespace quorvane
