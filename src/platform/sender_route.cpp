// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sender_route.h"

#include "common/ascii.h"

#include <algorithm>
#include <array>

namespace quorvane {
namespace {

// Turns what the session offers and what the user asked for into one route for keystrokes, with a
// sentence for the user when keys will not reach every program. chooseSenderRoute() checks the
// requested route against the offer and otherwise falls back to XTest, or to no route if that is
// lacking too. The offer must be complete by then, the desktop included, since it decides how a
// missing virtual keyboard is explained. One table serves both to read and to write the names of
// requests, so the two directions agree. Nothing here keeps state between calls.
struct RequestName {
    SenderRequest request;
    std::string_view text;
};
constexpr std::array kRequestNames{
    RequestName{SenderRequest::Automatic, "auto"},  RequestName{SenderRequest::X11, "x11"},
    RequestName{SenderRequest::Wayland, "wayland"}, RequestName{SenderRequest::Portal, "portal"},
    RequestName{SenderRequest::Mutter, "gnome"},    RequestName{SenderRequest::FakeInput, "kde"},
};

constexpr std::string_view kVirtualKeyboardGlobal = "zwp_virtual_keyboard_manager_v1";
constexpr std::string_view kFakeInputGlobal = "org_kde_kwin_fake_input";

constexpr std::string_view kNoPortal =
    "the remote desktop portal (org.freedesktop.portal.RemoteDesktop) offers no keyboard here";

// Names the first obstacle, from the connection to the seat, so the order of the checks matters:
// without a connection nothing is known of the compositor's globals.
std::string missingVirtualKeyboard(const SessionOffer& offer) {
    if (!offer.waylandConnected) return "the Wayland display cannot be reached";
    // Neither desktop has the virtual keyboard: the portal is their way in.
    if (offer.desktop == DesktopKind::Gnome)
        return "GNOME takes keys from other programs only through the remote desktop portal, which is not running "
               "(xdg-desktop-portal-gnome)";
    if (offer.desktop == DesktopKind::Kde)
        return "KDE takes keys from other programs through its fake input, which it offers only to programs "
               "installed with a desktop entry asking for it, or through the remote desktop portal, which is not "
               "running (xdg-desktop-portal-kde)";
    if (!offer.virtualKeyboard)
        return "this Wayland compositor offers no virtual keyboard (zwp_virtual_keyboard_manager_v1)";
    // The callers come here only in a Wayland session whose virtual keyboard is not ready. With
    // the connection and the keyboard global both present, the seat is all that can be lacking.
    return "this Wayland compositor offers no seat (wl_seat) for a virtual keyboard";
}

}  // namespace

// Case does not matter, so "X11" and "x11" are the same request. An unknown or empty text gives
// nullopt and not Automatic, which lets the caller tell a mistyped name from "auto".
std::optional<SenderRequest> senderRequestFromText(std::string_view text) {
    for (const RequestName& name : kRequestNames) {
        if (text.size() != name.text.size()) continue;
        if (equalsIgnoringAsciiCase(text, name.text)) return name.request;
    }
    return std::nullopt;
}

std::string_view textOf(SenderRequest request) {
    for (const RequestName& name : kRequestNames)
        if (name.request == request) return name.text;
    // Reached only by a value outside the enum, as the table holds every request. A new request
    // needs its row there, or it would be written as "auto".
    return "auto";
}

std::string_view descriptionOf(SenderRoute route) {
    switch (route) {
    case SenderRoute::X11: return "X11 (XTest)";
    case SenderRoute::Wayland: return "Wayland (virtual keyboard)";
    case SenderRoute::Portal: return "Remote desktop portal (org.freedesktop.portal.RemoteDesktop)";
    case SenderRoute::Mutter: return "GNOME remote desktop (org.gnome.Mutter.RemoteDesktop)";
    case SenderRoute::FakeInput: return "KWin fake input (org_kde_kwin_fake_input)";
    }
    // The switch has no default, so compilers that check enum switches can point out a route
    // without a description.
    return {};
}

DesktopKind desktopFromName(std::string_view currentDesktop) {
    // A list such as "ubuntu:GNOME", most specific first.
    while (!currentDesktop.empty()) {
        // For "ubuntu:GNOME" the colon is at 6: "ubuntu" matches nothing, 7 characters are
        // removed, and "GNOME" matches in the next round. The last name has no colon, and substr()
        // then takes all that is left.
        const std::size_t colon = currentDesktop.find(':');
        const std::string_view name = currentDesktop.substr(0, colon);
        if (equalsIgnoringAsciiCase(name, "gnome") || equalsIgnoringAsciiCase(name, "gnome-classic"))
            return DesktopKind::Gnome;
        if (equalsIgnoringAsciiCase(name, "kde")) return DesktopKind::Kde;
        if (colon == std::string_view::npos) break;
        currentDesktop.remove_prefix(colon + 1);
    }
    return DesktopKind::Other;
}

// A list of globals implies a connected Wayland session, so both flags are set without a check.
// The desktop, portal and Mutter fields keep their defaults and have to be filled in separately.
SessionOffer SessionOffer::fromWaylandGlobals(std::span<const std::string> interfaces, bool xtest) {
    SessionOffer offer;
    offer.waylandSession = true;
    offer.waylandConnected = true;
    offer.xtest = xtest;
    offer.virtualKeyboard = std::ranges::find(interfaces, kVirtualKeyboardGlobal) != interfaces.end();
    offer.seat = std::ranges::find(interfaces, std::string_view("wl_seat")) != interfaces.end();
    offer.fakeInput = std::ranges::find(interfaces, kFakeInputGlobal) != interfaces.end();
    return offer;
}

RouteChoice chooseSenderRoute(const SessionOffer& offer, SenderRequest request) {
    const bool waylandReady = offer.virtualKeyboardReady();
    // A version alone is not enough: a portal may be present and still not list the keyboard among
    // its devices.
    const bool portalReady = offer.portalVersion > 0 && offer.portalKeyboard;
    const bool fakeInputReady = offer.fakeInputReady();
    // With XTest the problem travels along with the X11 route. Without it there is no route, and
    // the problem must then not be empty, so an empty one is replaced.
    const auto x11OrNothing = [&offer](std::string problem) {
        if (offer.xtest) return RouteChoice{SenderRoute::X11, std::move(problem)};
        return RouteChoice{std::nullopt, problem.empty() ? std::string("the X display offers no XTest") : problem};
    };

    switch (request) {
    case SenderRequest::X11:
        // Asked for: the user knows native programs get nothing; still said once.
        if (offer.waylandSession)
            return x11OrNothing("keys go out through XTest as asked: they reach only X11 programs");
        // Without a Wayland session there are no native Wayland programs to miss, so there is no
        // problem to report.
        return x11OrNothing({});
    case SenderRequest::Wayland:
        if (waylandReady) return {SenderRoute::Wayland, {}};
        if (!offer.waylandSession)
            return x11OrNothing("keys go out through XTest: there is no Wayland session to type into");
        return x11OrNothing(missingVirtualKeyboard(offer) + ": keys reach only X11 programs");
    case SenderRequest::Portal:
        // A portal asked for by name is taken even outside a Wayland session, which the automatic
        // choice does not do.
        if (portalReady) return {SenderRoute::Portal, {}};
        return x11OrNothing(std::string(kNoPortal) + ": keys reach only X11 programs");
    case SenderRequest::Mutter:
        // The only way to this route: the automatic choice does not consider it, even when the
        // service is on the bus.
        if (offer.mutterRemoteDesktop) return {SenderRoute::Mutter, {}};
        return x11OrNothing(
            "GNOME's remote desktop (org.gnome.Mutter.RemoteDesktop) is not on the session bus: keys reach only X11 "
            "programs");
    case SenderRequest::FakeInput:
        if (fakeInputReady) return {SenderRoute::FakeInput, {}};
        return x11OrNothing(
            "KWin's fake input (org_kde_kwin_fake_input) is not offered to this program: keys reach only X11 "
            "programs");
    case SenderRequest::Automatic:
        // The order is the preference: the portal, which may ask the user, comes after the two
        // ways the compositor itself offers.
        if (waylandReady) return {SenderRoute::Wayland, {}};
        // Offered only to a program installed to use it: that was the permission.
        if (fakeInputReady) return {SenderRoute::FakeInput, {}};
        // Where the compositor has no virtual keyboard (GNOME, KDE) the portal is the sanctioned way in.
        if (offer.waylandSession && portalReady) return {SenderRoute::Portal, {}};
        // For example, a GNOME session with portalVersion 0 and XTest gets the X11 route and the
        // GNOME explanation; with a version above 0 and portalKeyboard set, the line above has
        // already chosen the portal.
        if (offer.waylandSession) return x11OrNothing(missingVirtualKeyboard(offer) + ": keys reach only X11 programs");
        return x11OrNothing({});
    }
    return x11OrNothing({});
}

}  // namespace quorvane
