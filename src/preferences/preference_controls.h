// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Controls that mirror a menu item: a click triggers the item (so its own
// handler applies and stores the option), and whatever the item shows
// afterwards (checked, enabled, tool tip) the control shows too, whether it
// changed here, in the menu or by Set Defaults.
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace quorvane {

// The caption without its menu mnemonic: the window has its own.
QString plainCaption(const QString& menuText);

QWidget* makeToggleControl(QAction* item, QWidget* parent);
QWidget* makeChoiceControl(QMenu* menu, QWidget* parent);
QWidget* makeCommandControl(QAction* item, QWidget* parent);

}  // namespace quorvane
