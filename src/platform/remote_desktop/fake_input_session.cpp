// SPDX-License-Identifier: GPL-3.0-or-later
// KWin's fake input as a session: no question to the user, since KWin offers
// it only to a program whose installed desktop entry asks for it. Key events
// go on the program's own Wayland connection, flushed, never waited on.
#include <QTimer>

#include "platform/remote_desktop/remote_desktop_session.h"
#include "platform/wayland/fake_input_protocol.h"
#include "platform/wayland/wayland_connection.h"

namespace quorvane::remote_desktop {
namespace {

class FakeInputSession final : public RemoteDesktopSession {
    Q_OBJECT
public:
    explicit FakeInputSession(std::shared_ptr<wayland::WaylandConnection> connection)
        : connection_(std::move(connection)) {
        connect(connection_.get(), &wayland::WaylandConnection::lost, this,
                [this] { end(QStringLiteral("the Wayland compositor closed our connection")); });
    }
    ~FakeInputSession() override {
        if (fakeInput_ != nullptr) wl_proxy_destroy(fakeInput_);
    }

    bool asksPermission() const override { return false; }

    void open() override {
        fakeInput_ = connection_->bindGlobal(wayland::fakeInputInterface, wayland::kFakeInputKeyboardVersion);
        if (fakeInput_ == nullptr || wl_proxy_get_version(fakeInput_) < wayland::kFakeInputKeyboardVersion)
            return end(QStringLiteral("KWin's fake input (org_kde_kwin_fake_input) has no keyboard here"));
        wayland::authenticateFakeInput(fakeInput_, "Quorvane", "types the keys clicked on the on-screen keyboard");
        if (!connection_->flush()) return end(QStringLiteral("the Wayland compositor closed our connection"));
        emit started();
    }

    void notifyKeycode(std::uint32_t keycode, bool pressed) override {
        if (fakeInput_ == nullptr || ended_) return;
        wayland::sendFakeKey(fakeInput_, keycode, pressed ? 1 : 0);
    }
    void flush() override { connection_->flush(); }
    // Version 4 types keycodes only; a symbol the layout lacks cannot go out.
    void notifyKeysym(std::uint32_t, bool) override {}

private:
    void end(const QString& problem) {
        if (ended_) return;
        ended_ = true;
        emit closed(problem);
    }

    std::shared_ptr<wayland::WaylandConnection> connection_;
    wl_proxy* fakeInput_ = nullptr;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<RemoteDesktopSession> makeFakeInputSession(std::shared_ptr<wayland::WaylandConnection> connection) {
    return std::make_unique<FakeInputSession>(std::move(connection));
}

}  // namespace quorvane::remote_desktop

#include "fake_input_session.moc"
