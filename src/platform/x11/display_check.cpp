// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_check.h"

#include <xcb/xcb.h>

#include <memory>

namespace quorvane {

QString displayToTry(const std::optional<QString>& displayOption) {
    if (displayOption) return *displayOption;
    return qEnvironmentVariable("DISPLAY");
}

QString displayProblem(const QString& display) {
    static const QString kNeeds =
        QStringLiteral("Quorvane needs an X11 session; under Wayland it runs through XWayland.");
    if (display.isEmpty()) return QStringLiteral("quorvane: DISPLAY is not set. ") + kNeeds;
    // xcb rather than Xlib: Xlib prints the server's refusal ("Authorization
    // required...") on standard error itself, and the user should read one line.
    const QByteArray name = display.toLocal8Bit();
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(name.constData(), nullptr), &xcb_disconnect);
    const int error = xcb_connection_has_error(connection.get());
    if (error == 0) return {};
    const char* why = error == XCB_CONN_CLOSED_PARSE_ERR        ? "is not a display name"
                      : error == XCB_CONN_CLOSED_INVALID_SCREEN ? "has no such screen"
                                                                : "cannot be opened";
    return QStringLiteral("quorvane: the X display \"%1\" %2. ").arg(display, QString::fromLatin1(why)) + kNeeds;
}

}  // namespace quorvane
