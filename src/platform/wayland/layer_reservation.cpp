// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/layer_reservation.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/wayland/layer_shell_protocol.h"
#include "platform/wayland/wayland_connection.h"

namespace quorvane::wayland {
namespace {

// _NET_WM_STRUT_PARTIAL's order: left, right, top, bottom, then their spans.
constexpr std::size_t kTopStrut = 2;
constexpr std::size_t kBottomStrut = 3;

// Keeps a strip at the top or bottom of the screen free by placing an invisible layer surface
// there whose exclusive zone is as thick as the dock. reserve creates the surface and commits it
// bare; the compositor answers with a configure event, and onConfigure then attaches the buffer
// that maps it. drop undoes all of this and is shared by reserve, release, the closed event and
// the destructor. Once the connection is lost, the pointers are only forgotten, with no request
// made on them.
class LayerReservation final : public DockStrut {
public:
    LayerReservation(std::shared_ptr<WaylandConnection> connection, wl_proxy* shell, wl_compositor* compositor,
                     wl_shm* shm)
        : connection_(std::move(connection)), shell_(shell), compositor_(compositor), shm_(shm) {}

    // The surface goes before the globals it was made from, and the flush sends its destroy
    // requests out.
    ~LayerReservation() override {
        drop();
        if (connection_->isLost()) return;
        wl_shm_destroy(shm_);
        wl_compositor_destroy(compositor_);
        wl_proxy_destroy(shell_);
        connection_->flush();
    }

    // Only the bottom and top struts count, and the bottom wins when both are set. Bottom 200 and
    // top 0 give AnchorBottom with a thickness of 200; a strut on the left or right alone gives
    // edge 0, which just removes the present strip.
    void reserve(QWidget*, const Values& values) override {
        const std::uint32_t edge = values[kBottomStrut] > 0 ? std::uint32_t{AnchorBottom}
                                   : values[kTopStrut] > 0  ? std::uint32_t{AnchorTop}
                                                            : 0;
        const long thickness = edge == AnchorBottom ? values[kBottomStrut] : values[kTopStrut];
        // An unchanged request keeps its surface. After a closed event layerSurface_ is null, so
        // the same values build a new one.
        if (edge == edge_ && thickness == thickness_ && layerSurface_ != nullptr) return;
        drop();
        if (edge == 0 || connection_->isLost()) return;
        // Set only after drop, which zeroes both fields.
        edge_ = edge;
        thickness_ = thickness;
        surface_ = wl_compositor_create_surface(compositor_);
        // Clicks fall through to whatever lies beneath; the keyboard's own window is above it.
        wl_region* nothing = wl_compositor_create_region(compositor_);
        // The region must be set though it is empty: a null region would mean the whole surface
        // takes input. The server copies it, so it can be destroyed at once.
        wl_surface_set_input_region(surface_, nothing);
        wl_region_destroy(nothing);
        layerSurface_ = getLayerSurface(shell_, surface_, Layer::Background, "quorvane-dock");
        // Static because libwayland keeps the pointer rather than a copy. It reads the struct as
        // an array of functions indexed by event number, so configure must stay before closed.
        static const LayerSurfaceListener listener{
            [](void* data, wl_proxy*, std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
                static_cast<LayerReservation*>(data)->onConfigure(serial, width, height);
            },
            [](void* data, wl_proxy*) { static_cast<LayerReservation*>(data)->drop(); },
        };
        wl_proxy_add_listener(layerSurface_,
                              reinterpret_cast<void (**)(void)>(const_cast<LayerSurfaceListener*>(&listener)), this);
        // As wide as the screen, one pixel high: the zone, not the surface, keeps the strip.
        setLayerSize(layerSurface_, 0, 1);
        // A width of 0 leaves the choice to the compositor, which the protocol allows only with
        // both left and right anchored.
        setLayerAnchor(layerSurface_, edge | AnchorLeft | AnchorRight);
        setLayerExclusiveZone(layerSurface_, static_cast<std::int32_t>(thickness));
        // This first commit must carry no buffer: it asks for the configure event, and attaching
        // one before that is acknowledged is a protocol error.
        wl_surface_commit(surface_);
        connection_->flush();
    }

    void release(QWidget*) override {
        drop();
        connection_->flush();
    }

private:
    // The compositor's size for the surface; a transparent buffer of it maps it.
    void onConfigure(std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
        // The acknowledgement has to precede the commit that answers this configure.
        ackLayerConfigure(layerSurface_, serial);
        if (width == 0 || height == 0) return;
        // A repeated configure of the same size reuses the buffer. After drop, buffer_ is null, so
        // a stale width_ and height_ cannot prevent a new one.
        if (buffer_ == nullptr || width != width_ || height != height_) {
            if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
            buffer_ = transparentBuffer(width, height);
            width_ = width;
            height_ = height;
        }
        if (buffer_ == nullptr) return;
        wl_surface_attach(surface_, buffer_, 0, 0);
        wl_surface_commit(surface_);
        connection_->flush();
    }

    // Four bytes a pixel: 1920 by 1 gives a stride and a size of 7680 bytes. Returns null when the
    // file cannot be made or sized, and the surface then stays unmapped.
    wl_buffer* transparentBuffer(std::uint32_t width, std::uint32_t height) {
        const std::size_t stride = std::size_t{width} * 4;
        const std::size_t size = stride * height;
        const int fd = memfd_create("quorvane-dock", MFD_CLOEXEC);
        if (fd < 0) return nullptr;
        wl_buffer* buffer = nullptr;
        // A new file reads as zeroes: fully transparent ARGB.
        if (ftruncate(fd, static_cast<off_t>(size)) == 0) {
            wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(size));
            buffer =
                wl_shm_pool_create_buffer(pool, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                                          static_cast<std::int32_t>(stride), WL_SHM_FORMAT_ARGB8888);
            // The buffer keeps the pool's memory alive on the server, and libwayland duplicated
            // the descriptor when the request was queued, so neither is needed here any longer.
            wl_shm_pool_destroy(pool);
        }
        close(fd);
        return buffer;
    }

    void drop() {
        edge_ = 0;
        thickness_ = 0;
        if (connection_->isLost()) {
            layerSurface_ = nullptr;
            surface_ = nullptr;
            buffer_ = nullptr;
            return;
        }
        // The layer surface must go before the wl_surface whose role it is. Nulling the pointers
        // afterwards makes a second drop harmless.
        if (layerSurface_ != nullptr) destroyLayerSurface(layerSurface_);
        if (surface_ != nullptr) wl_surface_destroy(surface_);
        if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
        layerSurface_ = nullptr;
        surface_ = nullptr;
        buffer_ = nullptr;
    }

    std::shared_ptr<WaylandConnection> connection_;
    wl_proxy* shell_;
    wl_compositor* compositor_;
    wl_shm* shm_;
    wl_surface* surface_ = nullptr;
    wl_proxy* layerSurface_ = nullptr;
    wl_buffer* buffer_ = nullptr;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t edge_ = 0;
    long thickness_ = 0;
};

}  // namespace

// All three globals or nothing: if one is not offered, those already bound are destroyed and the
// caller gets null. On success the reservation owns the proxies and shares the connection, which
// therefore outlives them.
std::unique_ptr<DockStrut> makeLayerReservation(std::shared_ptr<WaylandConnection> connection) {
    if (!connection) return nullptr;
    auto* shell = connection->bindGlobal(layerShellInterface, 1);
    auto* compositor = reinterpret_cast<wl_compositor*>(connection->bindGlobal(wl_compositor_interface, 4));
    auto* shm = reinterpret_cast<wl_shm*>(connection->bindGlobal(wl_shm_interface, 1));
    if (shell == nullptr || compositor == nullptr || shm == nullptr) {
        if (shell != nullptr) wl_proxy_destroy(shell);
        if (compositor != nullptr) wl_compositor_destroy(compositor);
        if (shm != nullptr) wl_shm_destroy(shm);
        return nullptr;
    }
    return std::make_unique<LayerReservation>(std::move(connection), shell, compositor, shm);
}

}  // namespace quorvane::wayland
