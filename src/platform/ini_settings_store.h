// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings store on disk: one UTF-8 INI file per user.
//
// Layout of the file:
//   [quorvane/keys]
//   key1=375;375;1560;960;True;...
// A section header names the application and the section, joined by "/".
// Names are stored case-folded, so "Key1" and "key1" address the same value;
// any byte of a name other than a-z 0-9 - _ . ~ is written as %XX.
// A value is kept byte for byte: only a backslash ("\\"), control characters
// and a space at either end ("\xHH") are escaped, so ";", "@", quotes and
// non-ASCII text appear as typed. Blank lines and lines starting with ";" or
// "#" are ignored.
//
// Every write replaces the whole file atomically (written beside it, flushed
// to disk, renamed over it). A file that cannot be read or parsed is never
// overwritten: the next write first renames it to "<name>.damaged-<time>".
#include <QString>

#include "settings/settings_store.h"

namespace quorvane {

class IniSettingsStore : public SettingsStore {
public:
    explicit IniSettingsStore(QString filePath);

    std::string read(std::string_view application, std::string_view section, std::string_view key,
                     std::string_view defaultValue) const override;
    // A write that cannot be done (read-only file or folder, a directory in
    // the file's place) is dropped silently and leaves the file as it was.
    void write(std::string_view application, std::string_view section, std::string_view key,
               std::string_view value) override;

    const QString& filePath() const { return filePath_; }

private:
    QString filePath_;
};

// $XDG_CONFIG_HOME/Quorvane/Quorvane.ini
QString defaultSettingsPath();

}  // namespace quorvane
