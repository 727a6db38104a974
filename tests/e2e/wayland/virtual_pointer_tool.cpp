// SPDX-License-Identifier: GPL-3.0-or-later
// A pointer for tests on a headless wlroots compositor, which has none: one
// virtual pointer (zwlr_virtual_pointer_manager_v1), kept for the whole run
// so the seat does not lose and regain its pointer between clicks. Reads
// commands from stdin, one a line, and prints "done" after each once the
// compositor has handled it:
//   move X Y      the pointer to output pixel X,Y (of a WIDTHxHEIGHT layout)
//   press | release | click   the left button
// Usage: quorvane_virtual_pointer WIDTH HEIGHT
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The protocol's requests, in declaration order.
enum PointerRequest : std::uint32_t { Motion = 0, MotionAbsolute = 1, Button = 2, Axis = 3, Frame = 4 };
// Each value is the request's index in managerRequests, since libwayland sends that position as
// the opcode.
enum ManagerRequest : std::uint32_t { CreateVirtualPointer = 0 };

// One null per argument, enough for the longest signature using it, the five of motion_absolute;
// null means no interface is named for that argument.
const wl_interface* noTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
// Declared ahead because createTypes takes its address, while its definition needs pointerRequests
// first.
extern const wl_interface virtualPointerInterface;
const wl_interface* createTypes[] = {&wl_seat_interface, &virtualPointerInterface};

// Order matters here: PointerRequest indexes this table, so Frame = 4 must stay the fifth entry.
const wl_message pointerRequests[] = {
    {"motion", "uff", noTypes},   {"motion_absolute", "uuuuu", noTypes},
    {"button", "uuu", noTypes},   {"axis", "uuf", noTypes},
    {"frame", "", noTypes},       {"axis_source", "u", noTypes},
    {"axis_stop", "uu", noTypes}, {"axis_discrete", "uufi", noTypes},
    {"destroy", "", noTypes},
};
// In "?on" the seat may be null and the new object's id follows; createTypes has one entry for
// each, in the same order.
const wl_message managerRequests[] = {
    {"create_virtual_pointer", "?on", createTypes},
    {"destroy", "", noTypes},
};
// The 9 must equal the number of entries in pointerRequests. No events are declared, so the
// pointer needs no listener.
const wl_interface virtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, pointerRequests, 0, nullptr};
const wl_interface managerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, managerRequests, 0, nullptr};

constexpr std::uint32_t kLeftButton = 0x110;  // BTN_LEFT

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
};

// Runs once per global the compositor announces, inside a roundtrip. If several seats are
// announced, the last one bound stays in globals.
void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, "wl_seat") == 0)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    if (std::strcmp(interface, managerInterface.name) == 0)
        globals->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &managerInterface, 1));
}
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener{onGlobal, onGlobalRemove};

// Milliseconds from a monotonic clock, cut to the protocol's 32 bits, so the value wraps after
// about 49.7 days.
std::uint32_t now() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const auto width = static_cast<std::uint32_t>(std::atoi(argv[1]));
    const auto height = static_cast<std::uint32_t>(std::atoi(argv[2]));
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    // The existing globals are announced before this roundtrip returns, so a manager still null
    // afterwards was not offered.
    wl_display_roundtrip(display);
    if (globals.manager == nullptr) {
        std::fprintf(stderr, "the compositor offers no zwlr_virtual_pointer_manager_v1\n");
        return 1;
    }
    // The final nullptr holds the place of the new object's id, which libwayland fills in.
    wl_proxy* pointer = wl_proxy_marshal_constructor(globals.manager, CreateVirtualPointer, &virtualPointerInterface,
                                                     globals.seat, nullptr);
    wl_display_roundtrip(display);
    // std::endl flushes, which a driver waiting on a pipe depends on; "done" below needs it too.
    std::cout << "ready" << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        // Frame closes each group of events, so a click is two groups: press, then release.
        const auto button = [&](bool down) {
            wl_proxy_marshal(pointer, Button, now(), kLeftButton, down ? 1u : 0u);
            wl_proxy_marshal(pointer, Frame);
        };
        if (command == "move") {
            std::uint32_t x = 0, y = 0;
            words >> x >> y;
            // The position is sent as a fraction of the extent: with 1280 720, "move 640 360"
            // lands in the middle.
            wl_proxy_marshal(pointer, MotionAbsolute, now(), x, y, width, height);
            wl_proxy_marshal(pointer, Frame);
        } else if (command == "press") {
            button(true);
        } else if (command == "release") {
            button(false);
        } else if (command == "click") {
            button(true);
            button(false);
        } else if (!command.empty()) {
            std::fprintf(stderr, "unknown command: %s\n", command.c_str());
        }
        // Empty and unknown commands come here too and still get their "done"; a lost connection
        // ends the run without one.
        if (wl_display_roundtrip(display) < 0) return 1;
        std::cout << "done" << std::endl;
    }
    wl_display_disconnect(display);
    return 0;
}
