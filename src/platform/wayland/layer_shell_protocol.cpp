// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/layer_shell_protocol.h"

#include <wayland-client-protocol.h>

namespace quorvane::wayland {
namespace {

// Request numbers, in the order the protocol declares them.
enum ShellRequest : std::uint32_t { GetLayerSurface = 0 };
// Each value is an index into kSurfaceRequests, so both must keep the same order: Destroy = 7
// picks the eighth entry, whose signature tells libwayland how to read the arguments.
enum SurfaceRequest : std::uint32_t {
    SetSize = 0,
    SetAnchor = 1,
    SetExclusiveZone = 2,
    SetMargin = 3,
    SetKeyboardInteractivity = 4,
    GetPopup = 5,
    AckConfigure = 6,
    Destroy = 7,
};

// Argument types in libwayland's signature letters: u unsigned, i int,
// s string, o object (? may be null), n new object.
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
// One entry for each argument in "no?ous": the object arguments name their interface, and the
// layer and the string get null.
const wl_interface* kGetTypes[] = {&layerSurfaceInterface, &wl_surface_interface, &wl_output_interface, nullptr,
                                   nullptr};
// Null leaves the popup's interface unchecked. The request keeps its row so that ack_configure and
// destroy stay at 6 and 7.
const wl_interface* kPopupTypes[] = {nullptr};

const wl_message kShellRequests[] = {
    {"get_layer_surface", "no?ous", kGetTypes},
};
const wl_message kSurfaceRequests[] = {
    {"set_size", "uu", kNoTypes},
    {"set_anchor", "u", kNoTypes},
    {"set_exclusive_zone", "i", kNoTypes},
    {"set_margin", "iiii", kNoTypes},
    {"set_keyboard_interactivity", "u", kNoTypes},
    {"get_popup", "o", kPopupTypes},
    {"ack_configure", "u", kNoTypes},
    {"destroy", "", kNoTypes},
};
// An event's row number also picks the function pointer in LayerSurfaceListener: 0 is configure, 1
// is closed.
const wl_message kSurfaceEvents[] = {
    {"configure", "uuu", kNoTypes},
    {"closed", "", kNoTypes},
};

}  // namespace

const wl_interface layerShellInterface = {"zwlr_layer_shell_v1", 1, 1, kShellRequests, 0, nullptr};
// The counts 8 and 2 must equal the lengths of the two arrays.
const wl_interface layerSurfaceInterface = {"zwlr_layer_surface_v1", 1, 8, kSurfaceRequests, 2, kSurfaceEvents};

// The first null holds the place of the new object's id; the second names no output, which leaves
// the choice to the compositor.
wl_proxy* getLayerSurface(wl_proxy* shell, wl_surface* surface, Layer layer, const char* nameSpace) {
    return wl_proxy_marshal_constructor(shell, GetLayerSurface, &layerSurfaceInterface, nullptr, surface, nullptr,
                                        static_cast<std::uint32_t>(layer), nameSpace);
}
// Like the other setters, this only queues a request; it reaches the compositor with a later
// flush.
void setLayerSize(wl_proxy* layerSurface, std::uint32_t width, std::uint32_t height) {
    wl_proxy_marshal(layerSurface, SetSize, width, height);
}
void setLayerAnchor(wl_proxy* layerSurface, std::uint32_t anchor) { wl_proxy_marshal(layerSurface, SetAnchor, anchor); }
void setLayerExclusiveZone(wl_proxy* layerSurface, std::int32_t zone) {
    wl_proxy_marshal(layerSurface, SetExclusiveZone, zone);
}
void ackLayerConfigure(wl_proxy* layerSurface, std::uint32_t serial) {
    wl_proxy_marshal(layerSurface, AckConfigure, serial);
}
// The request must go first: wl_proxy_destroy frees only the client's side and tells the
// compositor nothing.
void destroyLayerSurface(wl_proxy* layerSurface) {
    wl_proxy_marshal(layerSurface, Destroy);
    wl_proxy_destroy(layerSurface);
}

}  // namespace quorvane::wayland
