// SPDX-License-Identifier: GPL-3.0-or-later
// A Wayland display that offers a seat and nothing to type with, as GNOME's
// and KDE's compositors do to ordinary clients: the keyboard must say that
// keys reach only X11 programs, and go on typing into those. With --refuse
// it lists a virtual-keyboard manager that refuses every keyboard asked of
// it, as a compositor that trusts only some clients does.
// Usage: quorvane_bare_compositor SOCKET_NAME [--refuse] (in
// $XDG_RUNTIME_DIR); prints "ready" once clients can connect and runs until
// killed.
#include <wayland-server-core.h>
#include <wayland-server-protocol.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

void releaseSeat(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }
void noDevice(wl_client*, wl_resource*, uint32_t) {}
// A seat without devices: asked for one, it makes nothing a client can use.
const struct wl_seat_interface kSeat = {noDevice, noDevice, noDevice, releaseSeat};

void bindSeat(wl_client* client, void*, uint32_t version, uint32_t id) {
    wl_resource* seat = wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    if (seat == nullptr) return;
    wl_resource_set_implementation(seat, &kSeat, nullptr, nullptr);
    wl_seat_send_capabilities(seat, 0);
}

// The manager's one request as the protocol declares it: create_virtual_keyboard(seat, new id).
extern const wl_interface kRefusedKeyboard;
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kRefusedKeyboard};
const wl_message kManagerRequests[] = {{"create_virtual_keyboard", "on", kCreateTypes}};
const wl_interface kRefusedKeyboard = {"zwp_virtual_keyboard_v1", 1, 0, nullptr, 0, nullptr};
const wl_interface kManager = {"zwp_virtual_keyboard_manager_v1", 1, 1, kManagerRequests, 0, nullptr};
constexpr uint32_t kUnauthorized = 0;

void refuseKeyboard(wl_client*, wl_resource* manager, wl_resource*, uint32_t) {
    wl_resource_post_error(manager, kUnauthorized, "virtual keyboards are not for this client");
}
using CreateRequest = void (*)(wl_client*, wl_resource*, wl_resource*, uint32_t);
const CreateRequest kManagerImplementation[] = {refuseKeyboard};

void bindManager(wl_client* client, void*, uint32_t version, uint32_t id) {
    wl_resource* manager = wl_resource_create(client, &kManager, static_cast<int>(version), id);
    if (manager != nullptr) wl_resource_set_implementation(manager, kManagerImplementation, nullptr, nullptr);
}

int stop(int, void* data) {
    wl_display_terminate(static_cast<wl_display*>(data));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool refuse = argc == 3 && std::strcmp(argv[2], "--refuse") == 0;
    if (argc != 2 && !refuse) {
        std::fprintf(stderr, "usage: %s SOCKET_NAME [--refuse]\n", argv[0]);
        return 2;
    }
    wl_display* display = wl_display_create();
    if (display == nullptr || wl_display_add_socket(display, argv[1]) != 0) {
        std::fprintf(stderr, "cannot listen on %s\n", argv[1]);
        return 1;
    }
    wl_global_create(display, &wl_seat_interface, 5, nullptr, bindSeat);
    if (refuse) wl_global_create(display, &kManager, 1, nullptr, bindManager);
    wl_event_loop* loop = wl_display_get_event_loop(display);
    wl_event_loop_add_signal(loop, SIGTERM, stop, display);
    std::printf("ready\n");
    std::fflush(stdout);
    wl_display_run(display);
    wl_display_destroy(display);
    return 0;
}
