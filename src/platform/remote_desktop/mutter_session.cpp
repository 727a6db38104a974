// SPDX-License-Identifier: GPL-3.0-or-later
// GNOME's own remote desktop API: a session that asks nobody. mutter ends it
// when our connection to the bus goes, which releases any key still down.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>

#include "platform/remote_desktop/remote_desktop_session.h"

namespace quorvane::remote_desktop {
namespace {

// Types through a mutter session on the session bus. open creates the session, listens for its
// Closed signal, starts it and emits started; from then on the notify methods send key events to
// the session's object path. Failures on the way, the service leaving the bus and the Closed
// signal all lead to end, which emits closed once. Calls are asynchronous, so open returns before
// the session is ready.
const QString kService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString kSessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");

class MutterSession final : public RemoteDesktopSession {
    Q_OBJECT
public:
    MutterSession() : bus_(QDBusConnection::sessionBus()) {}
    ~MutterSession() override {
        // Without a path no session was created, and after end there is none left to stop. The
        // message is sent without waiting for a reply.
        if (!sessionPath_.isEmpty() && !ended_) bus_.send(sessionCall(QStringLiteral("Stop")));
    }

    bool asksPermission() const override { return false; }

    void open() override {
        // Here closed is emitted from inside open, so its handler has to be connected before open
        // is called.
        if (!bus_.isConnected()) return end(QStringLiteral("there is no session bus for GNOME's remote desktop"));
        // Owned by the session, as long as it lasts.
        auto* watcher = new QDBusServiceWatcher(kService, bus_, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                [this] { end(QStringLiteral("GNOME's remote desktop went away")); });
        const QDBusMessage create = QDBusMessage::createMethodCall(
            kService, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), kService, QStringLiteral("CreateSession"));
        whenAnswered(bus_.asyncCall(create), [this](const QDBusMessage& reply) {
            sessionPath_ = reply.arguments().value(0).value<QDBusObjectPath>().path();
            if (sessionPath_.isEmpty()) return end(QStringLiteral("GNOME's remote desktop gave no session"));
            // Subscribed before Start is sent, so that a session closed while starting is noticed
            // too.
            bus_.connect(kService, sessionPath_, kSessionInterface, QStringLiteral("Closed"), this, SLOT(onClosed()));
            whenAnswered(bus_.asyncCall(sessionCall(QStringLiteral("Start"))),
                         [this](const QDBusMessage&) { emit started(); });
        });
    }

    void notifyKeycode(std::uint32_t keycode, bool pressed) override {
        QDBusMessage call = sessionCall(QStringLiteral("NotifyKeyboardKeycode"));
        // The C++ types set the D-Bus signature: an unsigned 32-bit number and a boolean. Changing
        // either type would change the call's signature.
        call << keycode << pressed;
        bus_.send(call);
    }

    void notifyKeysym(std::uint32_t keysym, bool pressed) override {
        QDBusMessage call = sessionCall(QStringLiteral("NotifyKeyboardKeysym"));
        call << keysym << pressed;
        bus_.send(call);
    }

private slots:
    void onClosed() { end(QStringLiteral("GNOME closed the remote desktop session")); }

private:
    QDBusMessage sessionCall(const QString& method) const {
        return QDBusMessage::createMethodCall(kService, sessionPath_, kSessionInterface, method);
    }

    template <typename Then>
    void whenAnswered(const QDBusPendingCall& call, Then then) {
        // Parented to the session: if the session is destroyed before the reply comes, the watcher
        // goes with it and the callback does not run.
        auto* watcher = new QDBusPendingCallWatcher(call, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, then](QDBusPendingCallWatcher* done) {
            // Deleted later because the watcher is still emitting the signal being handled.
            done->deleteLater();
            const QDBusMessage reply = done->reply();
            // An error reply ends the session and skips the next step, so callbacks receive
            // successful replies alone.
            if (reply.type() == QDBusMessage::ErrorMessage)
                return end(QStringLiteral("GNOME's remote desktop refused: ") + reply.errorMessage());
            then(reply);
        });
    }

    void end(const QString& problem) {
        if (ended_) return;
        // Set before the signal, so that a handler that leads back here does not emit a second
        // closed. The first problem is the one reported.
        ended_ = true;
        emit closed(problem);
    }

    QDBusConnection bus_;
    QString sessionPath_;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<RemoteDesktopSession> makeMutterSession() { return std::make_unique<MutterSession>(); }

}  // namespace quorvane::remote_desktop

#include "mutter_session.moc"
