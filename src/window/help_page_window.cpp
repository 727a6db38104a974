// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/help_page_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

#include "platform/desktop.h"
#include "window/help_page.h"

namespace quorvane {

// Gathers the executable's folder and the system's data folders, lets chooseHelpPage pick among
// them while the desktop answers which files exist, and turns the pick into an address. A web
// address is returned as it is; a local path is cleaned and encoded as a file URL.
QString helpPageAddress(const Desktop& desktop) {
    std::vector<std::string> dataFolders;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dataFolders.push_back(folder.toStdString());
    // applicationDirPath needs the application object, so this must run after that is created.
    const HelpPage page = chooseHelpPage(
        QCoreApplication::applicationDirPath().toStdString(), dataFolders,
        [&desktop](const std::string& path) { return desktop.fileExists(QString::fromStdString(path)); });
    const QString where = QString::fromStdString(page.where);
    if (page.kind == HelpPage::Kind::WebAddress) return where;
    // The prefix-relative place reads "bin/../share"; the user may see the address.
    return QUrl::fromLocalFile(QDir::cleanPath(where)).toString(QUrl::FullyEncoded);
}

}  // namespace quorvane
