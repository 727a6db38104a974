// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/release_sender.h"
#include "platform/x11/button_record.h"

#include <sys/eventfd.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>
// The XKB header names a member "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace quorvane {
namespace {

struct FreeDeleter {
    void operator()(void* data) const { std::free(data); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

struct ConnectionDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

using Stage = EarlyClickRule::Stage;

// Raw events reach the root's listeners even while a client holds the
// pointer grabbed, as the button's own press does: from XInput 2.1 on.
constexpr std::uint16_t kXInputMajor = 2;
constexpr std::uint16_t kXInputMinor = 2;
// Buttons for the click itself, keys because the window may act on any of
// them (a scanning switch, say) before it reads the release. No motion: it
// would wake the thread all day long, and warps make none. Where the pointer
// was at the press and at the release comes from the button records.
constexpr std::uint32_t kRawEvents = XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                                     XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE |
                                     XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE;
constexpr std::uint16_t kXkbEvents =
    XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
constexpr std::uint16_t kXkbEventsInFull = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
constexpr std::uint16_t kWatchedStateParts = XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_STATE;
constexpr std::uint16_t kAllMapParts = 0xff;
// The thread deals with a release within a fraction of this; past it the GUI goes on regardless.
constexpr std::chrono::milliseconds kLongestReleaseWait{5};
// The button records leave the server with the raw events; past this the pointer is asked.
constexpr std::chrono::milliseconds kLongestRecordWait{2};
constexpr std::uint32_t kStructureEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// Sequence numbers wrap: a is at or after b.
bool atOrAfter(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) >= 0; }

// One window from the keyboard's up to the root's child, where it last was in its parent.
struct WatchedWindow {
    std::uint32_t window = 0;
    int x = 0;
    int y = 0;
};

// Wheel and side scrolling: they move no caret.
bool isScrollButton(std::uint32_t button) { return button >= 4 && button <= 7; }

bool emulated(std::uint32_t flags) { return (flags & XCB_INPUT_POINTER_EVENT_FLAGS_POINTER_EMULATED) != 0; }

class XcbReleaseSender final : public ReleaseSender {
public:
    XcbReleaseSender(Connection connection, std::uint32_t root, std::uint8_t xinputOpcode, std::uint8_t xkbEventBase,
                     KeyboardLocks locks, int wakeFd, std::vector<std::uint16_t> xtestDevices,
                     std::string recordDisplay)
        : connection_(std::move(connection)),
          root_(root),
          xinputOpcode_(xinputOpcode),
          xkbEventBase_(xkbEventBase),
          wakeFd_(wakeFd),
          xtestDevices_(std::move(xtestDevices)),
          recordDisplay_(std::move(recordDisplay)) {
        rule_.setLocks(locks);
        thread_ = std::thread([this] { run(); });
    }

    ~XcbReleaseSender() override {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
        thread_.join();
        ::close(wakeFd_);
    }

    void arm(const KeyPlan& plan, const ClickPress& press) override {
        const std::lock_guard lock(mutex_);
        if (plan.actions.empty() || !rule_.arm(press, plan.locks)) return;
        // Assigning into the kept plan reuses its storage: a press allocates
        // nothing. The thread reads it only from Sending on, when arm refuses.
        plan_.actions.assign(plan.actions.begin(), plan.actions.end());
        plan_.locks = plan.locks;
    }

    void awaitRelease() override {
        std::unique_lock lock(mutex_);
        settled_.wait_for(lock, kLongestReleaseWait, [this] { return !undecided(); });
    }

    std::uint8_t xinputOpcode() const override { return xinputOpcode_; }

    void setOwnWindow(std::uint32_t window) override { ownWindow_ = window; }

    std::uint64_t pointerQuestions() const override { return pointerQuestions_.load(); }

    OutsideInputCounts counts() const override {
        return OutsideInputCounts{physicalKeyPresses_.load(), pointerPressesOutside_.load()};
    }

    bool stop() override {
        std::unique_lock lock(mutex_);
        // The caller's keys must follow ours, never overtake them.
        settled_.wait(lock, [this] { return rule_.stage() != Stage::Sending; });
        return rule_.collect();
    }

private:
    bool undecided() const {
        const Stage stage = rule_.stage();
        return stage == Stage::Armed || stage == Stage::Checking || stage == Stage::Sending;
    }

    void run() {
        // Connected here, off the program's start: a click before it is asked about.
        if (!recordDisplay_.empty()) recorder_ = ButtonRecorder::start(recordDisplay_);
        // Without records the third entry is ignored (a negative descriptor).
        std::array<pollfd, 3> fds{{{xcb_get_file_descriptor(connection_.get()), POLLIN, 0},
                                   {wakeFd_, POLLIN, 0},
                                   {recorder_ ? recorder_->fileDescriptor() : -1, POLLIN, 0}}};
        while (xcb_connection_has_error(connection_.get()) == 0) {
            if (recorder_) recorder_->read();
            while (auto* event = xcb_poll_for_event(connection_.get())) {
                const bool check = handle(*event);
                std::free(event);
                if (std::exchange(pressToPlace_, false)) placePress();
                if (check) checkAndSend();
            }
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            if ((fds[1].revents & POLLIN) != 0) return;
        }
        // The server went away: nothing armed can go out any more.
        const std::lock_guard lock(mutex_);
        if (rule_.stage() != Stage::Sent) rule_.collect();
        settled_.notify_all();
    }

    // Feeds one event to the rule; true when the pointer is to be checked.
    bool handle(const xcb_generic_event_t& event) {
        const int type = event.response_type & 0x7f;
        const std::lock_guard lock(mutex_);
        const Stage before = rule_.stage();
        bool check = false;
        if (type == XCB_GE_GENERIC) {
            const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
            if (generic.extension == xinputOpcode_) check = inputEvent(event, generic.event_type);
        } else if (type == XCB_MAPPING_NOTIFY) {
            rule_.keymapChanged();
        } else if (type == xkbEventBase_) {
            xkbEvent(event);
        } else if ((event.response_type & 0x80) == 0) {
            // The window manager's synthetic notices repeat what the frame's own events tell.
            structureEvent(event, type);
        }
        if (rule_.stage() != before && !undecided()) settled_.notify_all();
        return check;
    }

    bool inputEvent(const xcb_generic_event_t& event, std::uint16_t kind) {
        // Press and release share their layout.
        const auto& raw = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event);
        switch (kind) {
        case XCB_INPUT_RAW_BUTTON_PRESS:
            // Touches count too: a touch outside moves a caret as a click does.
            pressToPlace_ = !isScrollButton(raw.detail) && ownWindow_.load() != 0;
            rule_.buttonPressed(raw.time, emulated(raw.flags));
            // The event names the last request of ours the server had done:
            // the windows were watched before this press when it is the watch's.
            pressWatched_ = watchedWindow_ != 0 && atOrAfter(raw.full_sequence, watchedSince_);
            windowChangedSincePress_ = false;
            return false;
        case XCB_INPUT_RAW_BUTTON_RELEASE:
            releaseTime_ = raw.time;
            return rule_.buttonReleased(emulated(raw.flags)) == EarlyClickRule::AtRelease::CheckPointer;
        case XCB_INPUT_RAW_KEY_PRESS:
            // The keyboard's own keys come through an XTest device.
            if (std::ranges::find(xtestDevices_, raw.sourceid) == xtestDevices_.end()) ++physicalKeyPresses_;
            rule_.keyboardActivity();
            return false;
        case XCB_INPUT_RAW_KEY_RELEASE: rule_.keyboardActivity(); return false;
        default: return false;
        }
    }

    void xkbEvent(const xcb_generic_event_t& event) {
        // XKB events carry their own kind in the byte after the type.
        switch (event.pad0) {
        case XCB_XKB_STATE_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
            rule_.locksChanged(KeyboardLocks{notify.lockedMods, notify.group});
            break;
        }
        case XCB_XKB_MAP_NOTIFY:
        case XCB_XKB_NEW_KEYBOARD_NOTIFY: rule_.keymapChanged(); break;
        default: break;
        }
    }

    // A watched window that moved, went out of view or away, or to another
    // parent: the pointer's place in it is no longer known.
    void structureEvent(const xcb_generic_event_t& event, int type) {
        switch (type) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            WatchedWindow* watched = findWatched(notify.window);
            // Only a move changes where the pointer is in the window: not a
            // restacking (the window manager raising it at a click), nor a
            // new size, after which the pointer is as far from the corner.
            if (watched == nullptr || (watched->x == notify.x && watched->y == notify.y)) return;
            watched->x = notify.x;
            watched->y = notify.y;
            windowChangedSincePress_ = true;
            return;
        }
        case XCB_UNMAP_NOTIFY:
            if (findWatched(reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window) != nullptr)
                windowChangedSincePress_ = true;
            return;
        case XCB_GRAVITY_NOTIFY:
            if (findWatched(reinterpret_cast<const xcb_gravity_notify_event_t&>(event).window) != nullptr)
                windowChangedSincePress_ = true;
            return;
        case XCB_REPARENT_NOTIFY:
        case XCB_DESTROY_NOTIFY: {
            // Both carry the window in the same place; the line of parents is walked again later.
            const auto& notify = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
            if (findWatched(notify.window) == nullptr) return;
            windowChangedSincePress_ = true;
            watchedWindow_ = 0;
            watched_.clear();
            return;
        }
        default: return;
        }
    }

    WatchedWindow* findWatched(std::uint32_t window) {
        const auto it = std::ranges::find(watched_, window, &WatchedWindow::window);
        return it == watched_.end() ? nullptr : &*it;
    }

    // Watches `window` and each parent up to the root's child for moves,
    // unmapping and reparenting; asked once, not at a click.
    void watch(std::uint32_t window) {
        xcb_connection_t* connection = connection_.get();
        watchedWindow_ = 0;
        watched_.clear();
        std::uint32_t last = 0;
        for (std::uint32_t current = window; current != 0 && current != root_;) {
            // Selected first: every change after the answers comes as an event.
            xcb_change_window_attributes(connection, current, XCB_CW_EVENT_MASK, &kStructureEvents);
            const auto geometryCookie = xcb_get_geometry(connection, current);
            const auto treeCookie = xcb_query_tree(connection, current);
            last = treeCookie.sequence;
            XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
            XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, treeCookie, nullptr));
            if (!geometry || !tree) {
                watched_.clear();
                return;
            }
            watched_.push_back({current, geometry->x, geometry->y});
            current = tree->parent;
        }
        watchedWindow_ = window;
        watchedSince_ = last;
    }

    // Where the pointer was at the release in the armed window, from the
    // button records and the watched windows, with nothing asked; nothing
    // when that is not known (then the server is asked).
    std::optional<PointerCheck> knownPointer(const ClickPress& press) {
        if (!recorder_ || press.window != watchedWindow_ || !pressWatched_) return std::nullopt;
        // Moved, hidden or gone while held: not where it was pressed.
        if (windowChangedSincePress_) return PointerCheck{};
        const auto click = recorder_->awaitClick(press.time, releaseTime_, kLongestRecordWait);
        if (!click) return std::nullopt;
        // The press reached the window, so it was shown; nothing has changed since.
        PointerCheck check;
        check.answered = true;
        check.viewable = true;
        // Records come from a display of one screen only (see startReleaseSender).
        check.sameScreen = true;
        check.x = press.x + click->release.rootX - click->press.rootX;
        check.y = press.y + click->release.rootY - click->press.rootY;
        return check;
    }

    // Finds out where the pointer was at the release in the armed window and
    // whether that window is shown, then sends if the rule agrees. The lock
    // is not held meanwhile: the GUI may call the click off.
    void checkAndSend() {
        ClickPress press;
        {
            const std::lock_guard lock(mutex_);
            press = rule_.armedPress();
        }
        const std::uint32_t window = press.window;
        const std::optional<PointerCheck> known = knownPointer(press);
        if (!known) ++pointerQuestions_;
        const PointerCheck check = known ? *known : askPointer(window);
        checkedAndSent(check);
        // Watched from now on, for the next click; the click itself went first.
        if (window != watchedWindow_) watch(window);
    }

    void checkedAndSent(const PointerCheck& check) {
        {
            const std::lock_guard lock(mutex_);
            const bool go = rule_.pointerChecked(check);
            if (!go) {
                settled_.notify_all();
                return;
            }
        }
        send();
        const std::lock_guard lock(mutex_);
        rule_.sent();
        settled_.notify_all();
    }

    // Whether the pointer button just pressed went down outside the keyboard's
    // window. Asked without the lock held; a window that cannot be asked
    // about counts as outside.
    void placePress() {
        xcb_connection_t* connection = connection_.get();
        const std::uint32_t window = ownWindow_.load();
        const auto pointerCookie = xcb_query_pointer(connection, window);
        const auto geometryCookie = xcb_get_geometry(connection, window);
        XcbReply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(connection, pointerCookie, nullptr));
        XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
        const bool inside = pointer && geometry && pointer->same_screen != 0 && pointer->win_x >= 0 &&
                            pointer->win_y >= 0 && pointer->win_x < geometry->width &&
                            pointer->win_y < geometry->height;
        if (!inside) ++pointerPressesOutside_;
    }

    PointerCheck askPointer(std::uint32_t window) {
        xcb_connection_t* connection = connection_.get();
        // Both questions in one round trip.
        const auto pointerCookie = xcb_query_pointer(connection, window);
        const auto attributesCookie = xcb_get_window_attributes(connection, window);
        XcbReply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(connection, pointerCookie, nullptr));
        XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
        PointerCheck check;
        if (!pointer || !attributes) return check;
        check.answered = true;
        check.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        check.sameScreen = pointer->same_screen != 0;
        check.x = pointer->win_x;
        check.y = pointer->win_y;
        return check;
    }

    void send() {
        xcb_connection_t* connection = connection_.get();
        for (const KeyAction& action : plan_.actions) {
            switch (action.kind) {
            case KeyAction::Kind::Press:
            case KeyAction::Kind::Release:
                xcb_test_fake_input(connection, action.kind == KeyAction::Kind::Press ? XCB_KEY_PRESS : XCB_KEY_RELEASE,
                                    action.keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
                break;
            case KeyAction::Kind::LockCaps:
            case KeyAction::Kind::UnlockCaps:
                xcb_xkb_latch_lock_state(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_MOD_MASK_LOCK,
                                         action.kind == KeyAction::Kind::LockCaps ? XCB_MOD_MASK_LOCK : 0, 0, 0, 0, 0,
                                         0);
                break;
            }
        }
        // The one wait for the server: when it answers, the keys were processed.
        XcbReply<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    Connection connection_;
    const std::uint32_t root_;
    const std::uint8_t xinputOpcode_;
    const std::uint8_t xkbEventBase_;
    const int wakeFd_;
    const std::vector<std::uint16_t> xtestDevices_;
    const std::string recordDisplay_;  // empty: no button records
    std::atomic<std::uint32_t> ownWindow_{0};
    std::atomic<std::uint64_t> physicalKeyPresses_{0};
    std::atomic<std::uint64_t> pointerPressesOutside_{0};
    std::atomic<std::uint64_t> pointerQuestions_{0};
    // The thread's own, like everything below to the thread.
    bool pressToPlace_ = false;
    std::unique_ptr<ButtonRecorder> recorder_;  // nullptr: the server is asked at each release
    std::uint32_t watchedWindow_ = 0;           // 0 when none is watched
    std::vector<WatchedWindow> watched_;        // it and its parents
    std::uint32_t watchedSince_ = 0;            // the watch's last request
    bool pressWatched_ = false;                 // the press down now came after the watch began
    bool windowChangedSincePress_ = false;
    std::uint32_t releaseTime_ = 0;
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable settled_;  // the release was dealt with, or a send finished
    // Guarded by mutex_, but for plan_ while the rule is Sending (see arm).
    EarlyClickRule rule_;
    KeyPlan plan_;
};

bool present(xcb_connection_t* connection, xcb_extension_t* extension) {
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection, extension);
    return data != nullptr && data->present != 0;
}

// The server's XTest devices: what this keyboard (and any other program
// faking input) types through. Every master has one of each kind.
std::vector<std::uint16_t> xtestDevices(xcb_connection_t* connection) {
    std::vector<std::uint16_t> devices;
    XcbReply<xcb_input_xi_query_device_reply_t> reply(xcb_input_xi_query_device_reply(
        connection, xcb_input_xi_query_device(connection, XCB_INPUT_DEVICE_ALL), nullptr));
    if (!reply) return devices;
    for (auto it = xcb_input_xi_query_device_infos_iterator(reply.get()); it.rem > 0;
         xcb_input_xi_device_info_next(&it)) {
        const std::string_view name(xcb_input_xi_device_info_name(it.data),
                                    static_cast<std::size_t>(xcb_input_xi_device_info_name_length(it.data)));
        if (name.find("XTEST") != std::string_view::npos) devices.push_back(it.data->deviceid);
    }
    return devices;
}

}  // namespace

std::unique_ptr<ReleaseSender> startReleaseSender(const std::string& displayName) {
    int screenNumber = 0;
    Connection connection(xcb_connect(displayName.c_str(), &screenNumber));
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c) != 0) return nullptr;
    if (!present(c, &xcb_input_id) || !present(c, &xcb_test_id) || !present(c, &xcb_xkb_id)) return nullptr;

    XcbReply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, kXInputMajor, kXInputMinor), nullptr));
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 1))
        return nullptr;
    XcbReply<xcb_xkb_use_extension_reply_t> xkb(xcb_xkb_use_extension_reply(
        c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!xkb || xkb->supported == 0) return nullptr;

    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) return nullptr;
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, kRawEvents};
    xcb_input_xi_select_events(c, screen->root, 1, &mask.head);
    // Only the lock and layout parts of the state: a pointer button's own
    // state change must not wake the thread as the button goes up.
    xcb_xkb_select_events_details_t details{};
    details.affectState = details.stateDetails = kWatchedStateParts;
    xcb_xkb_select_events_aux(c, XCB_XKB_ID_USE_CORE_KBD, kXkbEvents, 0, kXkbEventsInFull, kAllMapParts, kAllMapParts,
                              &details);
    // Asked after selecting: a change from here on arrives as an event.
    XcbReply<xcb_xkb_get_state_reply_t> state(
        xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    if (!state) return nullptr;
    const KeyboardLocks locks{state->lockedMods, state->group};
    const std::uint8_t xkbEventBase = xcb_get_extension_data(c, &xcb_xkb_id)->first_event;
    const std::uint8_t xinputOpcode = xcb_get_extension_data(c, &xcb_input_id)->major_opcode;

    const int wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (wakeFd < 0) return nullptr;
    std::vector<std::uint16_t> xtest = xtestDevices(c);
    // Without RECORD every release asks the server where the pointer is, and
    // so it does on a display of several screens: a record's place names no
    // screen.
    std::string recordDisplay = xcb_setup_roots_length(xcb_get_setup(c)) == 1 ? displayName : std::string();
    return std::make_unique<XcbReleaseSender>(std::move(connection), screen->root, xinputOpcode, xkbEventBase, locks,
                                              wakeFd, std::move(xtest), std::move(recordDisplay));
}

}  // namespace quorvane
