// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Wayland form of a dock's strut: an empty, click-through layer surface
// along the screen's edge whose exclusive zone keeps other windows out of
// the docked keyboard's strip. wlroots compositors honour no X11 struts.
#include <memory>

#include "platform/dock_strut.h"

namespace quorvane::wayland {

class WaylandConnection;

// Null when the compositor offers no layer shell.
std::unique_ptr<DockStrut> makeLayerReservation(std::shared_ptr<WaylandConnection> connection);

}  // namespace quorvane::wayland
