// SPDX-License-Identifier: GPL-3.0-or-later
// The remote desktop portal: the sanctioned way to type into every program
// of a GNOME or KDE session. Each step is a request whose answer comes as a
// Response signal on a path we name ourselves, so we listen before asking.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QVariantMap>

#include <functional>

#include "platform/remote_desktop/portal_answers.h"
#include "platform/remote_desktop/remote_desktop_session.h"
#include "platform/remote_desktop/restore_token.h"

namespace quorvane::remote_desktop {
namespace {

// Opens a keyboard session through the portal as a chain of requests: CreateSession,
// SelectDevices, Start. request subscribes to the answer's path, records what is awaited and sends
// the call; onResponse then runs the stored continuation, which issues the next request. awaited_
// holds the one outstanding step, so a new request may start only after the previous answer has
// been taken out. Once onStarted has emitted started, key events pass through notify. Failures in
// any step, a closed session and a vanished portal meet in end, which emits closed once.
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
constexpr std::uint32_t kPressed = 1;
constexpr std::uint32_t kReleased = 0;

class PortalSession final : public RemoteDesktopSession {
    Q_OBJECT
public:
    explicit PortalSession(unsigned version) : bus_(QDBusConnection::sessionBus()), version_(version) {}
    ~PortalSession() override {
        // Close needs the handle from CreateSession, and a session that has ended is not closed
        // again.
        if (!sessionHandle_.isEmpty() && !ended_)
            bus_.send(QDBusMessage::createMethodCall(
                kService, sessionHandle_, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")));
    }

    bool asksPermission() const override { return true; }

    void open() override {
        if (!bus_.isConnected()) return end(QStringLiteral("there is no session bus for the remote desktop portal"));
        // Request paths carry our unique name, without its colon and with dots as underscores.
        sender_ = bus_.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        // Owned by the session, as long as it lasts.
        auto* watcher = new QDBusServiceWatcher(kService, bus_, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                [this] { end(QString::fromStdString(problemOfClosing(started_))); });
        QVariantMap options{{QStringLiteral("session_handle_token"), QStringLiteral("quorvane")}};
        // CreateSession takes nothing but the options, which request appends as the last argument.
        request(PortalStep::CreateSession, QStringLiteral("CreateSession"), {}, options,
                [this](const QVariantMap& results) { onSessionCreated(results); });
    }

    void notifyKeycode(std::uint32_t keycode, bool pressed) override {
        // The portal takes codes as signed 32-bit numbers, hence the cast here and for keysyms.
        notify(QStringLiteral("NotifyKeyboardKeycode"), static_cast<qint32>(keycode), pressed);
    }
    void notifyKeysym(std::uint32_t keysym, bool pressed) override {
        notify(QStringLiteral("NotifyKeyboardKeysym"), static_cast<qint32>(keysym), pressed);
    }

private slots:
    void onResponse(uint response, const QVariantMap& results) {
        // A Response with no request outstanding is ignored.
        if (!awaited_) return;
        // Taken out and cleared before the continuation runs, because that may call request, which
        // fills awaited_ again. Clearing it afterwards would wipe the new step, and its answer
        // would be ignored.
        const Awaited awaited = std::move(*awaited_);
        awaited_.reset();
        // The path belongs to this one request, so its subscription is of no more use.
        bus_.disconnect(kService, awaited.path, QStringLiteral("org.freedesktop.portal.Request"),
                        QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
        if (const std::string problem = problemOfResponse(awaited.step, response); !problem.empty())
            return end(QString::fromStdString(problem));
        awaited.then(results);
    }

    void onSessionClosed() { end(QString::fromStdString(problemOfClosing(started_))); }

private:
    struct Awaited {
        PortalStep step;
        // Kept so that onResponse can drop exactly the subscription that request made.
        QString path;
        std::function<void(const QVariantMap&)> then;
    };

    void onSessionCreated(const QVariantMap& results) {
        // A string in the results, though it names an object.
        sessionHandle_ = results.value(QStringLiteral("session_handle")).toString();
        // A granted answer without a handle is treated like response 2 and reads "the remote
        // desktop portal did not open a session".
        if (sessionHandle_.isEmpty())
            return end(QString::fromStdString(problemOfResponse(PortalStep::CreateSession, 2)));
        // Connected before the next step, so that a session closed while the user is still being
        // asked is reported as well.
        bus_.connect(kService, sessionHandle_, QStringLiteral("org.freedesktop.portal.Session"),
                     QStringLiteral("Closed"), this, SLOT(onSessionClosed()));
        const DeviceSelection selection = deviceSelectionFor(version_, readRestoreToken());
        // The explicit uint makes the variant an unsigned D-Bus number; the portal expects that
        // type for this option and for persist_mode.
        QVariantMap options{{QStringLiteral("types"), QVariant::fromValue<uint>(selection.types)}};
        // Options that do not apply are left out of the map rather than sent empty.
        if (selection.persistMode)
            options[QStringLiteral("persist_mode")] = QVariant::fromValue<uint>(*selection.persistMode);
        if (!selection.restoreToken.empty())
            options[QStringLiteral("restore_token")] = QString::fromStdString(selection.restoreToken);
        // The continuations nest: Start is requested from the answer to SelectDevices, and both
        // pass the session handle as their first argument.
        request(PortalStep::SelectDevices, QStringLiteral("SelectDevices"),
                {QVariant::fromValue(QDBusObjectPath(sessionHandle_))}, options, [this](const QVariantMap&) {
                    // No parent window: ours is never the active one.
                    request(PortalStep::Start, QStringLiteral("Start"),
                            {QVariant::fromValue(QDBusObjectPath(sessionHandle_)), QString()}, {},
                            [this](const QVariantMap& granted) { onStarted(granted); });
                });
    }

    void onStarted(const QVariantMap& results) {
        // Left empty when the portal names no devices. Reading the missing entry as a number would
        // give 0, which problemOfDevices takes for a refused keyboard.
        std::optional<std::uint32_t> devices;
        if (results.contains(QStringLiteral("devices"))) devices = results.value(QStringLiteral("devices")).toUInt();
        if (const std::string problem = problemOfDevices(devices); !problem.empty())
            return end(QString::fromStdString(problem));
        // The next start asks nobody where the portal remembers the permission.
        const QString token = results.value(QStringLiteral("restore_token")).toString();
        // An answer without a token leaves the stored one in place.
        if (!token.isEmpty()) writeRestoreToken(token.toStdString());
        // Set before the signal, so that a handler that types at once is not turned away by
        // notify.
        started_ = true;
        emit started();
    }

    // One request at a time: each step waits for the previous one's answer.
    void request(PortalStep step, const QString& method, QVariantList arguments, QVariantMap options,
                 std::function<void(const QVariantMap&)> then) {
        // The counter gives every request of this session its own path: for the unique name
        // ":1.42" the first one ends in "request/1_42/quorvane1". The token sent in the options
        // has to match the path listened on, or the answer would not arrive here.
        const QString token = QStringLiteral("quorvane%1").arg(++requests_);
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender_, token);
        bus_.connect(kService, path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap)));
        // Stored before the call is sent, since onResponse drops an answer when nothing is
        // awaited.
        awaited_ = Awaited{step, path, std::move(then)};
        options[QStringLiteral("handle_token")] = token;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        arguments << options;
        call.setArguments(arguments);
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        // The reply to the call itself merely says that the request was taken; the user's answer
        // comes later through onResponse. So success needs nothing here, while an error means that
        // no Response is to be expected and ends the session with the bus's own message added.
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, step](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            if (done->isError())
                end(QString::fromStdString(problemOfResponse(step, 2)) + QStringLiteral(": ") +
                    done->error().message());
        });
    }

    void notify(const QString& method, qint32 code, bool pressed) {
        // Keys that come before the permission is granted or after the session has ended are
        // dropped, not queued.
        if (!started_ || ended_) return;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        // Session handle, empty options, signed code, unsigned state: order and types together
        // form the call's signature.
        call << QVariant::fromValue(QDBusObjectPath(sessionHandle_)) << QVariantMap() << code
             << (pressed ? kPressed : kReleased);
        bus_.send(call);
    }

    void end(const QString& problem) {
        // One cause can arrive by several ways, such as a failed call and the service leaving the
        // bus; the first one is reported and the rest are ignored.
        if (ended_) return;
        ended_ = true;
        emit closed(problem);
    }

    QDBusConnection bus_;
    unsigned version_;
    QString sender_;
    QString sessionHandle_;
    std::optional<Awaited> awaited_;
    int requests_ = 0;
    // Stays true after the end. It also picks the message in problemOfClosing: a running session
    // that was closed, or one that did not get that far.
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<RemoteDesktopSession> makePortalSession(unsigned portalVersion) {
    return std::make_unique<PortalSession>(portalVersion);
}

}  // namespace quorvane::remote_desktop

#include "portal_session.moc"
