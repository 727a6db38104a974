// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sender_route.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

// Checks how the way of sending keys is chosen. An offer says what the session has and a request
// says what was asked; chooseSenderRoute turns the two into a route, or none, and a problem text.
// Two helpers build the offers, and tables pair each with the exact route and a fragment of the
// problem expected. The remaining tests cover what feeds that choice: the desktop name, the
// compositor's list of globals and the text form of a request.
SessionOffer offer(bool wayland, bool virtualKeyboard, bool seat, bool xtest) {
    SessionOffer made;
    made.waylandSession = wayland;
    made.waylandConnected = wayland;
    made.virtualKeyboard = virtualKeyboard;
    made.seat = seat;
    made.xtest = xtest;
    return made;
}

TEST(SenderRoute, ChosenFromTheOfferAndTheRequest) {
    using R = SenderRequest;
    // offer() sets waylandSession and waylandConnected together, so a session whose compositor
    // does not answer is made by clearing the second flag afterwards.
    SessionOffer unreachable = offer(true, false, false, true);
    unreachable.waylandConnected = false;
    const struct {
        SessionOffer offer;
        SenderRequest request;
        // No value means keys cannot be sent at all, as on plain X11 without XTest. A route and a
        // problem can come together: asking for X11 on a full Wayland offer gives X11 and still
        // warns that keys reach only X11 programs.
        std::optional<SenderRoute> route;
        const char* problemSays;  // empty: no problem
    } cases[] = {
        // Plain X11.
        {offer(false, false, false, true), R::Automatic, SenderRoute::X11, ""},
        {offer(false, false, false, true), R::X11, SenderRoute::X11, ""},
        {offer(false, false, false, true), R::Wayland, SenderRoute::X11, "no Wayland session"},
        {offer(false, false, false, false), R::Automatic, std::nullopt, "no XTest"},
        // sway and other wlroots compositors.
        {offer(true, true, true, true), R::Automatic, SenderRoute::Wayland, ""},
        {offer(true, true, true, false), R::Wayland, SenderRoute::Wayland, ""},
        {offer(true, true, true, true), R::X11, SenderRoute::X11, "only X11 programs"},
        // GNOME, KDE: no virtual keyboard; a seat without one is no better.
        {offer(true, false, true, true), R::Automatic, SenderRoute::X11, "no virtual keyboard"},
        {offer(true, false, true, true), R::Wayland, SenderRoute::X11, "zwp_virtual_keyboard_manager_v1"},
        {offer(true, true, false, true), R::Automatic, SenderRoute::X11, "no seat"},
        {offer(true, false, true, false), R::Automatic, std::nullopt, "no virtual keyboard"},
        // WAYLAND_DISPLAY names a compositor that is not there.
        {unreachable, R::Automatic, SenderRoute::X11, "cannot be reached: keys reach only X11 programs"},
    };
    for (const auto& c : cases) {
        const RouteChoice choice = chooseSenderRoute(c.offer, c.request);
        // The rows have no names, so the label is built from their inputs. It leaves out
        // waylandConnected: the unreachable row prints wayland=1 like a working session.
        const std::string label = std::string(textOf(c.request)) +
                                  " wayland=" + std::to_string(c.offer.waylandSession) +
                                  " vk=" + std::to_string(c.offer.virtualKeyboard) +
                                  " seat=" + std::to_string(c.offer.seat) + " xtest=" + std::to_string(c.offer.xtest);
        EXPECT_EQ(choice.route, c.route) << label;
        // An empty expectation needs its own comparison, because find("") succeeds at position 0
        // of any string and would let an unexpected problem through.
        if (*c.problemSays == '\0') {
            EXPECT_EQ(choice.problem, "") << label;
        } else {
            EXPECT_NE(choice.problem.find(c.problemSays), std::string::npos) << label << ": " << choice.problem;
        }
    }
}

// A desktop without the virtual keyboard: what its session bus offers decides.
SessionOffer busOffer(DesktopKind desktop, unsigned portalVersion, bool portalKeyboard, bool mutter = false) {
    // This base alone gives X11 with a problem under an automatic request. An automatic row that
    // expects another route therefore owes it to the fields set after this line.
    SessionOffer made = offer(true, false, true, true);
    made.desktop = desktop;
    made.portalVersion = portalVersion;
    made.portalKeyboard = portalKeyboard;
    made.mutterRemoteDesktop = mutter;
    return made;
}

TEST(SenderRoute, GnomeAndKdeTypeThroughThePortal) {
    using R = SenderRequest;
    using D = DesktopKind;
    // The portal and its keyboard are both offered and only waylandSession is turned off, so the
    // session type alone must rule the portal out.
    SessionOffer x11Desktop = busOffer(D::Gnome, 2, true, true);
    x11Desktop.waylandSession = false;
    // Offers the virtual keyboard and the portal at once, to fix the order between them: automatic
    // takes Wayland, an explicit portal request takes Portal.
    SessionOffer swayWithPortal = offer(true, true, true, true);
    swayWithPortal.portalVersion = 2;
    swayWithPortal.portalKeyboard = true;
    // Has both the portal and fake input. The automatic row then expects FakeInput, while the same
    // desktop without this flag expects Portal.
    SessionOffer kdeFakeInput = busOffer(D::Kde, 2, true);
    kdeFakeInput.fakeInput = true;
    const struct {
        const char* label;
        SessionOffer offer;
        SenderRequest request;
        std::optional<SenderRoute> route;
        const char* problemSays;  // empty: no problem
    } cases[] = {
        {"GNOME, portal v2", busOffer(D::Gnome, 2, true), R::Automatic, SenderRoute::Portal, ""},
        // Version 1 cannot remember the permission, but types the same.
        {"GNOME, portal v1", busOffer(D::Gnome, 1, true), R::Automatic, SenderRoute::Portal, ""},
        {"KDE, portal", busOffer(D::Kde, 2, true), R::Automatic, SenderRoute::Portal, ""},
        {"GNOME, no portal", busOffer(D::Gnome, 0, false, true), R::Automatic, SenderRoute::X11,
         "GNOME takes keys from other programs only through the remote desktop portal"},
        {"KDE, no portal", busOffer(D::Kde, 0, false), R::Automatic, SenderRoute::X11, "xdg-desktop-portal-kde"},
        {"a portal without the keyboard", busOffer(D::Gnome, 2, false), R::Automatic, SenderRoute::X11, "not running"},
        {"other desktop, no portal", busOffer(D::Other, 0, false), R::Automatic, SenderRoute::X11,
         "no virtual keyboard"},
        // The virtual keyboard goes first: it needs no permission.
        {"sway with a portal", swayWithPortal, R::Automatic, SenderRoute::Wayland, ""},
        {"sway, portal asked", swayWithPortal, R::Portal, SenderRoute::Portal, ""},
        // An X11 desktop: the portal would type no better than XTest.
        {"X11 GNOME", x11Desktop, R::Automatic, SenderRoute::X11, ""},
        // Overrides.
        {"portal asked, none", busOffer(D::Gnome, 0, false), R::Portal, SenderRoute::X11,
         "offers no keyboard here: keys reach only X11 programs"},
        {"GNOME's own asked", busOffer(D::Gnome, 2, true, true), R::Mutter, SenderRoute::Mutter, ""},
        {"GNOME's own asked, absent", busOffer(D::Kde, 2, true, false), R::Mutter, SenderRoute::X11,
         "org.gnome.Mutter.RemoteDesktop) is not on the session bus"},
        {"GNOME, XTest asked", busOffer(D::Gnome, 2, true), R::X11, SenderRoute::X11, "as asked"},
        // KWin's fake input, offered because the installed desktop entry asks for it.
        {"KDE, fake input", kdeFakeInput, R::Automatic, SenderRoute::FakeInput, ""},
        {"KDE, fake input asked", kdeFakeInput, R::FakeInput, SenderRoute::FakeInput, ""},
        {"KDE, fake input asked, not offered", busOffer(D::Kde, 2, true), R::FakeInput, SenderRoute::X11,
         "org_kde_kwin_fake_input) is not offered to this program"},
        {"KDE, neither", busOffer(D::Kde, 0, false), R::Automatic, SenderRoute::X11, "fake input"},
        // Never GNOME's own unasked: it asks the user nothing.
        {"GNOME, only its own", busOffer(D::Gnome, 0, false, true), R::Automatic, SenderRoute::X11, "portal"},
    };
    for (const auto& c : cases) {
        // A request the offer cannot meet falls back to X11 with a problem, even where automatic
        // would do better: asking for fake input on KDE with only the portal gives X11, not
        // Portal.
        const RouteChoice choice = chooseSenderRoute(c.offer, c.request);
        EXPECT_EQ(choice.route, c.route) << c.label;
        if (*c.problemSays == '\0') {
            EXPECT_EQ(choice.problem, "") << c.label;
        } else {
            EXPECT_NE(choice.problem.find(c.problemSays), std::string::npos) << c.label << ": " << choice.problem;
        }
    }
}

TEST(SenderRoute, DesktopFromXdgCurrentDesktop) {
    // The name is a colon-separated list, and "ubuntu:GNOME" matches through its second entry.
    // Entries match whole and without regard to letter case: "kde" is Kde, but "GNOMEISH" is
    // Other.
    const struct {
        const char* name;
        DesktopKind desktop;
    } cases[] = {
        {"GNOME", DesktopKind::Gnome},
        {"ubuntu:GNOME", DesktopKind::Gnome},
        {"GNOME-Classic:GNOME", DesktopKind::Gnome},
        {"KDE", DesktopKind::Kde},
        {"kde", DesktopKind::Kde},
        {"sway", DesktopKind::Other},
        {"", DesktopKind::Other},
        {"GNOMEISH", DesktopKind::Other},
        {"Unity:Unity7:ubuntu", DesktopKind::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(desktopFromName(c.name), c.desktop) << c.name;
}

TEST(SenderRoute, OfferReadFromTheCompositorsGlobals) {
    // Holds both globals the Wayland route rests on, the seat and the virtual keyboard manager.
    // XTest is no Wayland global, so it is passed in as the second argument.
    const std::vector<std::string> sway{"wl_compositor", "wl_seat", "zwp_virtual_keyboard_manager_v1",
                                        "zwlr_layer_shell_v1"};
    const SessionOffer fromSway = SessionOffer::fromWaylandGlobals(sway, true);
    EXPECT_TRUE(fromSway.waylandSession && fromSway.virtualKeyboard && fromSway.seat && fromSway.xtest);

    // The last name resembles an input protocol but is not the virtual keyboard's, so it must not
    // set that flag.
    const std::vector<std::string> mutter{"wl_compositor", "wl_seat", "zwp_input_method_v2_not_for_us"};
    const SessionOffer fromMutter = SessionOffer::fromWaylandGlobals(mutter, false);
    EXPECT_TRUE(fromMutter.waylandSession && fromMutter.seat);
    EXPECT_FALSE(fromMutter.virtualKeyboard || fromMutter.xtest || fromMutter.fakeInput);

    // Fake input has its own global and must not count as a virtual keyboard, since the two lead
    // to different routes.
    const std::vector<std::string> kwin{"wl_compositor", "wl_seat", "org_kde_kwin_fake_input", "zwlr_layer_shell_v1"};
    const SessionOffer fromKwin = SessionOffer::fromWaylandGlobals(kwin, true);
    EXPECT_TRUE(fromKwin.fakeInput);
    EXPECT_FALSE(fromKwin.virtualKeyboard);
}

TEST(SenderRoute, RequestNotation) {
    EXPECT_EQ(senderRequestFromText("auto"), SenderRequest::Automatic);
    EXPECT_EQ(senderRequestFromText("X11"), SenderRequest::X11);
    EXPECT_EQ(senderRequestFromText("Wayland"), SenderRequest::Wayland);
    EXPECT_EQ(senderRequestFromText("portal"), SenderRequest::Portal);
    // A desktop's name asks for its own interface, not for the portal, although automatic prefers
    // the portal on GNOME.
    EXPECT_EQ(senderRequestFromText("GNOME"), SenderRequest::Mutter);
    EXPECT_EQ(senderRequestFromText("kde"), SenderRequest::FakeInput);
    // Letter case is ignored but a trailing space is not, so "wayland " is refused. Empty text is
    // refused too, rather than taken as automatic.
    for (const char* refused : {"", "xtest", "wayland ", "uinput"})
        EXPECT_EQ(senderRequestFromText(refused), std::nullopt) << refused;
    // What textOf gives must parse back to the same request, so the two functions have to change
    // together. A new enumerator is covered only once it is added to this list.
    for (const SenderRequest request : {SenderRequest::Automatic, SenderRequest::X11, SenderRequest::Wayland,
                                        SenderRequest::Portal, SenderRequest::Mutter, SenderRequest::FakeInput})
        EXPECT_EQ(senderRequestFromText(textOf(request)), request);
}

}  // namespace
}  // namespace quorvane
