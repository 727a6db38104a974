// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line, read before any connection to a display so that
// --help and --version answer anywhere (a terminal without X, a build machine).
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/sender_route.h"

namespace quorvane {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    // What to print: the help or version text for stdout, or the reason and
    // the usage for stderr when the command line is refused.
    QString text;
    // Qt's own "-display NAME", which Qt honours over $DISPLAY.
    std::optional<QString> display;
    // --sender: the way keys go out, over the stored choice; checked here.
    std::optional<SenderRequest> sender;
};

// arguments holds the program name first, as argv does.
CommandLine parseCommandLine(const QStringList& arguments);

// Exit status for a refused command line (as getopt-based tools use).
inline constexpr int kUsageExitStatus = 2;

}  // namespace quorvane
