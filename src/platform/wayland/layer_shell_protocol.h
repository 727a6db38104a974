// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The client side of wlroots' layer shell (zwlr_layer_shell_v1, version 1):
// the requests a surface needs to reserve a strip along a screen's edge.
// Written out here because Debian packages no XML for it.
#include <cstdint>

#include <wayland-client-core.h>

struct wl_surface;

namespace quorvane::wayland {

extern const wl_interface layerShellInterface;    // zwlr_layer_shell_v1
extern const wl_interface layerSurfaceInterface;  // zwlr_layer_surface_v1

enum class Layer : std::uint32_t { Background = 0, Bottom = 1, Top = 2, Overlay = 3 };
enum Anchor : std::uint32_t { AnchorTop = 1, AnchorBottom = 2, AnchorLeft = 4, AnchorRight = 8 };

wl_proxy* getLayerSurface(wl_proxy* shell, wl_surface* surface, Layer layer, const char* nameSpace);
void setLayerSize(wl_proxy* layerSurface, std::uint32_t width, std::uint32_t height);
void setLayerAnchor(wl_proxy* layerSurface, std::uint32_t anchor);
void setLayerExclusiveZone(wl_proxy* layerSurface, std::int32_t zone);
void ackLayerConfigure(wl_proxy* layerSurface, std::uint32_t serial);
void destroyLayerSurface(wl_proxy* layerSurface);

// The layer surface's events: a configure to answer, and closed.
struct LayerSurfaceListener {
    void (*configure)(void* data, wl_proxy* layerSurface, std::uint32_t serial, std::uint32_t width,
                      std::uint32_t height);
    void (*closed)(void* data, wl_proxy* layerSurface);
};

}  // namespace quorvane::wayland
