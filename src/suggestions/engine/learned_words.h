// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where presage's user model keeps the words it learned, and how it is kept
// private: a file of the user's own, readable by the user alone.
#include <QString>

namespace quorvane {

// $XDG_DATA_HOME/Quorvane/learned-words.db, or ~/.local/share/Quorvane/... when unset.
QString learnedWordsPath();

// Creates the folder (mode 0700) and the file (mode 0600) when missing, and
// takes away any access others have to existing ones. False, with the reason,
// when that cannot be done; learning must then stay off.
bool prepareLearnedWordsFile(const QString& path, QString* reason);

// Deletes the learned words (and the database's journal). True when none are left.
bool forgetLearnedWords(const QString& path);

}  // namespace quorvane
