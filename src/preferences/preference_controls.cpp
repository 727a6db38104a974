// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/preference_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace quorvane {
namespace {

// Short choices (at most six to a menu) share one row, which keeps the page
// low; long ones go three to a row, which keeps the window narrow.
constexpr int kShortChoicesPerRow = 6;
constexpr int kLongChoicesPerRow = 3;
constexpr qsizetype kLongCaption = 16;

void mirrorState(QAction* item, QAbstractButton* control) {
    const auto sync = [item, control] {
        if (item->isCheckable()) control->setChecked(item->isChecked());
        control->setEnabled(item->isEnabled());
        control->setToolTip(item->toolTip() != plainCaption(item->text()) ? item->toolTip() : QString());
    };
    QObject::connect(item, &QAction::changed, control, sync);
    sync();
}

}  // namespace

QString plainCaption(const QString& menuText) {
    QString caption;
    for (qsizetype i = 0; i < menuText.size(); ++i) {
        // "&&" is a literal ampersand; a single one marks the mnemonic.
        if (menuText[i] == u'&' && i + 1 < menuText.size()) ++i;
        caption += menuText[i];
    }
    return caption;
}

QWidget* makeToggleControl(QAction* item, QWidget* parent) {
    auto* box = new QCheckBox(plainCaption(item->text()), parent);
    QObject::connect(box, &QCheckBox::clicked, item, [item, box](bool checked) {
        if (checked != item->isChecked()) item->trigger();
        // The handler may refuse (no engine, say): the box shows what holds.
        box->setChecked(item->isChecked());
    });
    mirrorState(item, box);
    return box;
}

QWidget* makeChoiceControl(QMenu* menu, QWidget* parent) {
    auto* group = new QGroupBox(plainCaption(menu->title()), parent);
    auto* grid = new QGridLayout(group);
    int perRow = kShortChoicesPerRow;
    for (const QAction* item : menu->actions())
        if (plainCaption(item->text()).size() > kLongCaption) perRow = kLongChoicesPerRow;
    int index = 0;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) continue;
        // The menu's mnemonic stays: the page titles leave those letters free.
        auto* choice = new QRadioButton(item->text(), group);
        // The items decide which one is ticked (a stored value no choice
        // offers ticks none), so Qt's own exclusivity stays out of it.
        choice->setAutoExclusive(false);
        QObject::connect(choice, &QRadioButton::clicked, item, [item, choice] {
            if (!item->isChecked()) item->trigger();
            choice->setChecked(item->isChecked());
        });
        mirrorState(item, choice);
        grid->addWidget(choice, index / perRow, index % perRow);
        ++index;
    }
    const auto syncEnabled = [menu, group] { group->setEnabled(menu->menuAction()->isEnabled()); };
    QObject::connect(menu->menuAction(), &QAction::changed, group, syncEnabled);
    syncEnabled();
    return group;
}

QWidget* makeCommandControl(QAction* item, QWidget* parent) {
    auto* button = new QPushButton(plainCaption(item->text()), parent);
    // Enter in the window must not run a command nobody pointed at.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, item, &QAction::trigger);
    mirrorState(item, button);
    return button;
}

}  // namespace quorvane
