// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/typing_route.h"

#include <wayland-client.h>

#include <cstdlib>
#include <vector>

#include "platform/wayland/keymap_text.h"
#include "platform/wayland/layer_reservation.h"
#include "platform/wayland/virtual_keyboard_sender.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/xkb_layout.h"

namespace quorvane {
namespace {

// The user's layout: the seat keyboard's keymap where the compositor told
// it; else what the compositor itself gives a keyboard it has no settings
// for (XKB_DEFAULT_LAYOUT and its kin, then "us").
std::shared_ptr<wayland::XkbLayout> userLayout(const wayland::WaylandConnection& connection) {
    auto context = wayland::makeXkbContext();
    if (!context) return nullptr;
    wayland::XkbKeymapPtr keymap;
    if (!connection.seatKeymap().empty()) keymap = wayland::keymapFromText(context.get(), connection.seatKeymap());
    if (!keymap) keymap = wayland::keymapFromNames(context.get(), {});
    if (!keymap) return nullptr;
    return std::make_shared<wayland::XkbLayout>(std::move(context), std::move(keymap));
}

bool namesWaylandDisplay() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET");
}

// The desktop says it is an X11 one: a nested compositor's WAYLAND_DISPLAY
// left in it must not take the keys unless Wayland is asked for.
bool x11Desktop() { return qgetenv("XDG_SESSION_TYPE") == "x11"; }

// Without a name libwayland would try "wayland-0", and complain on stderr
// where there is no runtime folder.
bool looksForWayland(SenderRequest request) {
    return request != SenderRequest::X11 && namesWaylandDisplay() &&
           (request == SenderRequest::Wayland || !x11Desktop());
}

}  // namespace

TypingRoute openTypingRoute(SenderRequest request, std::function<void(const std::string&)> onLost) {
    XTestKeyboard xkeyboard = makeXTestKeyboard();
    std::shared_ptr<wayland::WaylandConnection> connection;
    if (looksForWayland(request)) connection = wayland::WaylandConnection::connect();
    SessionOffer offer;
    if (connection) offer = SessionOffer::fromWaylandGlobals(connection->globals(), xkeyboard.sender != nullptr);
    // Also with XTest asked for: the window must keep out of the focus there.
    else offer.waylandSession = namesWaylandDisplay() && !x11Desktop();
    offer.xtest = xkeyboard.sender != nullptr;

    RouteChoice choice = chooseSenderRoute(offer, request);
    TypingRoute opened;
    opened.waylandSession = offer.waylandSession;
    if (choice.route == SenderRoute::Wayland) {
        auto layout = userLayout(*connection);
        auto sender = wayland::makeVirtualKeyboardSender(connection, layout, std::move(xkeyboard.sender),
                                                         std::move(onLost));
        if (sender) {
            opened.edgeReservation = wayland::makeLayerReservation(connection);
            opened.route = SenderRoute::Wayland;
            opened.layout = std::move(layout);
            opened.sender = std::move(sender);
            return opened;
        }
        // The fallback went with the refused sender; XTest is cheap to open again.
        xkeyboard = makeXTestKeyboard();
        choice = RouteChoice{xkeyboard.sender ? std::optional(SenderRoute::X11) : std::nullopt,
                             "the Wayland compositor refused a virtual keyboard: keys reach only X11 programs"};
    }
    if (choice.route == SenderRoute::X11) {
        opened.route = SenderRoute::X11;
        opened.layout = std::move(xkeyboard.layout);
        opened.sender = std::move(xkeyboard.sender);
    }
    opened.problem = std::move(choice.problem);
    return opened;
}

std::optional<SenderRoute> probeTypingRoute(SenderRequest request) {
    SessionOffer offer;
    offer.xtest = !qEnvironmentVariableIsEmpty("DISPLAY");
    offer.waylandSession = namesWaylandDisplay() && !x11Desktop();
    if (looksForWayland(request)) {
        if (wl_display* display = wl_display_connect(nullptr)) {
            std::vector<std::string> globals;
            wl_registry* registry = wl_display_get_registry(display);
            static const wl_registry_listener listener{
                [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
                    static_cast<std::vector<std::string>*>(data)->emplace_back(interface);
                },
                [](void*, wl_registry*, uint32_t) {}};
            wl_registry_add_listener(registry, &listener, &globals);
            wl_display_roundtrip(display);
            wl_registry_destroy(registry);
            wl_display_disconnect(display);
            offer = SessionOffer::fromWaylandGlobals(globals, offer.xtest);
        }
    }
    return chooseSenderRoute(offer, request).route;
}

}  // namespace quorvane
