// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanning/scan_machine.h"

#include <algorithm>
#include <utility>

namespace quorvane {

using std::chrono::milliseconds;

ScanMachine::ScanMachine(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] {
            return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
        };
    }
}

// Rows must be there too, so a highlight whose level is not None points at a real row. select()
// and advance() index rows_ and divide by its size relying on this.
bool ScanMachine::isActive() const { return mode_ != ScanMode::Off && !paused_ && !rows_.empty(); }

void ScanMachine::setMode(ScanMode mode) {
    // Setting the same mode again must not throw a running scan back to the first row.
    if (mode == mode_) return;
    mode_ = mode;
    restart();
}

// At zero or less, tick() would move on every call. lastMove_ is left alone, so the new interval
// counts from the last move: 600 ms after it, a change from 1000 to 500 makes the next tick() move
// at once.
void ScanMachine::setInterval(milliseconds interval) { interval_ = std::max(interval, milliseconds{1}); }

void ScanMachine::setRows(ScanRows rows) {
    // select() enters a row at key 0, so a row without keys must never get in.
    std::erase_if(rows, [](const auto& row) { return row.empty(); });
    if (rows == rows_) return;
    rows_ = std::move(rows);
    restart();
}

void ScanMachine::updateRows(ScanRows rows) {
    std::erase_if(rows, [](const auto& row) { return row.empty(); });
    if (rows == rows_) return;
    // Copied before rows_ is replaced: the old row number means nothing in the new rows, and
    // show() overwrites highlight_.
    const ScanHighlight before = highlight_;
    const std::vector<KeyIndex> rowBefore = before.row >= 0 ? rows_[before.row] : std::vector<KeyIndex>{};
    rows_ = std::move(rows);
    if (!isActive() || before.level == ScanLevel::None) {
        restart();
        return;
    }
    // A highlight that stays on its key or row keeps the rest of its
    // interval; one that had to move gets a full one.
    const std::chrono::milliseconds lastMove = lastMove_;
    // With rows {1,2},{3,4} and key 4 highlighted, new rows {1},{2},{4,3} move the highlight to
    // row 2, position 0. show() sets lastMove_ to now, so the earlier time is put back after it.
    if (before.level == ScanLevel::Key) {
        if (const auto at = find(before.keys.front())) {
            show(ScanLevel::Key, at->first, at->second);
            lastMove_ = lastMove;
            return;
        }
    }
    for (const KeyIndex key : rowBefore) {
        if (const auto at = find(key)) {
            show(ScanLevel::Row, at->first, -1);
            // Coming up from a key that went, the row is a new highlight and keeps the full
            // interval.
            if (before.level == ScanLevel::Row) lastMove_ = lastMove;
            return;
        }
    }
    restart();
}

std::optional<std::pair<int, int>> ScanMachine::find(KeyIndex target) const {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const auto key = std::ranges::find(rows_[row], target);
        if (key != rows_[row].end())
            return std::pair{static_cast<int>(row), static_cast<int>(key - rows_[row].begin())};
    }
    return std::nullopt;
}

void ScanMachine::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    restart();
}

void ScanMachine::restart() {
    if (isActive()) {
        show(ScanLevel::Row, 0, -1);
    } else {
        show(ScanLevel::None, -1, -1);
    }
}

void ScanMachine::select() {
    if (!isActive()) return;
    if (highlight_.level == ScanLevel::Row) {
        show(ScanLevel::Key, highlight_.row, 0);
        return;
    }
    // Read before show() replaces the highlight it is looked up through.
    const KeyIndex chosen = rows_[highlight_.row][highlight_.key];
    // Back to the first row before acting: the choice may change the layout
    // (a hidden key) and so call setRows from inside the callback.
    show(ScanLevel::Row, 0, -1);
    if (onKeyChosen) onKeyChosen(chosen);
}

void ScanMachine::next() {
    if (!isActive()) return;
    advance();
}

void ScanMachine::tick() {
    if (mode_ != ScanMode::Automatic || !isActive()) return;
    // A late call still moves one step: after 2500 ms at an interval of 1000 the highlight moves
    // once, and show() counts the next interval from now, so missed steps are not caught up.
    if (clock_() - lastMove_ >= interval_) advance();
}

std::optional<milliseconds> ScanMachine::timeUntilNextMove() const {
    if (mode_ != ScanMode::Automatic || !isActive()) return std::nullopt;
    // An overdue move gives zero, not a negative wait.
    return std::max(interval_ - (clock_() - lastMove_), milliseconds{0});
}

void ScanMachine::advance() {
    const int row = highlight_.row;
    if (highlight_.level == ScanLevel::Row) {
        // Wraps after the last row: with six rows, row 5 goes to (5 + 1) % 6 = 0.
        show(ScanLevel::Row, (row + 1) % static_cast<int>(rows_.size()), -1);
    } else if (highlight_.key + 1 < static_cast<int>(rows_[row].size())) {
        show(ScanLevel::Key, row, highlight_.key + 1);
    } else {
        show(ScanLevel::Row, row, -1);
    }
}

void ScanMachine::show(ScanLevel level, int row, int key) {
    lastMove_ = clock_();
    ScanHighlight next{level, row, key, {}};
    if (level == ScanLevel::Row) next.keys = rows_[row];
    if (level == ScanLevel::Key) next.keys = {rows_[row][key]};
    // A restart on the same row still resets the interval, but only a real
    // change is reported.
    if (next == highlight_) return;
    // Stored before the call, so a callback that reads highlight() sees the new one. The callback
    // gets a reference to this member, which changes under it if it calls back into the machine.
    highlight_ = std::move(next);
    if (onHighlightChanged) onHighlightChanged(highlight_);
}

}  // namespace quorvane
