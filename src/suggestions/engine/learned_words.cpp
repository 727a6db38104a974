// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/engine/learned_words.h"

#include "platform/qt_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "settings/settings_store.h"

namespace quorvane {
namespace {

// Locates, prepares and deletes the database of learned words. Preparation works from the folder
// down to the file, so the folder is already closed to others when the file is created in it. Each
// step that fails ends the preparation with a reason.
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Files SQLite may leave beside the database.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

}  // namespace

QString learnedWordsPath() {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(dataHome).filePath(toQString(kApplicationName) + QStringLiteral("/learned-words.db"));
}

bool prepareLearnedWordsFile(const QString& path, QString* reason) {
    const QString folder = QFileInfo(path).absolutePath();
    // The reason is optional: with a null pointer the caller still gets false.
    const auto fail = [&](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) return fail(QStringLiteral("Cannot create the folder %1.").arg(folder));
    if (!QFile::setPermissions(folder, kOwnerOnlyFolder)) {
        return fail(QStringLiteral("Cannot make the folder %1 private.").arg(folder));
    }
    if (!QFileInfo::exists(path)) {
        // Created with no access for others from the start, not narrowed afterwards.
        QFile file(path);
        // NewOnly makes the open fail if the file has appeared since the check, so words already
        // stored are not truncated.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile)) {
            return fail(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()));
        }
    }
    // This also covers a file that was there before, and turns down a path that names a folder.
    if (!QFileInfo(path).isFile() || !QFile::setPermissions(path, kOwnerOnlyFile)) {
        return fail(QStringLiteral("Cannot make %1 private.").arg(path));
    }
    return true;
}

bool forgetLearnedWords(const QString& path) {
    bool gone = !QFileInfo::exists(path) || QFile::remove(path);
    for (const char* suffix : kCompanionSuffixes) {
        const QString companion = path + QLatin1String(suffix);
        // The removal stands before "&& gone" so that it is still tried after an earlier failure;
        // the other way round, one file that cannot be deleted would leave the later companions in
        // place.
        if (QFileInfo::exists(companion)) gone = QFile::remove(companion) && gone;
    }
    return gone;
}

}  // namespace quorvane
