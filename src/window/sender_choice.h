// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options → Send Keys Through: which way keys leave the program from its
// next start (stored as Options/KeySender; --sender overrides it).
#include <QObject>

class QMenu;

namespace quorvane {

class SettingsStore;

class SenderChoice : public QObject {
    Q_OBJECT
public:
    SenderChoice(SettingsStore* settings, QObject* parent);

    // Makes the menu of choices, owned by `options`; the window places it.
    void makeMenu(QMenu* options);
    QMenu* menu() const { return menu_; }

private:
    SettingsStore* settings_;
    QMenu* menu_ = nullptr;
};

}  // namespace quorvane
