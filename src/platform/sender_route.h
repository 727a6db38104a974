// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which way keystrokes leave the program, chosen once at start from what the
// session offers and what the user asked for (--sender, Options/KeySender).
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvane {

enum class SenderRoute {
    X11,      // XTest on the X display: X11 programs, under Wayland those run through XWayland
    Wayland,  // the compositor's virtual keyboard: native Wayland programs and XWayland alike
    // Key events through the remote desktop portal (GNOME, KDE): every
    // program, after the user allowed it once.
    Portal,
    // GNOME's own remote desktop API, which asks nobody: for tests, and for
    // a GNOME session without the portal, when asked for by name.
    Mutter,
    // KWin's fake input, which KWin offers to a program whose desktop entry
    // asks for it (X-KDE-Wayland-Interfaces).
    FakeInput,
};

enum class SenderRequest { Automatic, X11, Wayland, Portal, Mutter, FakeInput };

// The desktop XDG_CURRENT_DESKTOP names: what it offers differs.
enum class DesktopKind { Other, Gnome, Kde };
DesktopKind desktopFromName(std::string_view currentDesktop);

// Where the request is stored: section and key of the settings.
inline constexpr std::string_view kSenderSection = "Options";
inline constexpr std::string_view kSenderKey = "KeySender";

// The notation of the command line and the settings: "auto", "x11",
// "wayland", "portal", "gnome", "kde".
std::optional<SenderRequest> senderRequestFromText(std::string_view text);
std::string_view textOf(SenderRequest request);
// As the Information window and --version name it.
std::string_view descriptionOf(SenderRoute route);

// What the session offers, as found at start.
struct SessionOffer {
    bool waylandSession = false;    // the session names a Wayland display
    bool waylandConnected = false;  // and we could connect to it
    bool virtualKeyboard = false;   // its compositor lists zwp_virtual_keyboard_manager_v1
    bool seat = false;              // and a wl_seat to attach the keyboard to
    bool fakeInput = false;         // it lists org_kde_kwin_fake_input (KWin, to programs it allows)
    bool xtest = false;             // an X display with XTest (XWayland counts)
    DesktopKind desktop = DesktopKind::Other;
    // The interface version of org.freedesktop.portal.RemoteDesktop; 0 when
    // the session bus has no portal offering it.
    unsigned portalVersion = 0;
    bool portalKeyboard = false;       // and its AvailableDeviceTypes include the keyboard
    bool mutterRemoteDesktop = false;  // org.gnome.Mutter.RemoteDesktop is on the session bus

    // The offer of a compositor that lists these globals.
    static SessionOffer fromWaylandGlobals(std::span<const std::string> interfaces, bool xtest);

    // The compositor itself takes keys from us: its virtual keyboard on a
    // seat, or KWin's fake input; the portal is then not needed.
    bool virtualKeyboardReady() const { return waylandSession && waylandConnected && virtualKeyboard && seat; }
    bool fakeInputReady() const { return waylandSession && waylandConnected && fakeInput; }
};

struct RouteChoice {
    std::optional<SenderRoute> route;  // none: nothing can type anywhere
    // Why keys will not reach every program, for the window and stderr; empty when they will.
    std::string problem;
};

RouteChoice chooseSenderRoute(const SessionOffer& offer, SenderRequest request);

}  // namespace quorvane
