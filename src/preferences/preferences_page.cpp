// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/preferences_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "preferences/preference_controls.h"
#include "preferences/switch_key_capture.h"

namespace quorvane {
namespace {

// Builds one page from the shared rows: the constructor walks them in table order, skips those for
// other pages or without a menu or item, and has makeControl pick the control for each remaining
// kind. The page is the parent of each control and explanation label, so they are deleted with it.
// The rows are read only here, so a later change to the table does not reach a page already built.
QWidget* makeControl(const PreferenceRow& row, QWidget* parent) {
    switch (row.kind) {
    case PreferenceKind::Toggle: return makeToggleControl(row.item, parent);
    case PreferenceKind::Choice: return makeChoiceControl(row.menu, parent);
    case PreferenceKind::Command: return makeCommandControl(row.item, parent);
    case PreferenceKind::SwitchKey: return new SwitchKeyCapture(row.switchKey, parent);
    }
    // A new kind needs its own case above: the constructor uses the result without a null check.
    return nullptr;
}

}  // namespace

PreferencesPage::PreferencesPage(PreferencePage page, const PreferenceRows& rows, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    for (const PreferenceRow& row : rows) {
        if (row.page != page) continue;
        // A row whose item its feature never made (no menu) has nothing to show.
        if ((row.kind == PreferenceKind::Choice && !row.menu) ||
            ((row.kind == PreferenceKind::Toggle || row.kind == PreferenceKind::Command) && !row.item))
            continue;
        QWidget* control = makeControl(row, this);
        control->setAccessibleDescription(row.explanation);
        layout->addWidget(control);
        auto* explanation = new QLabel(row.explanation, this);
        explanation->setWordWrap(true);
        explanation->setIndent(fontMetrics().averageCharWidth() * 3);
        layout->addWidget(explanation);
        layout->addSpacing(fontMetrics().height() / 2);
    }
    layout->addStretch();
}

}  // namespace quorvane
