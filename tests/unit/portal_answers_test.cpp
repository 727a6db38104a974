// SPDX-License-Identifier: GPL-3.0-or-later
// What the remote desktop portal is asked, and what its answers tell the user.
#include "platform/remote_desktop/portal_answers.h"

#include <gtest/gtest.h>

namespace quorvane::remote_desktop {
namespace {

// The request depends on the portal version alone for persistence: 1 asks for none, 2 and later
// ask with kPersistUntilRevoked. Version 5 is there to show that 2 is a minimum and not an exact
// match. With version 2 and no stored token the persistence is still asked for, and the token
// stays empty.
TEST(PortalAnswers, ThePermissionIsRememberedWhereThePortalCan) {
    const struct {
        unsigned version;
        const char* stored;
        DeviceSelection asked;
    } cases[] = {
        {1, "", {kKeyboardDevice, std::nullopt, ""}},
        // Version 1 knows no tokens: a stored one is not sent.
        {1, "abc", {kKeyboardDevice, std::nullopt, ""}},
        {2, "", {kKeyboardDevice, kPersistUntilRevoked, ""}},
        {2, "abc", {kKeyboardDevice, kPersistUntilRevoked, "abc"}},
        {5, "abc", {kKeyboardDevice, kPersistUntilRevoked, "abc"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deviceSelectionFor(c.version, c.stored), c.asked) << c.version << " " << c.stored;
}

// Response 0 gives an empty text. Response 1 gives the same refusal for both steps tried with it,
// while 2 gives a text that depends on the step, so the user learns how far the session got.
TEST(PortalAnswers, RefusalsAndEndsAreSaid) {
    const struct {
        PortalStep step;
        unsigned response;
        const char* says;  // empty: granted
    } cases[] = {
        {PortalStep::CreateSession, 0, ""},
        {PortalStep::Start, 0, ""},
        {PortalStep::Start, 1, "typing into other programs was not allowed (remote desktop portal)"},
        {PortalStep::SelectDevices, 1, "typing into other programs was not allowed (remote desktop portal)"},
        {PortalStep::CreateSession, 2, "the remote desktop portal did not open a session"},
        {PortalStep::SelectDevices, 2, "the remote desktop portal did not offer a keyboard"},
        {PortalStep::Start, 2, "the remote desktop portal did not start the session"},
        // A code the portal does not define counts as an end.
        {PortalStep::Start, 7, "the remote desktop portal did not start the session"},
    };
    for (const auto& c : cases) EXPECT_EQ(problemOfResponse(c.step, c.response), c.says) << c.response;
}

// No device answer at all (nullopt) is no problem, but an answer of 0 is one. The keyboard is
// looked for as a bit, so other devices granted beside it do no harm, and 2 alone fails.
TEST(PortalAnswers, AStartWithoutTheKeyboardCannotType) {
    EXPECT_EQ(problemOfDevices(std::nullopt), "");
    EXPECT_EQ(problemOfDevices(kKeyboardDevice), "");
    EXPECT_EQ(problemOfDevices(kKeyboardDevice | 2u), "");
    EXPECT_EQ(problemOfDevices(2u), "the remote desktop portal granted no keyboard");
    EXPECT_EQ(problemOfDevices(0u), "the remote desktop portal granted no keyboard");
}

// Both values of the flag give a text, so a closed session never reads as the empty "no problem"
// answer.
TEST(PortalAnswers, ClosingBeforeOrAfterTheStart) {
    EXPECT_EQ(problemOfClosing(true), "the remote desktop session was closed");
    EXPECT_EQ(problemOfClosing(false), "the remote desktop portal closed the session");
}

}  // namespace
}  // namespace quorvane::remote_desktop
