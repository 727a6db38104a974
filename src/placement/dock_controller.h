// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options → Dock: keeps the keyboard window along the bottom or top edge of
// the screen it is on, as wide as that screen, with the strip it covers
// reserved from other windows; undocked, the window goes back to where and
// how large it was.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <functional>
#include <memory>

#include "placement/dock_geometry.h"

class QAction;
class QActionGroup;
class QMenu;
class QScreen;
class QWidget;

namespace quorvane {

class DockStrut;
class SettingsStore;

// How the docked window shows its parts: at `factor` times the screen's own
// scale, with the keys' area (and the suggestion strip above it) `inset`
// pixels in from the window's left edge.
struct DockScale {
    double factor = 1.0;
    int inset = 0;
};

// What docking asks of the window.
struct DockWindowHooks {
    // The window as designed now (keys-only or not, suggestions or not).
    std::function<DockDesign()> design;
    // Shows every part at the scale and inset, without the window manager's
    // frame, and gives the window's height at that scale.
    std::function<int(DockScale scale)> showDocked;
    // Back to the zoom's scale, no inset and the frame the window had.
    std::function<void()> showFloating;
    // The window's size as designed at the zoom (what a floating window is
    // given when the zoom, keys-only or the strip changed while docked).
    std::function<QSize()> floatingDesign;
};

class DockController : public QObject {
    Q_OBJECT
public:
    // `strut`, when given, reserves the docked strip instead of the X11 struts; it outlives the controller.
    DockController(QWidget* window, SettingsStore* settings, DockWindowHooks hooks, DockStrut* strut = nullptr);
    ~DockController() override;

    // Makes the "Dock" submenu, owned by `options`; the window places it.
    void makeMenuItems(QMenu* options);
    // Reads the stored edge and docks there (call once the window is shown).
    void load();

    DockEdge edge() const { return edge_; }
    bool isDocked() const { return edge_ != DockEdge::None; }
    // The scale the docked window shows (1 while floating).
    double factor() const { return factor_; }
    // Pixels from the window's left edge to the keys' area (0 while floating).
    int inset() const { return inset_; }
    QMenu* dockMenu() const { return menu_; }

public slots:
    // The menu items' handler: stores the edge and shows it.
    void setEdge(DockEdge edge);
    // Fits and places the docked window again (a new size, screen or zoom).
    void refit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEdge(DockEdge edge);
    void watchScreen();
    void syncMenuItems();

    QWidget* window_;
    SettingsStore* settings_;
    DockWindowHooks hooks_;
    std::unique_ptr<DockStrut> ownStrut_;
    DockStrut* strut_;
    DockEdge edge_ = DockEdge::None;
    double factor_ = 1.0;
    int inset_ = 0;
    QRect floating_;        // the window's own rectangle before docking
    QSize floatingDesign_;  // its size as designed then
    QRect placed_;          // where docking put it last
    int replaceTries_ = 0;  // re-placements since it last stayed put
    QTimer replace_;
    QPointer<QScreen> screen_;
    QMenu* menu_ = nullptr;
    QActionGroup* group_ = nullptr;
};

}  // namespace quorvane
