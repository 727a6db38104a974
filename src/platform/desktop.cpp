// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace quorvane {
namespace {

// Serves desktop requests through Qt, keeping no state between calls. Copying and writing both
// create the target's folder, then fill a temporary file, so incomplete contents never appear
// under the final name.
class QtDesktop final : public Desktop {
public:
    void openUrl(const QString& address) override { QDesktopServices::openUrl(QUrl(address)); }

    std::optional<QString> environment(const QString& name) const override {
        const QByteArray key = name.toLocal8Bit();
        // Separates a missing variable from one set to nothing, which returns an empty string.
        if (!qEnvironmentVariableIsSet(key.constData())) return std::nullopt;
        return qEnvironmentVariable(key.constData());
    }

    bool copyFile(const QString& from, const QString& to) override {
        const QFileInfo target(to);
        if (!QDir().mkpath(target.absolutePath())) return false;
        // Copy beside the target first so that a failed copy never leaves half a file there.
        const QString partial = to + QStringLiteral(".partial");
        // QFile::copy refuses to overwrite, so a leftover partial file would make this copy fail.
        QFile::remove(partial);
        if (!QFile::copy(from, partial)) return false;
        // QFile::rename does not overwrite either, so the old target has to go first.
        QFile::remove(to);
        if (!QFile::rename(partial, to)) {
            QFile::remove(partial);
            return false;
        }
        return true;
    }

    // False for a directory; symlinks are followed.
    bool fileExists(const QString& path) const override { return QFileInfo(path).isFile(); }

    bool writeFile(const QString& path, const QByteArray& contents) override {
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return false;
        if (file.write(contents) != contents.size()) {
            file.cancelWriting();
            return false;
        }
        // The rename over `path` happens here; false also covers an earlier write error.
        return file.commit();
    }

    QString executablePath() const override { return QCoreApplication::applicationFilePath(); }
};

}  // namespace

std::unique_ptr<Desktop> makeDesktop() { return std::make_unique<QtDesktop>(); }

}  // namespace quorvane
