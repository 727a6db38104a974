// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options → Show for Text Fields: while ticked, the keyboard shows itself
// (without taking the focus) when a text field takes the focus, moves off
// the field when it covers it, and goes back where it was when the focus
// leaves text. Whether ticked or not, it tells when the focus is in a
// password field, so that nothing typed there is predicted or learned.
#include <QObject>
#include <functional>
#include <memory>

#include "access/qt_time_source.h"
#include "placement/auto_show_rule.h"
#include "platform/focus_report.h"

class QAction;
class QMenu;
class QWidget;

namespace quorvane {

class AccessibilityFocusWatcher;
class SettingsStore;

class TextFieldFollower : public QObject {
    Q_OBJECT
public:
    struct WindowActions {
        // Shows the window from hidden, minimised or the notification area, without the focus.
        std::function<void()> restore;
        // Into the notification area (or minimised where there is none).
        std::function<void()> putAway;
        // False while the window must stay where it is (docked at an edge).
        std::function<bool()> mayMove;
    };

    // `watcher` may be null (no accessibility support at all): the item is then greyed out.
    TextFieldFollower(QWidget* window, WindowActions actions, AccessibilityFocusWatcher* watcher,
                      SettingsStore* settings, QObject* parent);
    ~TextFieldFollower() override;

    // Makes "Show for Text Fields", owned by `options`; the window places it.
    void makeMenuItem(QMenu* options);
    // Reads the stored option.
    void load();
    bool isOn() const { return on_; }
    // The menu item's handler: stores the choice.
    void setOn(bool on);
    QAction* menuItem() const { return item_; }

signals:
    // True while the focus is in a password field.
    void privateFieldChanged(bool inPasswordField);
    // A text field of another program took the focus (another one, or the
    // same again): what was typed before is not what the caret follows now.
    void textFieldFocused();

private:
    void onFocusChanged(const FocusReport& focus);
    void onAvailabilityChanged(bool available, const QString& reason);
    WindowPlace placeNow() const;
    void show();
    void goBack(WindowPlace to);
    void moveOffField(const ScreenRect& field);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* window_;
    WindowActions actions_;
    AccessibilityFocusWatcher* watcher_;
    SettingsStore* settings_;
    QtTimeSource time_;
    AutoShowRule rule_;
    QAction* item_ = nullptr;
    bool on_ = false;
    bool inPasswordField_ = false;
    // Set while this part moves the window itself, so that is not taken for the user's doing.
    bool acting_ = false;
};

}  // namespace quorvane
