// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/help_page.h"

#include "common/product_info.h"

namespace quorvane {
namespace {

// Lists the places where the help page may lie, best first, and returns the first that isFile
// accepts, or the web address when it accepts none. Files are looked up only through isFile, so
// the choice itself never touches the disk. Empty folders are left out, as joined would turn one
// into a path from the root.
constexpr std::string_view kPageName = "index.html";

std::string joined(std::string_view folder, std::string_view rest) {
    std::string path(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path != "/") path += '/';
    return path + std::string(rest);
}

}  // namespace

HelpPage chooseHelpPage(std::string_view executableFolder, const std::vector<std::string>& dataFolders,
                        const std::function<bool(const std::string&)>& isFile) {
    std::vector<std::string> candidates;
    if (!executableFolder.empty()) {
        candidates.push_back(joined(executableFolder, std::string("help/").append(kPageName)));
        candidates.push_back(joined(executableFolder, std::string("../share/doc/quorvane/").append(kPageName)));
    }
    for (const std::string& folder : dataFolders)
        if (!folder.empty()) candidates.push_back(joined(folder, std::string("doc/quorvane/").append(kPageName)));
    for (const std::string& candidate : candidates)
        if (isFile(candidate)) return {HelpPage::Kind::LocalFile, candidate};
    return {HelpPage::Kind::WebAddress, std::string(product::kHelpAddress)};
}

}  // namespace quorvane
