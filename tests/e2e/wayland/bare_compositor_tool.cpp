// SPDX-License-Identifier: GPL-3.0-or-later
// A Wayland display that offers a seat and nothing to type with, as GNOME's
// and KDE's compositors do to ordinary clients: the keyboard must say that
// keys reach only X11 programs, and go on typing into those.
// Usage: quorvane_bare_compositor SOCKET_NAME (in $XDG_RUNTIME_DIR); prints
// "ready" once clients can connect and runs until killed.
#include <wayland-server-core.h>
#include <wayland-server-protocol.h>

#include <csignal>
#include <cstdio>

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

int stop(int, void* data) {
    wl_display_terminate(static_cast<wl_display*>(data));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SOCKET_NAME\n", argv[0]);
        return 2;
    }
    wl_display* display = wl_display_create();
    if (display == nullptr || wl_display_add_socket(display, argv[1]) != 0) {
        std::fprintf(stderr, "cannot listen on %s\n", argv[1]);
        return 1;
    }
    wl_global_create(display, &wl_seat_interface, 5, nullptr, bindSeat);
    wl_event_loop* loop = wl_display_get_event_loop(display);
    wl_event_loop_add_signal(loop, SIGTERM, stop, display);
    std::printf("ready\n");
    std::fflush(stdout);
    wl_display_run(display);
    wl_display_destroy(display);
    return 0;
}
