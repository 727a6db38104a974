// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote_desktop/restore_token.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>

namespace quorvane::remote_desktop {
namespace {

QString tokenPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty()) state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quorvane/remote-desktop-token");
}

}  // namespace

std::string readRestoreToken() {
    QFile file(tokenPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    // A token is a short printable string; anything else is not ours.
    const QByteArray token = file.read(512).trimmed();
    for (const char c : token)
        if (c < 0x21 || c > 0x7e) return {};
    return token.toStdString();
}

void writeRestoreToken(const std::string& token) {
    const QString path = tokenPath();
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    // Before the token is written: the file is never readable by others.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QByteArray::fromStdString(token) + '\n');
    file.commit();
}

}  // namespace quorvane::remote_desktop
