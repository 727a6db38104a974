// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own connection to the Wayland compositor, beside Qt's X11
// one: the globals it offers, the seat, the virtual-keyboard manager, and
// the user's keymap as the seat's keyboard announces it. Driven by Qt's
// event loop through a socket notifier; nothing on it blocks after start.
#include <QObject>
#include <QSocketNotifier>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_proxy;
struct wl_interface;

namespace quorvane::wayland {

class WaylandConnection final : public QObject {
    Q_OBJECT
public:
    // Connects to the display WAYLAND_DISPLAY names and learns its globals
    // (a few round trips, at start only). Null when there is none to reach.
    static std::unique_ptr<WaylandConnection> connect();
    ~WaylandConnection() override;
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    const std::vector<std::string>& globals() const { return globals_; }
    wl_display* display() const { return display_; }
    wl_seat* seat() const { return seat_; }
    // Bound on first use; null when the compositor lists none.
    wl_proxy* virtualKeyboardManager();
    // Binds a global the compositor lists, at `version` or its own if lower; null when it lists none.
    wl_proxy* bindGlobal(const wl_interface& interface, uint32_t version);
    bool offers(const char* interface) const { return globalNamed(interface).has_value(); }
    // Asks the seat for its keyboard's keymap (round trips): once our virtual
    // keyboard exists the compositor may have given it the user's configured
    // layout (sway applies its "input type:keyboard" settings); empty when
    // the seat has no keyboard with a keymap.
    std::string readSeatKeymap();

    // Writes what is queued; false once the connection is gone.
    bool flush();
    // Gone, or failed by a protocol error (a refused request) not yet noticed as lost.
    bool isLost() const;

    void onSeatCapabilities(uint32_t capabilities) { seatCapabilities_ = capabilities; }
    // The registry's announcement of a global; public for the C listener only.
    static void onGlobalThunk(void* data, wl_registry* registry, uint32_t name, const char* interface,
                              uint32_t version);

signals:
    // The compositor went away or closed the connection; emitted once.
    void lost();

private:
    explicit WaylandConnection(wl_display* display);
    void onReadable();
    void markLost();

    struct Global {
        std::string interface;
        uint32_t name;
        uint32_t version;
    };
    std::optional<Global> globalNamed(const std::string& interface) const;

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_proxy* virtualKeyboardManager_ = nullptr;
    std::vector<Global> offered_;
    std::vector<std::string> globals_;
    uint32_t seatCapabilities_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool lost_ = false;
};

}  // namespace quorvane::wayland
