// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options → Follow Keyboard Layout: while ticked, the character keys show
// and type what their physical keys do on the X server's layout, and follow
// it when it changes.
#include <QObject>
#include <memory>

class QAction;
class QMenu;

namespace quorvane {

class KeyPad;
class KeyboardLayout;
class SettingsStore;

class LayoutFollower : public QObject {
    Q_OBJECT
public:
    // `layout` may be null (no X server): the keys then stay as the key table has them.
    LayoutFollower(KeyPad& keys, std::shared_ptr<KeyboardLayout> layout, SettingsStore* settings, QObject* parent);
    ~LayoutFollower() override;

    // Makes "Follow Keyboard Layout", owned by `options`; the window places it.
    void makeMenuItem(QMenu* options);
    // Reads the stored option and shows the keys accordingly.
    void load();
    bool isOn() const { return on_; }
    QAction* menuItem() const { return item_; }
    // The menu item's handler: stores the choice and shows it.
    void setOn(bool on);
    // Reads the layout again and re-labels the keys (after a change).
    void refresh();

private:
    KeyPad& keys_;
    std::shared_ptr<KeyboardLayout> layout_;
    SettingsStore* settings_;
    QAction* item_ = nullptr;
    bool on_ = false;
};

}  // namespace quorvane
