// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_check.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Displays that cannot be opened on any machine the tests run on.
TEST(DisplayCheck, OneLineNamingTheDisplayAndWhatIsNeeded) {
    // Each case pairs a display name with the part of the message that tells its problem from the
    // others: a well-formed name that cannot be opened reads differently from text that is no
    // display name.
    const struct {
        QString display;
        QString names;
    } cases[] = {
        {"", "DISPLAY is not set"},
        {":987654", "\":987654\" cannot be opened"},
        {"no display here", "\"no display here\" is not a display name"},
    };
    for (const auto& [display, names] : cases) {
        const QString problem = displayProblem(display);
        EXPECT_TRUE(problem.contains(names)) << problem.toStdString();
        // These phrases are expected whatever the cause, so each message also says what is needed.
        EXPECT_TRUE(problem.contains("needs an X11 session")) << problem.toStdString();
        EXPECT_TRUE(problem.contains("XWayland")) << problem.toStdString();
        EXPECT_FALSE(problem.contains('\n')) << problem.toStdString();
    }
}

TEST(DisplayCheck, TheDisplayOptionWinsOverTheEnvironment) {
    // The variable belongs to the whole process, so the order matters: the option is tried while
    // DISPLAY is set, then the fallback, then the fallback with the variable removed.
    qputenv("DISPLAY", ":41");
    EXPECT_EQ(displayToTry(QString(":5")), ":5");
    EXPECT_EQ(displayToTry(std::nullopt), ":41");
    qunsetenv("DISPLAY");
    EXPECT_EQ(displayToTry(std::nullopt), "");
}

}  // namespace
}  // namespace quorvane
