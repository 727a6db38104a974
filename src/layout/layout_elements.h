// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything on the keyboard window that the user can move, size, show or
// hide, each held in twips. The window fills it in as it builds its parts.
#include <array>

#include "keyboard/key_pad.h"
#include "layout/layout_records.h"
#include "platform/placed_widget.h"

namespace quorvane {

struct LayoutElements {
    KeyPad* keys = nullptr;
    PlacedWidget* keysOnlyButton = nullptr;
    PlacedWidget* alwaysOnTopBox = nullptr;
    PlacedWidget* layoutPanel = nullptr;
    PlacedWidget* sizingPanel = nullptr;
    PlacedWidget* commandsPanel = nullptr;

    // In the order the panel record lists them (see Panel).
    std::array<PlacedWidget*, kPanelCount> panels() const {
        return {layoutPanel, sizingPanel, commandsPanel, alwaysOnTopBox};
    }
};

// Runs `step` on every key up to `lastIndex`, letting pending window events
// run before each: a long pass must not freeze the window.
template <typename Step>
void forEachKeyWithEvents(KeyPad& keys, int lastIndex, Step step) {
    for (int index = 0; index <= lastIndex; ++index) {
        processPendingEvents();
        if (PlacedWidget* key = keys.control(index)) step(*key, index);
    }
}

}  // namespace quorvane
