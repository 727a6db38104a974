// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop around the program: its default handler for addresses, the
// environment, and copying a file.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace quorvane {

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void openUrl(const QString& address) = 0;
    // A missing variable reads as nullopt.
    virtual std::optional<QString> environment(const QString& name) const = 0;
    // Replaces an existing file at `to`, creating its folder; false when nothing was copied.
    virtual bool copyFile(const QString& from, const QString& to) = 0;
    virtual bool fileExists(const QString& path) const = 0;
    // Writes `contents` whole or not at all, creating the folder; false when nothing was written.
    virtual bool writeFile(const QString& path, const QByteArray& contents) = 0;
    // The absolute path of the running program.
    virtual QString executablePath() const = 0;
};

std::unique_ptr<Desktop> makeDesktop();

}  // namespace quorvane
