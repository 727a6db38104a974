// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Preferences window: the program's own options grouped on pages, each
// control applying and storing its option at once. It opens beside the
// keyboard, not on it, so that the keyboard's own keys (Tab, Space, arrows,
// Escape) can work it, and scanning can reach them: Escape closes it.
#include <QDialog>

#include "preferences/preference_rows.h"

class QTabWidget;
class QWidget;

namespace quorvane {

class PreferencesWindow : public QDialog {
    Q_OBJECT
public:
    PreferencesWindow(const PreferenceRows& rows, QWidget* keyboard);

    QTabWidget* pages() const { return pages_; }
    // Shows the window (beside the keyboard when it opens) and gives it the focus.
    void showBesideKeyboard();

private:
    void placeBesideKeyboard();

    QWidget* keyboard_;
    QTabWidget* pages_;
};

}  // namespace quorvane
