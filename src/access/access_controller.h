// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hover to type, held keys that repeat, and zoom, wired into the keyboard
// window: the Options items, the stored options, the keys' pointer events,
// and the stops that keep a key from ever staying held.
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "access/hover_dwell.h"
#include "access/key_repeat.h"
#include "keyboard/key_pad.h"

class QAbstractButton;
class QAction;
class QActionGroup;
class QMenu;

namespace quorvane {

class SettingsStore;

class AccessController : public QObject {
    Q_OBJECT
public:
    // `lockedOption` is checked in Locked mode (hover and repeat run only
    // then); `window` is watched for hiding and minimising; the fonts under
    // `clientArea` follow the zoom, and `applyZoom` rescales the rest of the
    // window to a percent.
    AccessController(KeyPad& keys, QAbstractButton* lockedOption, QWidget* window, QWidget* clientArea,
                     SettingsStore* settings, std::function<void(int zoomPercent)> applyZoom);
    ~AccessController() override;

    // Makes "Hover to Type", "Hover Delay", "Repeat Held Keys" and "Zoom",
    // owned by `options`; the window places them.
    void makeMenuItems(QMenu* options);
    // Reads the stored options and applies them, the zoom included.
    void load();
    // Another button that hover clicks as it clicks a key (a word suggestion).
    void addHoverButton(QAbstractButton* button);
    // Time and the server's repeat rate from elsewhere (tests use a manual clock).
    void useTime(TimeSource& time, AutoRepeatSource& rates);

    bool hoverToType() const;
    std::chrono::milliseconds hoverDelay() const { return hover_->delay(); }
    bool repeatKeys() const { return repeat_->isEnabled(); }
    int zoom() const { return zoom_; }
    const HoverDwell& hover() const { return *hover_; }
    const KeyRepeat& repeat() const { return *repeat_; }

    QAction* hoverToTypeMenuItem() const { return hoverToTypeItem_; }
    QMenu* hoverDelayMenu() const { return hoverDelayMenu_; }
    QAction* repeatKeysMenuItem() const { return repeatKeysItem_; }
    QMenu* zoomMenu() const { return zoomMenu_; }

public slots:
    // The window hid, changed shape or started a drag: ends a dwell and a run.
    void cancel();
    void setHoverToType(bool on);
    void setHoverDelay(std::chrono::milliseconds delay);
    void setRepeatKeys(bool on);
    void setZoom(int percent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTiming(TimeSource& time, AutoRepeatSource& rates);
    bool keyEvent(KeyIndex index, QEvent* event);
    void hoverButtonEvent(HoverDwell::Target target, QEvent* event);
    QAbstractButton* hoverButton(HoverDwell::Target target) const;
    void onLockedChanged(bool locked);
    void write(std::string_view key, std::string_view value) const;
    void showZoom(int percent);
    void syncMenuItems();

    // Guarded: the keys go with the window's client area, possibly before this.
    QPointer<KeyPad> keys_;
    QAbstractButton* lockedOption_;
    QWidget* window_;
    QWidget* clientArea_;
    SettingsStore* settings_;
    std::function<void(int)> applyZoom_;
    std::unique_ptr<TimeSource> ownTime_;
    std::unique_ptr<AutoRepeatSource> ownRates_;
    std::unique_ptr<HoverDwell> hover_;
    std::unique_ptr<KeyRepeat> repeat_;
    bool hoverToType_ = kHoverToTypeDefault;
    int zoom_ = 100;
    KeyIndex heldKey_ = -1;
    // Targets from kFirstButtonTarget on, in the order added.
    static constexpr HoverDwell::Target kFirstButtonTarget = 1000;
    // Held as widgets: events reach the filter while a button is being destroyed.
    std::vector<QPointer<QWidget>> hoverButtons_;
    std::vector<QPointer<QWidget>> dwellFills_;

    QAction* hoverToTypeItem_ = nullptr;
    QMenu* hoverDelayMenu_ = nullptr;
    QActionGroup* hoverDelayGroup_ = nullptr;
    QAction* repeatKeysItem_ = nullptr;
    QMenu* zoomMenu_ = nullptr;
    QActionGroup* zoomGroup_ = nullptr;
};

}  // namespace quorvane
