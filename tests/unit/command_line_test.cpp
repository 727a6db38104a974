// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using Action = CommandLine::Action;

// Checks what parseCommandLine makes of the arguments: the action to take, the text to print, and
// the sender and display asked for. The tests call the parser directly and look only at the result
// it returns, so no application has to be started.
TEST(CommandLine, ActionsAndExitsByArguments) {
    const struct {
        QStringList arguments;
        Action action;
    } cases[] = {
        {{}, Action::Run},
        {{"--help"}, Action::ShowHelp},
        {{"-h"}, Action::ShowHelp},
        {{"--version"}, Action::ShowVersion},
        {{"-v"}, Action::ShowVersion},
        {{"--help", "--version"}, Action::ShowHelp},
        // Qt's own options, as a session manager restarts programs with them.
        {{"-session", "1234abc"}, Action::Run},
        {{"-display", ":3"}, Action::Run},
        {{"-reverse"}, Action::Run},
        {{"--frobnicate"}, Action::Refuse},
        {{"-x"}, Action::Refuse},
        {{"-hv"}, Action::Refuse},
        {{"somefile.txt"}, Action::Refuse},
        {{"-display"}, Action::Refuse},
        {{"--sender", "wayland"}, Action::Run},
        {{"--sender=X11"}, Action::Run},
        {{"--sender", "uinput"}, Action::Refuse},
        {{"--sender"}, Action::Refuse},
        {{"--version", "--sender", "x11"}, Action::ShowVersion},
    };
    // Help wins when version is asked for as well, and "-hv" is refused, not split into two short
    // options. An option that needs a value is refused without one. Sender names match in any
    // letter case, as "X11" shows.
    for (const auto& [arguments, action] : cases) {
        // The parser expects the program's name first, as in argv, so it is put before the
        // arguments of each case.
        const CommandLine parsed = parseCommandLine(QStringList{"quorvane"} + arguments);
        EXPECT_EQ(parsed.action, action) << arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, VersionIsTheProductName) {
    // The whole text is compared, so a new version number or a lost line end fails here.
    EXPECT_EQ(parseCommandLine({"quorvane", "--version"}).text, "Quorvane 2.1\n");
}

TEST(CommandLine, HelpListsTheOptionsButNotQtsOwn) {
    const QString help = parseCommandLine({"quorvane", "--help"}).text;
    EXPECT_TRUE(help.startsWith("Usage: quorvane [options]")) << help.toStdString();
    EXPECT_TRUE(help.contains("--version")) << help.toStdString();
    // The word must not occur anywhere in the help, so an option description that used it would
    // fail too.
    EXPECT_FALSE(help.contains("session")) << help.toStdString();
}

TEST(CommandLine, RefusalNamesTheOptionAndShowsTheUsage) {
    const QString text = parseCommandLine({"quorvane", "--frobnicate"}).text;
    EXPECT_TRUE(text.contains("frobnicate")) << text.toStdString();
    EXPECT_TRUE(text.contains("Usage: quorvane [options]")) << text.toStdString();
    // The text ends its own line, so whoever prints it need not add one.
    EXPECT_TRUE(text.endsWith('\n'));
}

TEST(CommandLine, SenderIsReadAndAnUnknownOneNamed) {
    EXPECT_EQ(parseCommandLine({"quorvane", "--sender", "wayland"}).sender, SenderRequest::Wayland);
    EXPECT_EQ(parseCommandLine({"quorvane", "--sender=auto"}).sender, SenderRequest::Automatic);
    // No option gives nullopt, which is kept apart from an explicit "auto".
    EXPECT_EQ(parseCommandLine({"quorvane"}).sender, std::nullopt);
    const QString refusal = parseCommandLine({"quorvane", "--sender", "uinput"}).text;
    // The accepted names are spelled out in order, so adding a sender means changing this text as
    // well.
    EXPECT_TRUE(refusal.startsWith("Unknown sender 'uinput': use auto, x11, wayland, portal, gnome or kde.\n"))
        << refusal.toStdString();
}

TEST(CommandLine, DisplayOptionIsKeptForTheDisplayCheck) {
    // Accepting Qt's option is not enough: its value must also come back to the caller.
    EXPECT_EQ(parseCommandLine({"quorvane", "-display", ":7"}).display, QString(":7"));
    EXPECT_EQ(parseCommandLine({"quorvane"}).display, std::nullopt);
}

}  // namespace
}  // namespace quorvane
