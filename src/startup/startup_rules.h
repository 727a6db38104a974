// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the program asks about starting with the desktop, and where the
// start-up entry lives on each kind of system. Pure: the caller reads the
// environment and the stored value.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// Asks while the stored answer reads as the number 0. A value that is not a
// number at all asks again: the program only ever stores numbers, so such a
// value means the store was damaged or edited by hand.
bool shouldAskStartUpQuestion(std::string_view storedValue);

// The user's autostart entry: $XDG_CONFIG_HOME/autostart/quorvane.desktop,
// with home/.config standing in for an empty or relative XDG_CONFIG_HOME.
std::string xdgAutostartEntryPath(std::string_view xdgConfigHome, std::string_view home);

// Where the installed menu entry may be, most personal first: the user's data
// folder, then every absolute folder of XDG_DATA_DIRS.
std::vector<std::string> desktopEntryCandidates(std::string_view xdgDataHome, std::string_view xdgDataDirs,
                                                std::string_view home);

// The Exec value that runs the program at `path`: quoted as freedesktop.org
// desktop entries require when the path holds reserved characters, with its
// percent signs doubled and the string escapes applied. nullopt for a path no
// entry can hold (relative, or with control characters).
std::optional<std::string> desktopEntryExecValue(std::string_view path);

// An autostart entry that runs the program at `executablePath` itself, for a
// program that has no installed menu entry to copy. nullopt as above.
std::optional<std::string> ownAutostartEntry(std::string_view executablePath);

}  // namespace quorvane
