// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Switch scanning in the keyboard window: the "Scanning" and "Scan Speed"
// Options menus and their stored values, the switch keys (grabbed only while
// scanning is on and the window is shown), the timer of automatic scanning,
// the highlight on screen and for assistive technology, and the choice of a
// key, which acts exactly as a click on it.
//
// The scan is paused while the layout is Moveable (keys are being dragged)
// and while the window is hidden or minimised.
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scanning/scan_machine.h"
#include "scanning/scan_options.h"
#include "scanning/switch_key_choice.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace quorvane {

class FittedButton;
class KeyPad;
class LayoutPanel;
class SettingsStore;
class SwitchKeys;

class ScanController : public QObject {
    Q_OBJECT
public:
    using ShowMessage = std::function<void(const QString&)>;

    // `window` is the top-level whose showing and hiding start and stop the
    // scan; `area` the client area the keys lie in. The switch keys are the X
    // server's when there is one.
    ScanController(QWidget* window, QWidget* area, KeyPad& keyPad, LayoutPanel& layoutPanel, SettingsStore* settings,
                   ShowMessage showMessage);
    ~ScanController() override;

    // Makes the two submenus, owned by `options`; the window places them.
    void makeMenuItems(QMenu* options);
    // Reads the stored options; scanning starts once the window is shown.
    void load();

    // Buttons scanned as a row of their own before the keys (the word
    // suggestions): those shown and enabled, left to right. Choosing one
    // clicks it. Call leadingRowChanged when what they offer changes.
    void setLeadingRow(std::vector<FittedButton*> buttons);

    // Another source of switch presses (the widget tests' stand-in); nullptr
    // leaves scanning without switches, so it cannot be turned on.
    void setSwitchKeys(std::unique_ptr<SwitchKeys> switchKeys);

    ScanMode mode() const { return mode_; }
    std::chrono::milliseconds interval() const { return interval_; }
    bool isPaused() const { return machine_.isPaused(); }
    const ScanHighlight& highlight() const { return machine_.highlight(); }
    // The keys (and leading row's targets) drawn with the scanning outline now: the highlight's targets that are shown.
    const std::vector<KeyIndex>& outlinedKeys() const { return outlinedKeys_; }
    QMenu* scanningMenu() const { return scanningMenu_; }
    QMenu* speedMenu() const { return speedMenu_; }
    QAction* modeMenuItem(ScanMode mode) const;

    // The switch key stored for `role`, or its default.
    std::string switchKey(SwitchRole role) const;
    // Stores `keyName` as the `role` switch unless it may not be one; a
    // running scan takes the new key at once. Returns why it was refused,
    // empty when stored.
    std::string chooseSwitchKey(SwitchRole role, std::string_view keyName);

public slots:
    // The leading row's buttons changed what they offer: a scan at the start
    // of a pass takes the new row at once; one further on keeps its place
    // and takes it at the next pass.
    void leadingRowChanged();
    // As the menu items do: stores the choice.
    void chooseMode(ScanMode mode);
    void chooseInterval(std::chrono::milliseconds interval);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool windowShown() const;
    // Grabs or releases the switch keys and pauses or resumes the scan to
    // match the mode, the window and the layout mode.
    void updateState();
    bool startSwitches();
    ScanRows currentRows() const;
    void onHighlightChanged();
    void showHighlight(const ScanHighlight& highlight);
    void choose(KeyIndex target);
    void setOutlined(KeyIndex target, bool outlined);
    QWidget* targetWidget(KeyIndex target) const;
    bool atPassStart() const;
    // A layout's extra key appeared or went: the scan takes it at once, keeping its place.
    void extraKeysChanged();
    void scheduleMove();
    void syncMenus();

    QWidget* window_;
    QWidget* area_;
    KeyPad& keyPad_;
    LayoutPanel& layoutPanel_;
    SettingsStore* settings_;
    ShowMessage showMessage_;
    std::unique_ptr<SwitchKeys> switchKeys_;
    ScanMachine machine_;
    QTimer moveTimer_;
    std::vector<KeyIndex> outlinedKeys_;
    std::vector<FittedButton*> leadingRow_;
    // The mode the switch keys were grabbed for; none while released.
    std::optional<ScanMode> grabbedFor_;

    ScanMode mode_ = kDefaultScanMode;
    std::chrono::milliseconds interval_ = kDefaultScanInterval;
    bool refreshingRows_ = false;

    QMenu* scanningMenu_ = nullptr;
    QMenu* speedMenu_ = nullptr;
    QActionGroup* modeItems_ = nullptr;
    QActionGroup* speedItems_ = nullptr;
};

}  // namespace quorvane
