// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Row-column scanning, apart from any window: which row or key is
// highlighted, what the two switches do, and when the highlight moves by
// itself. Time comes from an injected clock; the owner calls tick() often
// enough (or when timeUntilNextMove() says) and the machine moves at most one
// step per call.
//
// Rows are highlighted one after another; "select" on a row highlights its
// keys one after another; "select" on a key chooses it and scanning starts
// again at the first row. A full pass through a row's keys with nothing
// chosen goes back to row scanning, with that same row highlighted, so a user
// who missed the key can enter the row again at once.
//
// Automatic: the highlight moves every interval; "select" chooses ("next"
// also moves it, for users who have both switches). Step: only "next" moves
// it. Paused (the window is in Moveable mode or hidden) nothing moves and the
// switches do nothing; resuming starts again at the first row, since keys may
// have moved in the meantime.
#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "keyboard/key_table.h"
#include "scanning/scan_options.h"
#include "scanning/scan_rows.h"

namespace quorvane {

enum class ScanLevel { None, Row, Key };

struct ScanHighlight {
    ScanLevel level = ScanLevel::None;
    int row = -1;  // the highlighted row, or the row whose keys are scanned
    int key = -1;  // position in that row; -1 unless level is Key
    // The keys to mark: the whole row, or the one key.
    std::vector<KeyIndex> keys;

    bool operator==(const ScanHighlight&) const = default;
};

class ScanMachine {
public:
    using Clock = std::function<std::chrono::milliseconds()>;

    // Without a clock, std::chrono::steady_clock.
    explicit ScanMachine(Clock clock = {});

    // Called with the new highlight after every change (and with level None
    // when scanning stops or pauses).
    std::function<void(const ScanHighlight&)> onHighlightChanged;
    // Called when a key is chosen; act exactly as a click on it.
    std::function<void(KeyIndex)> onKeyChosen;

    void setMode(ScanMode mode);
    void setInterval(std::chrono::milliseconds interval);
    // New rows start again at the first row (unless they are the same).
    void setRows(ScanRows rows);
    // New rows in the middle of a pass, keeping the user's place: the
    // highlighted key stays highlighted wherever it is now, a highlighted
    // row through the first of its keys still there. When the highlighted
    // key itself went, its row is highlighted, as after a pass through it
    // with nothing chosen; when nothing of the highlighted row is left,
    // scanning starts again at the first row.
    void updateRows(ScanRows rows);
    void setPaused(bool paused);

    void select();
    void next();
    // Moves one step when Automatic and an interval has passed since the last move.
    void tick();

    ScanMode mode() const { return mode_; }
    bool isPaused() const { return paused_; }
    bool isActive() const;
    const ScanHighlight& highlight() const { return highlight_; }
    // How long until tick() would move; nullopt when nothing moves by itself.
    std::optional<std::chrono::milliseconds> timeUntilNextMove() const;

private:
    void restart();
    // Where a target is in the rows: row and position.
    std::optional<std::pair<int, int>> find(KeyIndex target) const;
    void advance();
    void show(ScanLevel level, int row, int key);

    Clock clock_;
    ScanMode mode_ = ScanMode::Off;
    std::chrono::milliseconds interval_ = kDefaultScanInterval;
    ScanRows rows_;
    bool paused_ = false;
    ScanHighlight highlight_;
    std::chrono::milliseconds lastMove_{0};
};

}  // namespace quorvane
