// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/auto_show_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual_time_source.h"

namespace quorvane {
namespace {

using namespace std::chrono_literals;

// One step of a case: a focus change (or only time passing), and where the window is then.
enum class Focus { Entry, Password, Button, OwnEntry, OwnMenu, UserShows, UserPutsAway, None };

// Drives AutoShowRule through scripted focus changes on a clock moved by hand, then compares what
// the rule did with the expected list. A step reports a focus or a move by the user and then lets
// its time pass. The callbacks given to the rule record each action and update the window's place,
// which goes back to the rule with the next focus report, so later steps depend on what the rule
// did earlier.
struct Step {
    Focus focus;
    std::chrono::milliseconds after;  // time passing after the step
};

// An empty expected list means the rule must leave the window alone throughout.
struct Case {
    const char* name;
    WindowPlace start;
    std::vector<Step> steps;
    // What the keyboard did, in order: "show", "back:tray", "back:min".
    std::vector<std::string> expected;
};

// Button gives an empty report: a focus outside this process that takes no text. The user's moves
// and None are handled in the test body and do not reach this function from there.
FocusReport reportFor(Focus focus) {
    switch (focus) {
    case Focus::Entry: return {.editableText = true, .extents = {}};
    case Focus::Password: return {.editableText = true, .password = true, .extents = {}};
    case Focus::Button: return {};
    case Focus::OwnEntry: return {.editableText = true, .ownProcess = true, .extents = {}};
    case Focus::OwnMenu: return {.ownProcess = true, .extents = {}};
    default: return {};
    }
}

class AutoShowRuleTable : public ::testing::TestWithParam<Case> {};

TEST_P(AutoShowRuleTable, ShowsAndGoesBackAsTheFocusMoves) {
    const Case& c = GetParam();
    // Declared before the rule so that it is destroyed after it: a manual timer removes itself
    // from this object's list when it dies.
    testing::ManualTimeSource time;
    WindowPlace place = c.start;
    std::vector<std::string> done;
    // The first callback shows the window and the second puts it back where the rule says.
    AutoShowRule rule(time, {[&] {
                                 done.push_back("show");
                                 place = WindowPlace::Shown;
                             },
                             [&](WindowPlace to) {
                                 done.push_back(to == WindowPlace::Minimized ? "back:min" : "back:tray");
                                 place = to;
                             }});
    for (const Step& step : c.steps) {
        if (step.focus == Focus::UserShows) {
            // The place changes before the rule is told, and nothing is added to the list, since
            // that records only the rule's own actions.
            place = WindowPlace::Shown;
            rule.windowMovedByUser();
        } else if (step.focus == Focus::UserPutsAway) {
            place = WindowPlace::NotificationArea;
            rule.windowMovedByUser();
        } else if (step.focus != Focus::None) {
            rule.focusChanged(reportFor(step.focus), place);
        }
        // Timers due exactly at the end of the span run as well, so 1000ms after a button the
        // window has gone back, while after 999ms it has not.
        time.advance(step.after);
    }
    EXPECT_EQ(done, c.expected);
}

// The going back is timed from the first focus that takes no text. In
// ManyNonEditableFocusesDoNotPostpone the buttons come at 0 and 600ms and the clock ends at
// 1200ms: a wait begun at 0 ends at 1000ms, but one restarted by the second button would end at
// 1600ms and "back:tray" would be absent. In FieldToFieldDoesNotFlicker the entry at 300ms cancels
// the wait, so the 2000ms that follow bring nothing.
const Case kCases[] = {
    {"EntryShowsFromTrayAndButtonSendsBack",
     WindowPlace::NotificationArea,
     {{Focus::Entry, 100ms}, {Focus::Button, 1100ms}},
     {"show", "back:tray"}},
    {"MinimisedGoesBackMinimised",
     WindowPlace::Minimized,
     {{Focus::Entry, 0ms}, {Focus::Button, 1000ms}},
     {"show", "back:min"}},
    {"PasswordFieldShowsToo", WindowPlace::NotificationArea, {{Focus::Password, 0ms}}, {"show"}},
    {"NotBeforeTheDelay", WindowPlace::NotificationArea, {{Focus::Entry, 0ms}, {Focus::Button, 999ms}}, {"show"}},
    {"FieldToFieldDoesNotFlicker",
     WindowPlace::NotificationArea,
     {{Focus::Entry, 0ms}, {Focus::Button, 300ms}, {Focus::Entry, 2000ms}},
     {"show"}},
    {"ManyNonEditableFocusesDoNotPostpone",
     WindowPlace::NotificationArea,
     {{Focus::Entry, 0ms}, {Focus::Button, 600ms}, {Focus::Button, 600ms}},
     {"show", "back:tray"}},
    {"ShownByHandIsNeverPutAway", WindowPlace::Shown, {{Focus::Entry, 0ms}, {Focus::Button, 5000ms}}, {}},
    {"UserShowingItTakesItOver",
     WindowPlace::NotificationArea,
     {{Focus::Entry, 0ms}, {Focus::UserShows, 0ms}, {Focus::Button, 5000ms}},
     {"show"}},
    {"PutAwayByUserShowsAgainForTheNextField",
     WindowPlace::NotificationArea,
     {{Focus::Entry, 0ms}, {Focus::UserPutsAway, 0ms}, {Focus::Button, 2000ms}, {Focus::Entry, 0ms}},
     {"show", "show"}},
    {"OwnWindowsAreIgnored", WindowPlace::NotificationArea, {{Focus::OwnEntry, 0ms}, {Focus::OwnMenu, 2000ms}}, {}},
    {"OwnMenuDoesNotSendBack",
     WindowPlace::NotificationArea,
     {{Focus::Entry, 0ms}, {Focus::OwnMenu, 2000ms}},
     {"show"}},
    {"ButtonAloneDoesNothing", WindowPlace::NotificationArea, {{Focus::Button, 2000ms}}, {}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Focus, AutoShowRuleTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AutoShowRule, StopCancelsAPendingGoingBack) {
    testing::ManualTimeSource time;
    int back = 0;
    AutoShowRule rule(time, {[] {}, [&](WindowPlace) { ++back; }});
    rule.focusChanged({.editableText = true, .extents = {}}, WindowPlace::NotificationArea);
    // The show callback here does nothing, so the place after showing is passed by hand. This
    // report starts the wait that stop() has to cancel.
    rule.focusChanged({}, WindowPlace::Shown);
    rule.stop();
    time.advance(5s);
    EXPECT_EQ(back, 0);
    EXPECT_FALSE(rule.goBackPending());
}

}  // namespace
}  // namespace quorvane
