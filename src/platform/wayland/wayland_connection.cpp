// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/wayland_connection.h"

#include <QCoreApplication>

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/wayland/virtual_keyboard_protocol.h"

namespace quorvane::wayland {
namespace {

// Opens a Wayland connection, records the globals the registry announces, and binds the seat and
// other globals by looking them up in that record. The listeners are C callbacks that get their
// target back through the data pointer: the connection for the registry and the seat, a string for
// the keymap. The announcements must have arrived before anything can be bound, so connect() makes
// a round trip first. Later reads run from the socket notifier; a failed read there, or a failed
// flush, ends in markLost(), which sets the flag the other methods check and emits lost().
void onKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            // The text ends in a NUL the size counts.
            const auto* text = static_cast<const char*>(mapped);
            // strnlen stops at size even if no NUL is found, and assign copies the text before the
            // mapping goes.
            static_cast<std::string*>(data)->assign(text, strnlen(text, size));
            munmap(mapped, size);
        }
    }
    // The descriptor is ours once the event arrives, so it is closed for refused formats and
    // failed mappings too.
    close(fd);
}
// These empty handlers must exist: libwayland aborts the program when an event meets a null
// listener entry.
void onEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void onLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void onKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void onModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void onRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener{onKeymap, onEnter, onLeave, onKey, onModifiers, onRepeatInfo};

const wl_seat_listener kSeatListener{
    [](void* data, wl_seat*, uint32_t capabilities) {
        static_cast<WaylandConnection*>(data)->onSeatCapabilities(capabilities);
    },
    [](void*, wl_seat*, const char*) {},
};

const wl_registry_listener kRegistryListener{
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        WaylandConnection::onGlobalThunk(data, registry, name, interface, version);
    },
    [](void*, wl_registry*, uint32_t) {},
};

}  // namespace

// The interface string lives only for the length of the call, so both lists keep copies.
void WaylandConnection::onGlobalThunk(void* data, wl_registry*, uint32_t name, const char* interface,
                                      uint32_t version) {
    auto* connection = static_cast<WaylandConnection*>(data);
    connection->offered_.push_back({interface, name, version});
    connection->globals_.emplace_back(interface);
}

std::unique_ptr<WaylandConnection> WaylandConnection::connect() {
    // With WAYLAND_DISPLAY unset, wl_display_connect would fall back to wayland-0; this check
    // stops that.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) return nullptr;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return nullptr;
    // From here on the object owns the display, so an early return disconnects it.
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    connection->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(connection->registry_, &kRegistryListener, connection.get());
    if (wl_display_roundtrip(display) < 0) return nullptr;
    if (const auto seat = connection->globalNamed("wl_seat")) {
        // Binding above the announced version is a protocol error: an offer of 3 binds 3, an offer
        // of 9 binds 5.
        connection->seat_ = static_cast<wl_seat*>(
            wl_registry_bind(connection->registry_, seat->name, &wl_seat_interface, std::min(seat->version, 5u)));
        wl_seat_add_listener(connection->seat_, &kSeatListener, connection.get());
    }
    // Without an event loop (--version) nothing is read after start.
    if (QCoreApplication::instance() == nullptr) return connection;
    connection->notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display), QSocketNotifier::Read);
    QObject::connect(connection->notifier_.get(), &QSocketNotifier::activated, connection.get(),
                     &WaylandConnection::onReadable);
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display) : display_(display) {}

// The notifier goes before its descriptor closes, and the proxies go before the display they
// belong to.
WaylandConnection::~WaylandConnection() {
    notifier_.reset();
    if (virtualKeyboardManager_ != nullptr) destroyManager(virtualKeyboardManager_);
    if (seat_ != nullptr) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(seat_));
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

// The first match wins, so with several seats the one announced first is used.
std::optional<WaylandConnection::Global> WaylandConnection::globalNamed(const std::string& interface) const {
    const auto found = std::ranges::find(offered_, interface, &Global::interface);
    if (found == offered_.end()) return std::nullopt;
    return *found;
}

// The layout as the compositor gives it to its clients: that of the keyboard
// used last on the seat.
std::string WaylandConnection::readSeatKeymap() {
    if (seat_ == nullptr || lost_) return {};
    // The seat tells its capabilities when bound and whenever they change.
    if (wl_display_roundtrip(display_) < 0) return {};
    std::string keymap;
    if ((seatCapabilities_ & WL_SEAT_CAPABILITY_KEYBOARD) != 0) {
        wl_keyboard* keyboard = wl_seat_get_keyboard(seat_);
        // The listener writes into a local string, so the keyboard must be gone before this method
        // returns.
        wl_keyboard_add_listener(keyboard, &kKeyboardListener, &keymap);
        wl_display_roundtrip(display_);
        // The release request, which also tells the compositor, exists only from version 3; below
        // that just the client's proxy is dropped.
        if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(keyboard)) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
            wl_keyboard_release(keyboard);
        else
            wl_keyboard_destroy(keyboard);
    }
    return keymap;
}

// After a loss nothing new is bound, but a manager bound earlier is still returned.
wl_proxy* WaylandConnection::virtualKeyboardManager() {
    if (virtualKeyboardManager_ != nullptr || lost_) return virtualKeyboardManager_;
    if (const auto manager = globalNamed(virtualKeyboardManagerInterface.name)) {
        virtualKeyboardManager_ =
            static_cast<wl_proxy*>(wl_registry_bind(registry_, manager->name, &virtualKeyboardManagerInterface, 1));
    }
    return virtualKeyboardManager_;
}

// The result is not stored here: each call binds a new proxy, which the caller must destroy.
wl_proxy* WaylandConnection::bindGlobal(const wl_interface& interface, uint32_t version) {
    if (lost_) return nullptr;
    const auto global = globalNamed(interface.name);
    if (!global) return nullptr;
    return static_cast<wl_proxy*>(
        wl_registry_bind(registry_, global->name, &interface, std::min(global->version, version)));
}

// The display's own error can be set by a round trip before markLost() has run, so this may be
// true before lost() is emitted.
bool WaylandConnection::isLost() const { return lost_ || wl_display_get_error(display_) != 0; }

bool WaylandConnection::flush() {
    if (isLost()) return false;
    // EAGAIN: the socket is full; the rest goes with the next flush.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) markLost();
    return !lost_;
}

void WaylandConnection::onReadable() {
    if (lost_) return;
    // Dispatching would wait on an idle socket, so this runs only when the notifier reports data.
    if (wl_display_dispatch(display_) < 0) markLost();
}

void WaylandConnection::markLost() {
    if (lost_) return;
    // Set before the signal, so that a handler calling flush() gets false and cannot come back in
    // here.
    lost_ = true;
    // A closed socket stays readable and would fire the notifier without end.
    if (notifier_) notifier_->setEnabled(false);
    const int error = wl_display_get_error(display_);
    std::fprintf(stderr, "quorvane: the Wayland connection was lost (%s)\n",
                 error != 0 ? std::strerror(error) : "closed by the compositor");
    emit lost();
}

}  // namespace quorvane::wayland
