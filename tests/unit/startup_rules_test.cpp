// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/startup_rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// Checks the start-up rules: whether to ask the start-up question, where the autostart and desktop
// entries are looked for, and how a program path is written into an entry. Folder settings and the
// home folder are passed in as arguments, so the tests leave the environment alone. The Exec table
// serves two tests: one compares the bare value, the other builds the whole entry, finds the same
// value in it and has desktop-file-validate judge the file.
TEST(StartupRules, AsksWhileTheStoredAnswerReadsAsZero) {
    const std::pair<std::string_view, bool> cases[] = {
        {"0", true},
        {"00", true},
        {" 0", true},
        {"0 ", true},
        {"0.0", true},
        {"-0", true},
        {"+0", true},
        {".0", true},
        {"0.", true},
        {"1", false},
        {"2", false},
        {"-3", false},
        {"1.5", false},
        {"0.001", false},
        {"99999999999999999999999999", false},
        // Not a number at all: ask again.
        {"", true},
        {"abc", true},
        {"1x", true},
        {" ", true},
        {".", true},
        {"-", true},
        {"1.2.3", true},
        {"1,5", true},
        {"1e3", true},
        {"- 1", true},
    };
    // Only text that reads as a number other than zero stops the question. "0.001" must not be cut
    // to a whole 0, and the long row of nines must not fail for being too big for an integer.
    // Exponents are not part of this form, so "1e3" asks again.
    for (const auto& [stored, asks] : cases) {
        EXPECT_EQ(shouldAskStartUpQuestion(stored), asks) << '"' << stored << '"';
    }
}

TEST(StartupRules, AutostartEntryUsesAnAbsoluteConfigHomeOnly) {
    struct Case {
        std::string_view configHome, home, expected;
    };
    const Case cases[] = {
        {"/home/ann/cfg", "/home/ann", "/home/ann/cfg/autostart/quorvane.desktop"},
        {"/home/ann/cfg/", "/home/ann", "/home/ann/cfg/autostart/quorvane.desktop"},
        {"", "/home/ann", "/home/ann/.config/autostart/quorvane.desktop"},
        {"cfg", "/home/ann", "/home/ann/.config/autostart/quorvane.desktop"},
        {"./cfg", "/home/ann/", "/home/ann/.config/autostart/quorvane.desktop"},
    };
    // A relative config home is treated like an empty one and gives way to .config under the home
    // folder. A slash at the end of either input must not be doubled in the result.
    for (const auto& c : cases) {
        EXPECT_EQ(xdgAutostartEntryPath(c.configHome, c.home), c.expected) << '"' << c.configHome << '"';
    }
}

TEST(StartupRules, DesktopEntryIsLookedForInTheUsersDataFolderFirst) {
    struct Case {
        std::string_view dataHome, dataDirs;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"",
         "",
         {"/home/ann/.local/share/applications/quorvane.desktop", "/usr/local/share/applications/quorvane.desktop",
          "/usr/share/applications/quorvane.desktop"}},
        {"/data",
         "/opt/share:/usr/share/",
         {"/data/applications/quorvane.desktop", "/opt/share/applications/quorvane.desktop",
          "/usr/share/applications/quorvane.desktop"}},
        // Relative and empty entries are ignored, as XDG says.
        {"rel",
         "share::/srv/share:",
         {"/home/ann/.local/share/applications/quorvane.desktop", "/srv/share/applications/quorvane.desktop"}},
        {"", "relative-only", {"/home/ann/.local/share/applications/quorvane.desktop"}},
    };
    // The whole list is compared, so order counts. The system folders stand in only for an empty
    // dataDirs: "relative-only" is set but holds nothing usable, which leaves just the user's own
    // folder.
    for (const auto& c : cases) {
        EXPECT_EQ(desktopEntryCandidates(c.dataHome, c.dataDirs, "/home/ann"), c.expected)
            << '"' << c.dataHome << "\" \"" << c.dataDirs << '"';
    }
}

// An exec of nullopt marks a path that gets no entry at all: a relative one, an empty one or one
// with a line break.
struct ExecCase {
    std::string_view path;
    std::optional<std::string_view> exec;  // as written in the file
};

// Quoted only when needed; inside quotes " ` $ \ get a backslash, every % is
// doubled, and then the string type's escape doubles each backslash.
const ExecCase kExecCases[] = {
    {"/usr/bin/quorvane", "/usr/bin/quorvane"},
    {"/home/ann/my programs/quorvane", R"("/home/ann/my programs/quorvane")"},
    {"/opt/100%/quorvane", "/opt/100%%/quorvane"},
    {"/opt/a$b/quorvane", R"("/opt/a\\$b/quorvane")"},
    {"/opt/say \"hi\"/quorvane", R"("/opt/say \\"hi\\"/quorvane")"},
    {"/opt/back\\slash/q", R"("/opt/back\\\\slash/q")"},
    {"/opt/it's/q", R"("/opt/it's/q")"},
    {"/opt/é ü/quorvane", "\"/opt/é ü/quorvane\""},
    {"relative/quorvane", std::nullopt},
    {"", std::nullopt},
    {"/opt/new\nline/q", std::nullopt},
};

TEST(AutostartEntry, ExecValueQuotesAndEscapesAsDesktopEntriesRequire) {
    for (const ExecCase& c : kExecCases) {
        // One backslash in the path ends up as four: quoting makes it two, then the string escape
        // doubles both. A percent sign alone needs no quotes, so "100%" just becomes "100%%".
        EXPECT_EQ(desktopEntryExecValue(c.path), c.exec) << c.path;
    }
}

TEST(AutostartEntry, WrittenEntriesPassDesktopFileValidate) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quorvane-entry-test";
    std::filesystem::create_directories(folder);
    for (const ExecCase& c : kExecCases) {
        const std::optional<std::string> entry = ownAutostartEntry(c.path);
        ASSERT_EQ(entry.has_value(), c.exec.has_value()) << c.path;
        // The assertion above has matched both optionals, so past this point c.exec holds a value
        // too.
        if (!entry) continue;
        // The line breaks on both sides make this match a whole line, so a longer value or a key
        // merely ending in "Exec" does not pass.
        EXPECT_NE(entry->find("\nExec=" + std::string(*c.exec) + "\n"), std::string::npos) << *entry;
        EXPECT_NE(entry->find("\nName=Quorvane\n"), std::string::npos);
        EXPECT_NE(entry->find("\nIcon=quorvane\n"), std::string::npos);
        const std::filesystem::path file = folder / "quorvane.desktop";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the validator reads it.
        std::ofstream(file, std::ios::trunc) << *entry;
        // The file keeps its .desktop ending because the validator also checks the name, and the
        // quotes hold the path together in the shell.
        const std::string command = "desktop-file-validate '" + file.string() + "' 2>&1";
        // A missing validator also gives a non-zero result, so the tool has to be installed for
        // this test to pass.
        EXPECT_EQ(std::system(command.c_str()), 0) << c.path << "\n" << *entry;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quorvane
