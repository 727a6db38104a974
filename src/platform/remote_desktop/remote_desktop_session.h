// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A remote desktop session of the compositor's, as far as typing needs it:
// opened once, then key events, each a D-Bus message sent without waiting.
// The portal, GNOME's own API and KWin's fake input differ only in how they
// are opened.
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace quorvane::wayland {
class WaylandConnection;
}

namespace quorvane::remote_desktop {

class RemoteDesktopSession : public QObject {
    Q_OBJECT
public:
    // Asks for the session; started() or closed() follows on the GUI thread.
    virtual void open() = 0;
    // A key by its evdev number, in the compositor's keymap.
    virtual void notifyKeycode(std::uint32_t evdevKeycode, bool pressed) = 0;
    // A key by its symbol, which the compositor looks up in its keymap.
    virtual void notifyKeysym(std::uint32_t keysym, bool pressed) = 0;
    // Sends what the notify calls queued, once per text: a session on a
    // socket of our own writes them then; D-Bus messages leave by themselves.
    virtual void flush() {}
    // Whether open() asks the user, so the window may say it waits.
    virtual bool asksPermission() const = 0;

signals:
    void started();
    // The session ended or never began; why, for the user. Emitted once.
    void closed(const QString& problem);
};

// Through org.freedesktop.portal.RemoteDesktop of that interface version.
std::unique_ptr<RemoteDesktopSession> makePortalSession(unsigned portalVersion);
// Through org.gnome.Mutter.RemoteDesktop.
std::unique_ptr<RemoteDesktopSession> makeMutterSession();
// Through KWin's org_kde_kwin_fake_input, on the program's Wayland connection.
std::unique_ptr<RemoteDesktopSession> makeFakeInputSession(std::shared_ptr<wayland::WaylandConnection> connection);

}  // namespace quorvane::remote_desktop
