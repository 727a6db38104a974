// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sender_route.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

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
    SessionOffer unreachable = offer(true, false, false, true);
    unreachable.waylandConnected = false;
    const struct {
        SessionOffer offer;
        SenderRequest request;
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
        const std::string label = std::string(textOf(c.request)) + " wayland=" + std::to_string(c.offer.waylandSession) +
                                  " vk=" + std::to_string(c.offer.virtualKeyboard) +
                                  " seat=" + std::to_string(c.offer.seat) + " xtest=" + std::to_string(c.offer.xtest);
        EXPECT_EQ(choice.route, c.route) << label;
        if (*c.problemSays == '\0') {
            EXPECT_EQ(choice.problem, "") << label;
        } else {
            EXPECT_NE(choice.problem.find(c.problemSays), std::string::npos) << label << ": " << choice.problem;
        }
    }
}

TEST(SenderRoute, OfferReadFromTheCompositorsGlobals) {
    const std::vector<std::string> sway{"wl_compositor", "wl_seat", "zwp_virtual_keyboard_manager_v1",
                                        "zwlr_layer_shell_v1"};
    const SessionOffer fromSway = SessionOffer::fromWaylandGlobals(sway, true);
    EXPECT_TRUE(fromSway.waylandSession && fromSway.virtualKeyboard && fromSway.seat && fromSway.xtest);

    const std::vector<std::string> mutter{"wl_compositor", "wl_seat", "zwp_input_method_v2_not_for_us"};
    const SessionOffer fromMutter = SessionOffer::fromWaylandGlobals(mutter, false);
    EXPECT_TRUE(fromMutter.waylandSession && fromMutter.seat);
    EXPECT_FALSE(fromMutter.virtualKeyboard || fromMutter.xtest);
}

TEST(SenderRoute, RequestNotation) {
    EXPECT_EQ(senderRequestFromText("auto"), SenderRequest::Automatic);
    EXPECT_EQ(senderRequestFromText("X11"), SenderRequest::X11);
    EXPECT_EQ(senderRequestFromText("Wayland"), SenderRequest::Wayland);
    for (const char* refused : {"", "xtest", "wayland ", "uinput"}) EXPECT_EQ(senderRequestFromText(refused), std::nullopt) << refused;
    for (const SenderRequest request : {SenderRequest::Automatic, SenderRequest::X11, SenderRequest::Wayland})
        EXPECT_EQ(senderRequestFromText(textOf(request)), request);
}

}  // namespace
}  // namespace quorvane
