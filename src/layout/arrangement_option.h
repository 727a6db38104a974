// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options → Arrangement: the keys as built, or like a PC keyboard (stored as
// Options/Arrangement). The PC arrangement takes effect while the keyboard
// layout is followed.
#include <QObject>

class QMenu;

namespace quorvane {

class LayoutStore;
class SettingsStore;

class ArrangementOption : public QObject {
    Q_OBJECT
public:
    ArrangementOption(LayoutStore& layout, SettingsStore* settings, QObject* parent);

    // Makes the menu of choices, owned by `options`; the window places it.
    void makeMenu(QMenu* options);
    QMenu* menu() const { return menu_; }
    // Reads the stored choice and arranges the keys by it.
    void load();

private:
    LayoutStore& layout_;
    SettingsStore* settings_;
    QMenu* menu_ = nullptr;
};

}  // namespace quorvane
