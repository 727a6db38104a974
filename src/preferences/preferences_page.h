// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One page of the Preferences window: the controls of its rows, top to
// bottom, each with its explanation beneath it.
#include <QWidget>

#include "preferences/preference_rows.h"

namespace quorvane {

class PreferencesPage : public QWidget {
    Q_OBJECT
public:
    // Takes the rows of `page` from `rows`.
    PreferencesPage(PreferencePage page, const PreferenceRows& rows, QWidget* parent);
};

}  // namespace quorvane
