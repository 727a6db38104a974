// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/run_at_logon.h"

#include "platform/desktop.h"
#include "settings/settings_store.h"
#include "startup/startup_rules.h"

namespace quorvane {

// Both functions gather the stored answer, the environment and the files, and leave the decisions
// to the pure rules in startup_rules; a null settings store reads as the answer "0", so the
// question is due.
bool runAtLogOnQuestionDue(const SettingsStore* settings) {
    const std::string answer =
        settings ? settings->read(kApplicationName, kStartUpSection, kStartUpKey, "0") : std::string("0");
    return shouldAskStartUpQuestion(answer);
}

bool installAutostartEntry(Desktop& desktop) {
    auto variable = [&desktop](const char* name) {
        return desktop.environment(QString::fromLatin1(name)).value_or(QString()).toStdString();
    };
    const std::string home = variable("HOME");
    const std::string target = xdgAutostartEntryPath(variable("XDG_CONFIG_HOME"), home);
    // The first candidate that exists settles the matter: when copying it fails the result is
    // false, and neither a later candidate nor the written entry below is tried.
    for (const std::string& candidate :
         desktopEntryCandidates(variable("XDG_DATA_HOME"), variable("XDG_DATA_DIRS"), home)) {
        const QString from = QString::fromStdString(candidate);
        if (desktop.fileExists(from)) return desktop.copyFile(from, QString::fromStdString(target));
    }
    // Not installed (run from its build folder, say): an entry for this very program.
    const std::optional<std::string> entry = ownAutostartEntry(desktop.executablePath().toStdString());
    return entry && desktop.writeFile(QString::fromStdString(target), QByteArray::fromStdString(*entry));
}

}  // namespace quorvane
