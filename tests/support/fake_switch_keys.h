// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scanning switches without an X server: a test presses them by hand.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/switch_keys.h"

namespace quorvane::testing {

// Records the grabs; a test presses the switches through it.
class FakeSwitchKeys final : public SwitchKeys {
public:
    std::optional<SwitchKeyError> start(std::string_view selectKey, std::string_view nextKey) override {
        starts.emplace_back(selectKey, nextKey);
        active = false;
        if (!refused.empty() && (refused == selectKey || refused == nextKey))
            return SwitchKeyError{SwitchKeyError::Reason::HeldByAnotherProgram, refused};
        active = true;
        return std::nullopt;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }

    // A press reaches us only while the key is grabbed.
    void select() {
        if (active) onSelectPressed();
    }
    void next() {
        if (active) onNextPressed();
    }

    std::vector<std::pair<std::string, std::string>> starts;
    std::string refused;
    bool active = false;
};

}  // namespace quorvane::testing
