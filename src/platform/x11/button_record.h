// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pointer buttons' presses and releases as the X server processes them,
// with where the pointer was at each, read through the RECORD extension on
// a connection of its own. XInput raw events carry no place; a window's own
// events go to whichever client holds the pointer grabbed. RECORD sees every
// button event, during any grab and after any warp, in the server's order.
// Only buttons: the pointer's motion never wakes the reader.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quorvane {

struct ButtonRecord {
    bool press = false;
    std::uint8_t button = 0;
    std::uint32_t time = 0;  // the server's timestamp, as on the XInput events
    // On the screen the pointer is on; the record names no window or screen.
    int rootX = 0;
    int rootY = 0;
};

// A press and the button release that came right after it.
struct RecordedClick {
    ButtonRecord press;
    ButtonRecord release;
};

class ButtonRecorder {
public:
    // nullptr when the server has no RECORD or refuses the context.
    static std::unique_ptr<ButtonRecorder> start(const std::string& displayName);
    ~ButtonRecorder();
    ButtonRecorder(const ButtonRecorder&) = delete;
    ButtonRecorder& operator=(const ButtonRecorder&) = delete;

    // For poll: readable when the server sent records.
    int fileDescriptor() const;
    // Takes in whatever the server sent, without blocking.
    void read();
    // The release stamped `releaseTime` and, right before it, the press
    // stamped `pressTime`, waiting up to `limit` for records not yet here
    // (they left the server with the XInput events that ask for them).
    // Matched by time alone: XInput's raw events name unmapped buttons.
    std::optional<RecordedClick> awaitClick(std::uint32_t pressTime, std::uint32_t releaseTime,
                                            std::chrono::milliseconds limit);

private:
    struct Connection;
    explicit ButtonRecorder(std::unique_ptr<Connection> connection);
    void keep(const ButtonRecord& record);
    std::optional<RecordedClick> find(std::uint32_t pressTime, std::uint32_t releaseTime) const;
    friend void keepRecord(ButtonRecorder& recorder, const ButtonRecord& record);

    std::unique_ptr<Connection> connection_;
    // The latest records, the oldest overwritten first: a click needs two.
    static constexpr std::size_t kKept = 16;
    std::array<ButtonRecord, kKept> records_{};
    std::size_t count_ = 0;  // ever kept; records_[(count_ - 1) % kKept] is the newest
};

}  // namespace quorvane
