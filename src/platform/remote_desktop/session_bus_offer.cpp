// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote_desktop/session_bus_offer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/remote_desktop/portal_answers.h"

namespace quorvane::remote_desktop {
namespace {

// Long enough for the bus to start a portal that is not running yet.
constexpr int kProbeTimeoutMs = 5000;

// Blocks until the portal answers or the timeout passes. An error reply, a timeout included, gives
// an invalid QVariant.
QVariant portalProperty(QDBusConnection& bus, const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.portal.RemoteDesktop") << name;
    const QDBusMessage reply = bus.call(get, QDBus::Block, kProbeTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    // Get returns its value wrapped in a D-Bus variant, so it is unpacked twice.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

}  // namespace

void probePortal(SessionOffer& offer) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    const QVariant version = portalProperty(bus, QStringLiteral("version"));
    // Leaves the offer untouched, and spares a second wait of up to 5 seconds when the first went
    // unanswered.
    if (!version.isValid()) return;
    offer.portalVersion = version.toUInt();
    // The property is a set of bits, so other devices beside the keyboard do not matter. A failed
    // reading converts to 0 and counts as no keyboard.
    offer.portalKeyboard =
        (portalProperty(bus, QStringLiteral("AvailableDeviceTypes")).toUInt() & kKeyboardDevice) != 0;
}

void probeMutter(SessionOffer& offer) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) return;
    // Only asks the bus whether the name has an owner now; this does not start the service.
    offer.mutterRemoteDesktop = bus.interface()->isServiceRegistered(QStringLiteral("org.gnome.Mutter.RemoteDesktop"));
}

}  // namespace quorvane::remote_desktop
