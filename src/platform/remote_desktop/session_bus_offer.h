// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the session bus offers for typing into every program where the
// compositor has no virtual keyboard: the remote desktop portal, and GNOME's
// own remote desktop API. Asked at start only, with a bounded wait.
#include "platform/sender_route.h"

namespace quorvane::remote_desktop {

// Fills in offer.portalVersion and portalKeyboard.
void probePortal(SessionOffer& offer);
// Fills in offer.mutterRemoteDesktop.
void probeMutter(SessionOffer& offer);

}  // namespace quorvane::remote_desktop
