// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/help_page.h"

#include <gtest/gtest.h>

#include <set>

#include "common/product_info.h"

namespace quorvane {
namespace {

// Checks which help page is chosen for a given program folder, list of data folders and set of
// existing files. Places relative to the program are tried before the data folders, and the web
// address is the answer only when no index.html is found. No real disk is read: the question
// whether a file exists is answered from each case's own set.
TEST(HelpPage, TheProgramsOwnPageBeforeTheWebAddress) {
    // The order counts: in the cases where two of these folders hold the page, the earlier one is
    // expected.
    const std::vector<std::string> dataFolders{"/home/u/.local/share", "/usr/local/share", "/usr/share"};
    const std::string web(product::kHelpAddress);
    using Kind = HelpPage::Kind;
    // Paths are expected exactly as they are joined, with ".." left in place. A program folder
    // ending in a slash, or the root folder itself, must not produce a double slash. A folder with
    // the right name is not enough; the page itself has to be in the set.
    const struct {
        const char* what;
        std::string executableFolder;
        std::set<std::string> files;
        HelpPage expected;
    } cases[] = {
        {"run from the build folder",
         "/src/q/build/src",
         {"/src/q/build/src/help/index.html", "/usr/share/doc/quorvane/index.html"},
         {Kind::LocalFile, "/src/q/build/src/help/index.html"}},
        {"installed under /usr",
         "/usr/bin",
         {"/usr/bin/../share/doc/quorvane/index.html", "/usr/share/doc/quorvane/index.html"},
         {Kind::LocalFile, "/usr/bin/../share/doc/quorvane/index.html"}},
        {"unpacked package anywhere",
         "/tmp/x/usr/bin/",
         {"/tmp/x/usr/bin/../share/doc/quorvane/index.html"},
         {Kind::LocalFile, "/tmp/x/usr/bin/../share/doc/quorvane/index.html"}},
        {"copied elsewhere, page in a data folder",
         "/opt/tools",
         {"/usr/local/share/doc/quorvane/index.html", "/usr/share/doc/quorvane/index.html"},
         {Kind::LocalFile, "/usr/local/share/doc/quorvane/index.html"}},
        {"the user's data folder first",
         "/opt/tools",
         {"/home/u/.local/share/doc/quorvane/index.html", "/usr/share/doc/quorvane/index.html"},
         {Kind::LocalFile, "/home/u/.local/share/doc/quorvane/index.html"}},
        {"no page anywhere", "/usr/bin", {}, {Kind::WebAddress, web}},
        {"only a folder name that looks right", "/usr/bin", {"/usr/share/doc/quorvane"}, {Kind::WebAddress, web}},
        {"unknown executable folder",
         "",
         {"/usr/share/doc/quorvane/index.html"},
         {Kind::LocalFile, "/usr/share/doc/quorvane/index.html"}},
        {"program in the root folder", "/", {"/help/index.html"}, {Kind::LocalFile, "/help/index.html"}},
    };
    for (const auto& [what, executableFolder, files, expected] : cases) {
        // The match is on the exact string, so a path that means the same file but is spelled
        // differently counts as missing.
        const auto isFile = [&files](const std::string& path) { return files.count(path) > 0; };
        const HelpPage page = chooseHelpPage(executableFolder, dataFolders, isFile);
        EXPECT_EQ(page.kind, expected.kind) << what;
        EXPECT_EQ(page.where, expected.where) << what;
    }
}

}  // namespace
}  // namespace quorvane
