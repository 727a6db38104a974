// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanning/scan_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

// Three rows: 1 2 3 / 4 5 / 6.
const ScanRows kRows{{1, 2, 3}, {4, 5}, {6}};

// A machine on a clock the test moves by hand, recording what it reports.
struct Fixture {
    // Declared before the machine because members are initialised in that order, and the machine's
    // clock reads this value.
    milliseconds now{10'000};
    // The clock holds the address of this Fixture, so a copied Fixture would go on reading the
    // time of the first one.
    ScanMachine machine{[this] { return now; }};
    std::vector<KeyIndex> chosen;
    int highlightReports = 0;

    // The callbacks are connected before the rows and the mode are set, so the very first
    // highlight report is checked too.
    explicit Fixture(ScanMode mode) {
        machine.onKeyChosen = [this](KeyIndex key) { chosen.push_back(key); };
        // The machine has to store its new highlight before it reports it. A callback that asks
        // the machine must get the same answer as its argument.
        machine.onHighlightChanged = [this](const ScanHighlight& highlight) {
            ++highlightReports;
            EXPECT_EQ(highlight, machine.highlight());
        };
        machine.setRows(kRows);
        machine.setMode(mode);
    }

    // "S" select, "N" next, "T<ms>" time passes and the owner ticks.
    void run(const std::string& presses) {
        for (std::size_t i = 0; i < presses.size(); ++i) {
            if (presses[i] == 'S') machine.select();
            if (presses[i] == 'N') machine.next();
            if (presses[i] == 'T') {
                // stoi tells how many digits it read. In "T1000S" that is 4, which moves i from
                // the T to the last 0, and the loop's own step then reaches the S.
                std::size_t used = 0;
                now += milliseconds{std::stoi(presses.substr(i + 1), &used)};
                i += used;
                // Moving the clock changes nothing until the machine is ticked, so one T is one
                // late or punctual tick, however much time it covers.
                machine.tick();
            }
        }
    }
};

// At row level the key position is -1 and the keys are the whole row: rowHighlight(1) holds 4 and
// 5.
ScanHighlight rowHighlight(int row) { return {ScanLevel::Row, row, -1, kRows[row]}; }
// The second number is a position in the row, not a KeyIndex: keyHighlight(1, 1) holds key 5
// alone.
ScanHighlight keyHighlight(int row, int key) { return {ScanLevel::Key, row, key, {kRows[row][key]}}; }

// "NSNNSNS" traced: N goes to row 1, S enters it at 4, N goes to 5, N runs off the end and back to
// the row, S enters at 4 again, N goes to 5 and S chooses it.
TEST(ScanMachine, StepModeWalksRowsThenKeysAndChoosesWithSelect) {
    const struct {
        const char* presses;
        std::vector<KeyIndex> chosen;
        ScanHighlight after;
    } cases[] = {
        {"", {}, rowHighlight(0)},
        {"S", {}, keyHighlight(0, 0)},
        {"SS", {1}, rowHighlight(0)},   // the first key of the first row, then back to the first row
        {"NSS", {4}, rowHighlight(0)},  // the first key of the second row
        {"SNNS", {3}, rowHighlight(0)},
        {"NNNSS", {1}, rowHighlight(0)},    // rows wrap round
        {"NNSS", {6}, rowHighlight(0)},     // a one-key row
        {"NSNN", {}, rowHighlight(1)},      // a full pass through 4 5: back to row scanning on that row
        {"NSNNSNS", {5}, rowHighlight(0)},  // ... and the row can be entered again at once
        {"NNSN", {}, rowHighlight(2)},
        {"SSNSS", {1, 4}, rowHighlight(0)},  // each choice starts again at the first row
        {"T60000", {}, rowHighlight(0)},     // nothing moves by itself
        {"ST60000", {}, keyHighlight(0, 0)},
    };
    for (const auto& c : cases) {
        Fixture f(ScanMode::Step);
        f.run(c.presses);
        EXPECT_EQ(f.chosen, c.chosen) << c.presses;
        EXPECT_EQ(f.machine.highlight(), c.after) << c.presses;
        // In step mode there is no next move to wait for, so the owner gets no time at all instead
        // of a zero.
        EXPECT_FALSE(f.machine.timeUntilNextMove()) << c.presses;
    }
}

// "T1000T300ST700" traced: the row moves at 1000 ms, S enters it at 1300 ms, and the tick at 2000
// ms comes only 700 ms after that. The highlight stays on key 4; with T1000 in place of T700 it
// goes on to 5.
TEST(ScanMachine, AutomaticMovesEveryIntervalCountedFromTheLastMove) {
    const struct {
        const char* presses;
        std::vector<KeyIndex> chosen;
        ScanHighlight after;
    } cases[] = {
        {"T999", {}, rowHighlight(0)},
        {"T1000", {}, rowHighlight(1)},
        {"T1000T1000T1000", {}, rowHighlight(0)},
        {"T60000", {}, rowHighlight(1)},  // a late tick moves one step, not sixty
        {"T1000S", {}, keyHighlight(1, 0)},
        {"T1000T300ST700", {}, keyHighlight(1, 0)},  // select restarts the interval
        {"T1000T300ST1000", {}, keyHighlight(1, 1)},
        {"T1000ST1000S", {5}, rowHighlight(0)},
        {"T1000ST1000T1000", {}, rowHighlight(1)},       // full pass through 4 5: back to that row
        {"T1000ST1000T1000T1000", {}, rowHighlight(2)},  // ... and on down the rows
        {"SS", {1}, rowHighlight(0)},
        {"SST999", {1}, rowHighlight(0)},  // after a choice the first row gets a full interval
        {"SST1000", {1}, rowHighlight(1)},
        {"NT999", {}, rowHighlight(1)},  // a "next" switch also moves, and restarts the interval
    };
    for (const auto& c : cases) {
        Fixture f(ScanMode::Automatic);
        f.run(c.presses);
        EXPECT_EQ(f.chosen, c.chosen) << c.presses;
        EXPECT_EQ(f.machine.highlight(), c.after) << c.presses;
    }
}

TEST(ScanMachine, TimeUntilNextMoveTellsTheOwnerWhenToTick) {
    Fixture f(ScanMode::Automatic);
    f.machine.setInterval(750ms);
    EXPECT_EQ(f.machine.timeUntilNextMove(), 750ms);
    f.run("T500");
    EXPECT_EQ(f.machine.timeUntilNextMove(), 250ms);
    // The tick comes at 900 ms, 150 ms late. The next interval counts from the tick and not from
    // when the move was due, so a full 750 ms remain and not 600.
    f.run("T400");
    EXPECT_EQ(f.machine.highlight(), rowHighlight(1));
    EXPECT_EQ(f.machine.timeUntilNextMove(), 750ms);
    // The clock moves without a tick here. An overdue move is reported as 0 ms, never as a
    // negative time.
    f.now += 2000ms;
    EXPECT_EQ(f.machine.timeUntilNextMove(), 0ms);
}

TEST(ScanMachine, PausedNothingMovesAndSwitchesDoNothingThenItStartsAgainAtTheFirstRow) {
    Fixture f(ScanMode::Automatic);
    f.run("T1000S");
    // The pause must begin inside a row other than the first. Otherwise the restart at the first
    // row could not be told from simply going on.
    ASSERT_EQ(f.machine.highlight(), keyHighlight(1, 0));
    f.machine.setPaused(true);
    EXPECT_EQ(f.machine.highlight().level, ScanLevel::None);
    EXPECT_TRUE(f.machine.highlight().keys.empty());
    EXPECT_FALSE(f.machine.timeUntilNextMove());
    f.run("T5000SNST5000S");
    EXPECT_TRUE(f.chosen.empty());
    EXPECT_EQ(f.machine.highlight().level, ScanLevel::None);
    f.machine.setPaused(false);
    EXPECT_EQ(f.machine.highlight(), rowHighlight(0));
    // The ten seconds that passed during the pause are not made up for: the first row gets its
    // whole interval.
    EXPECT_EQ(f.machine.timeUntilNextMove(), 1000ms);
}

TEST(ScanMachine, OffOrWithoutKeysThereIsNoHighlightAndNothingIsChosen) {
    Fixture off(ScanMode::Off);
    off.run("SSNT5000SS");
    EXPECT_TRUE(off.chosen.empty());
    EXPECT_EQ(off.machine.highlight().level, ScanLevel::None);

    Fixture empty(ScanMode::Step);
    // Rows that hold no keys count like no rows. The highlight the Fixture started with has to go,
    // and the presses find nothing to enter.
    empty.machine.setRows({{}, {}});
    empty.run("SSNS");
    EXPECT_TRUE(empty.chosen.empty());
    EXPECT_EQ(empty.machine.highlight().level, ScanLevel::None);

    Fixture stopped(ScanMode::Step);
    // Leaves the highlight on key 4 in the second row, so the test sees that switching off forgets
    // the place.
    stopped.run("NS");
    stopped.machine.setMode(ScanMode::Off);
    EXPECT_EQ(stopped.machine.highlight().level, ScanLevel::None);
    stopped.machine.setMode(ScanMode::Step);
    EXPECT_EQ(stopped.machine.highlight(), rowHighlight(0));
}

TEST(ScanMachine, NewRowsStartAgainAtTheFirstRowAndTheSameRowsChangeNothing) {
    Fixture f(ScanMode::Step);
    f.run("NSN");
    // Counting the reports shows that equal rows are ignored completely: the highlight stays on
    // key 5 and nobody is told again.
    const int reports = f.highlightReports;
    f.machine.setRows(kRows);
    EXPECT_EQ(f.machine.highlight(), keyHighlight(1, 1));
    EXPECT_EQ(f.highlightReports, reports);

    f.machine.setRows({{7, 8}, {9}});
    EXPECT_EQ(f.machine.highlight(), (ScanHighlight{ScanLevel::Row, 0, -1, {7, 8}}));
    EXPECT_EQ(f.highlightReports, reports + 1);
    f.run("NSS");
    EXPECT_EQ(f.chosen, std::vector<KeyIndex>{9});
}

TEST(ScanMachine, AChoiceThatChangesTheRowsLeavesAConsistentHighlight) {
    // Choosing a key may hide it, and the window then hands over new rows
    // from inside the callback.
    Fixture f(ScanMode::Step);
    // This replaces the Fixture's own recorder but keeps its highlight check. The rows change
    // while select() is still running, so the machine must not rely on the old rows once the
    // callback has been called.
    f.machine.onKeyChosen = [&f](KeyIndex key) {
        f.chosen.push_back(key);
        f.machine.setRows({{2, 3}, {4, 5}, {6}});
    };
    f.run("SS");
    EXPECT_EQ(f.chosen, std::vector<KeyIndex>{1});
    EXPECT_EQ(f.machine.highlight(), (ScanHighlight{ScanLevel::Row, 0, -1, {2, 3}}));
    // The second choice hands over rows equal to the current ones, and scanning must still be back
    // at the first row for it to count as key 2.
    f.run("SS");
    EXPECT_EQ(f.chosen, (std::vector<KeyIndex>{1, 2}));
}

// updateRows looks for the highlighted key itself, not for its old position. If it is gone, a row
// that still holds one of its neighbours takes over, and if none is left scanning starts at the
// first row. In the first case key 5 moves from position 1 to 2, so the next N ends the pass and S
// S chooses the new first key, 7.
TEST(ScanMachine, RowsUpdatedMidPassKeepThePlace) {
    const ScanRows withSeven{{1, 2, 3}, {7, 4, 5}, {6}};
    const struct {
        const char* what;
        const char* presses;
        ScanRows rows;
        ScanHighlight after;
        const char* then;  // presses after the update, and what they choose
        std::vector<KeyIndex> chosen;
    } cases[] = {
        {"a key joins the highlighted key's row", "NSN", withSeven, {ScanLevel::Key, 1, 2, {5}}, "NSS", {7}},
        {"a highlighted row takes its new key", "N", withSeven, {ScanLevel::Row, 1, -1, {7, 4, 5}}, "SS", {7}},
        {"the highlighted key went: its row", "NSN", {{1, 2, 3}, {4}, {6}}, {ScanLevel::Row, 1, -1, {4}}, "SS", {4}},
        {"a key before it went", "SN", {{2, 3}, {4, 5}, {6}}, {ScanLevel::Key, 0, 0, {2}}, "S", {2}},
        {"a key went from another row", "NS", {{1, 3}, {4, 5}, {6}}, {ScanLevel::Key, 1, 0, {4}}, "NS", {5}},
        {"a row came before it", "NN", {{7}, {1, 2, 3}, {4, 5}, {6}}, {ScanLevel::Row, 3, -1, {6}}, "NSS", {7}},
        {"the highlighted row went", "NN", {{1, 2, 3}, {4, 5}}, {ScanLevel::Row, 0, -1, {1, 2, 3}}, "SS", {1}},
        {"the highlighted key's whole row went",
         "NNS",
         {{1, 2, 3}, {4, 5}},
         {ScanLevel::Row, 0, -1, {1, 2, 3}},
         "NSS",
         {4}},
    };
    for (const auto& c : cases) {
        Fixture f(ScanMode::Step);
        f.run(c.presses);
        f.machine.updateRows(c.rows);
        EXPECT_EQ(f.machine.highlight(), c.after) << c.what;
        // Pressing on shows that the machine's inner position fits the new rows too, and not just
        // the highlight it reports.
        f.run(c.then);
        EXPECT_EQ(f.chosen, c.chosen) << c.what;
    }
}

// Key 4 has been highlighted for 500 ms of its 1000 when the rows change. It keeps the remaining
// 500 ms even where its position shifts from 0 to 1. When it is gone the highlight falls back to
// its row, which is a new highlight and gets the full interval.
TEST(ScanMachine, RowsUpdatedMidPassKeepTheIntervalOfAHighlightThatStays) {
    const struct {
        const char* what;
        ScanRows rows;
        milliseconds wait;
    } cases[] = {
        {"the key stays", {{1, 2, 3}, {7, 4, 5}, {6}}, 500ms},
        {"the key went", {{1, 2, 3}, {5}, {6}}, 1000ms},
        {"the same rows", kRows, 500ms},
    };
    for (const auto& c : cases) {
        Fixture f(ScanMode::Automatic);
        f.run("T1000ST500");
        f.machine.updateRows(c.rows);
        EXPECT_EQ(f.machine.timeUntilNextMove(), c.wait) << c.what;
    }
    // Without a highlight (paused) new rows are simply taken.
    Fixture paused(ScanMode::Step);
    paused.machine.setPaused(true);
    paused.machine.updateRows({{7}});
    EXPECT_EQ(paused.machine.highlight().level, ScanLevel::None);
    paused.machine.setPaused(false);
    EXPECT_EQ(paused.machine.highlight(), (ScanHighlight{ScanLevel::Row, 0, -1, {7}}));
}

}  // namespace
}  // namespace quorvane
