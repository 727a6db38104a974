// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/typing_route.h"

#include <QGuiApplication>

#include "platform/remote_desktop/remote_desktop_sender.h"
#include "platform/remote_desktop/session_bus_offer.h"
#include "platform/wayland/keymap_text.h"
#include "platform/wayland/layer_reservation.h"
#include "platform/wayland/virtual_keyboard_sender.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/xkb_layout.h"

namespace quorvane {
namespace {

// The layout to start from: what a compositor gives a keyboard it has no
// settings for (XKB_DEFAULT_LAYOUT and its kin, then "us"). The sender takes
// the seat's own once its keyboard exists.
std::shared_ptr<wayland::XkbLayout> defaultLayout() {
    auto context = wayland::makeXkbContext();
    if (!context) return nullptr;
    wayland::XkbKeymapPtr keymap = wayland::keymapFromNames(context.get(), {});
    if (!keymap) return nullptr;
    return std::make_shared<wayland::XkbLayout>(std::move(context), std::move(keymap));
}

// Qt's X connection; XTest itself is asked for when the sender is made.
bool hasX11Display() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr && x11->display() != nullptr;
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

// The session bus is asked only where its answer could matter: the portal
// where the compositor has no virtual keyboard, GNOME's own API when named.
void probeSessionBus(SenderRequest request, SessionOffer& offer) {
    offer.desktop = desktopFromName(qgetenv("XDG_CURRENT_DESKTOP").toStdString());
    // A compositor we cannot reach leaves nothing to type into: no bus start-up of a portal for it.
    if (request == SenderRequest::Portal || (request == SenderRequest::Automatic && offer.waylandConnected &&
                                             !offer.virtualKeyboardReady() && !offer.fakeInputReady()))
        remote_desktop::probePortal(offer);
    if (request == SenderRequest::Mutter) remote_desktop::probeMutter(offer);
}

}  // namespace

TypingRoute openTypingRoute(SenderRequest request, std::function<void(const std::string&)> onLost) {
    std::shared_ptr<wayland::WaylandConnection> connection;
    if (looksForWayland(request)) connection = wayland::WaylandConnection::connect();
    const bool x11 = hasX11Display();
    SessionOffer offer;
    if (connection) {
        offer = SessionOffer::fromWaylandGlobals(connection->globals(), x11);
    } else {
        // Also with XTest asked for: the window must keep out of the focus there.
        offer.waylandSession = namesWaylandDisplay() && !x11Desktop();
    }
    offer.xtest = x11;
    probeSessionBus(request, offer);

    RouteChoice choice = chooseSenderRoute(offer, request);
    TypingRoute opened;
    opened.waylandSession = offer.waylandSession;
    if (choice.route == SenderRoute::Wayland) {
        auto layout = defaultLayout();
        // XTest types only once the compositor has closed our connection.
        auto sender = wayland::makeVirtualKeyboardSender(connection, layout, makeXTestKeySender(EarlyKeys::Off),
                                                         std::move(onLost));
        if (sender) {
            opened.edgeReservation = wayland::makeLayerReservation(connection);
            opened.route = SenderRoute::Wayland;
            opened.layout = std::move(layout);
            opened.sender = std::move(sender);
            return opened;
        }
        choice = RouteChoice{SenderRoute::X11,
                             "the Wayland compositor refused a virtual keyboard: keys reach only X11 programs"};
    }
    if (choice.route == SenderRoute::Portal || choice.route == SenderRoute::Mutter ||
        choice.route == SenderRoute::FakeInput) {
        // XWayland holds the compositor's keymap: the legends and the keycodes come from it,
        // and its XTest types into X11 programs once the session has ended.
        XTestKeyboard xkeyboard = makeXTestKeyboard(EarlyKeys::Off);
        auto session = choice.route == SenderRoute::Portal   ? remote_desktop::makePortalSession(offer.portalVersion)
                       : choice.route == SenderRoute::Mutter ? remote_desktop::makeMutterSession()
                                                             : remote_desktop::makeFakeInputSession(connection);
        auto made = remote_desktop::makeRemoteDesktopKeyboard(std::move(session), std::move(xkeyboard.layout),
                                                              std::move(xkeyboard.sender), std::move(onLost));
        if (made.sender) {
            opened.route = choice.route;
            opened.layout = std::move(made.layout);
            opened.sender = std::move(made.sender);
            return opened;
        }
        choice = RouteChoice{std::nullopt, "there is no X display to read the keyboard layout from"};
    }
    if (choice.route == SenderRoute::X11) {
        XTestKeyboard xkeyboard = makeXTestKeyboard();
        if (xkeyboard.sender) {
            opened.route = SenderRoute::X11;
            opened.layout = std::move(xkeyboard.layout);
            opened.sender = std::move(xkeyboard.sender);
        } else if (choice.problem.empty()) {
            choice.problem = "the X display offers no XTest";
        }
    }
    opened.problem = std::move(choice.problem);
    return opened;
}

std::optional<SenderRoute> probeTypingRoute(SenderRequest request) {
    SessionOffer offer;
    offer.xtest = !qEnvironmentVariableIsEmpty("DISPLAY");
    offer.waylandSession = namesWaylandDisplay() && !x11Desktop();
    if (looksForWayland(request)) {
        if (const auto connection = wayland::WaylandConnection::connect())
            offer = SessionOffer::fromWaylandGlobals(connection->globals(), offer.xtest);
    }
    probeSessionBus(request, offer);
    return chooseSenderRoute(offer, request).route;
}

}  // namespace quorvane
