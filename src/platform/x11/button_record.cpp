// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/button_record.h"

#include <poll.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <xcb/xproto.h>

#include <cstring>

namespace quorvane {

// The records come on a connection that sends nothing once they flow; the
// context is made, and ended, on another: closing the receiving one would
// wait for an answer the server sends only after the records end.
struct ButtonRecorder::Connection {
    Display* control = nullptr;
    Display* display = nullptr;
    XRecordContext context = 0;
    bool enabled = false;
    // `start` can give up at any stage, so each step checks what was really made. The sync makes
    // the server stop recording before the receiving connection closes, and the context is freed
    // while `control`, which made it, is still open.
    ~Connection() {
        if (enabled) {
            XRecordDisableContext(control, context);
            XSync(control, False);
        }
        if (context != 0) XRecordFreeContext(control, context);
        if (display != nullptr) XCloseDisplay(display);
        if (control != nullptr) XCloseDisplay(control);
    }
};

// The header befriends this function so that the callback below, which is local to this file, can
// reach the private `keep`.
void keepRecord(ButtonRecorder& recorder, const ButtonRecord& record) { recorder.keep(record); }

namespace {

// Xlib calls this from within `read`, on the reading thread, with the recorder given to `start`'s
// enable call as `closure`.
void onRecorded(XPointer closure, XRecordInterceptData* data) {
    // Events in the recorded client's byte order would need swapping; on
    // one machine there are none, and without a record the click is asked.
    if (data->category == XRecordFromServer && data->client_swapped == 0 &&
        data->data_len * 4 >= sizeof(xcb_button_press_event_t)) {
        // `data_len` counts four-byte units, so a 32-byte event needs at least 8. Copying avoids
        // relying on the buffer's alignment.
        xcb_button_press_event_t event;
        std::memcpy(&event, data->data, sizeof event);
        // The top bit only marks events sent by a client; the type is in the other seven.
        const int type = event.response_type & 0x7f;
        if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
            keepRecord(*reinterpret_cast<ButtonRecorder*>(closure),
                       ButtonRecord{type == XCB_BUTTON_PRESS, event.detail, event.time, event.root_x, event.root_y});
        }
    }
    // The callback owns the data, so it is freed for skipped records too.
    XRecordFreeData(data);
}

}  // namespace

ButtonRecorder::ButtonRecorder(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

ButtonRecorder::~ButtonRecorder() = default;

std::unique_ptr<ButtonRecorder> ButtonRecorder::start(const std::string& displayName) {
    auto connection = std::make_unique<Connection>();
    connection->control = XOpenDisplay(displayName.c_str());
    Display* control = connection->control;
    if (control == nullptr) return nullptr;
    int major = 0;
    int minor = 0;
    if (XRecordQueryVersion(control, &major, &minor) == 0) return nullptr;
    connection->display = XOpenDisplay(displayName.c_str());
    Display* display = connection->display;
    if (display == nullptr) return nullptr;

    XRecordRange* range = XRecordAllocRange();
    if (range == nullptr) return nullptr;
    range->device_events.first = ButtonPress;
    range->device_events.last = ButtonRelease;
    XRecordClientSpec clients = XRecordAllClients;
    connection->context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
    XFree(range);
    if (connection->context == 0) return nullptr;
    // Requests on two connections have no order between them: the context must exist before the
    // other one enables it.
    XSync(control, False);

    // Made before enabling, since the callback needs the recorder's address.
    std::unique_ptr<ButtonRecorder> recorder(new ButtonRecorder(std::move(connection)));
    // From here on this connection only receives.
    if (XRecordEnableContextAsync(display, recorder->connection_->context, onRecorded,
                                  reinterpret_cast<XPointer>(recorder.get())) == 0)
        return nullptr;
    recorder->connection_->enabled = true;
    XFlush(display);
    return recorder;
}

int ButtonRecorder::fileDescriptor() const { return ConnectionNumber(connection_->display); }

void ButtonRecorder::read() { XRecordProcessReplies(connection_->display); }

void ButtonRecorder::keep(const ButtonRecord& record) {
    // With 16 slots, the 17th record (`count_` 16) lands in slot 0, over the oldest.
    records_[count_ % kKept] = record;
    ++count_;
}

// Goes from the newest back, stopping while a release still has a kept predecessor. With `count_`
// 18, age 0 pairs slots 1 and 0, and the last age, 14, pairs slots 3 and 2.
std::optional<RecordedClick> ButtonRecorder::find(std::uint32_t pressTime, std::uint32_t releaseTime) const {
    const std::size_t kept = count_ < kKept ? count_ : kKept;
    for (std::size_t age = 0; age + 1 < kept; ++age) {
        const ButtonRecord& release = records_[(count_ - 1 - age) % kKept];
        if (release.press || release.time != releaseTime) continue;
        const ButtonRecord& press = records_[(count_ - 2 - age) % kKept];
        // Another button's event in between ends the search: the two no longer form a plain click.
        if (!press.press || press.time != pressTime) return std::nullopt;
        return RecordedClick{press, release};
    }
    return std::nullopt;
}

std::optional<RecordedClick> ButtonRecorder::awaitClick(std::uint32_t pressTime, std::uint32_t releaseTime,
                                                        std::chrono::milliseconds limit) {
    // Fixed once, so unrelated records that wake the poll cannot extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        read();
        if (auto click = find(pressTime, releaseTime)) return click;
        // Rounds down: with 0.8 ms left this is 0, and the wait ends.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd fd{fileDescriptor(), POLLIN, 0};
        // A timeout and a failed or interrupted poll both count as no click found.
        if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    }
}

}  // namespace quorvane
