// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which help page Help opens: the program's own page when one is installed
// with it, the web address only when none is.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct HelpPage {
    enum class Kind { LocalFile, WebAddress };
    Kind kind = Kind::WebAddress;
    std::string where;  // a file path or an address
    bool operator==(const HelpPage&) const = default;
};

// The places looked at, in order: "help/" beside the executable (a build
// folder), "share/doc/quorvane/" of the prefix the executable is installed
// under (/usr, /usr/local, an unpacked package), then "doc/quorvane/" in each
// data folder (the XDG data folders). isFile tells whether a path is a file.
HelpPage chooseHelpPage(std::string_view executableFolder, const std::vector<std::string>& dataFolders,
                        const std::function<bool(const std::string&)>& isFile);

}  // namespace quorvane
