// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys-only look: no frame, no panels, and a window cut down to its
// visible keys; the "KeysOnly" button switches it on and off.
#include <QObject>
#include <QRegion>
#include <QSize>
#include <functional>

#include "platform/placed_widget.h"

class QMainWindow;
class QPushButton;

namespace quorvane {

class WindowSystem;
struct LayoutElements;

// The keys-only window's height in twips, the strip above the keys aside.
inline constexpr float kKeysOnlyWindowHeight = 3845;

class KeysOnlyMode : public QObject {
    Q_OBJECT
public:
    // `tpp` is read at each switch, so a new scale applies at once.
    KeysOnlyMode(QWidget* area, const TwipsPerPixel& tpp, QMainWindow* window, const LayoutElements& elements,
                 WindowSystem* windowSystem);

    PlacedWidget& control() { return control_; }
    // A new scale re-derives the button's pixels and, in the keys-only look, the shape.
    void setTwipsPerPixel(TwipsPerPixel tpp);
    QPushButton* button() const;
    bool isActive() const { return active_; }
    // The window's height in the keys-only look at the current scale, in pixels.
    int keysOnlyHeight() const;

    // Shapes the window to what the keys-only look shows.
    void cutToKeys();
    // Gives the window its whole rectangle back.
    void restore();
    // A part standing between the menu bar and the keys' area: its height in
    // pixels is added to the window's, and its region (window pixels) to the shape.
    void setPartAbove(std::function<int()> height, std::function<QRegion()> region);

public slots:
    // The "KeysOnly" button: into the keys-only look, or out of it.
    void toggle();

private:
    const TwipsPerPixel& tpp_;
    QMainWindow* window_;
    const LayoutElements& elements_;
    WindowSystem* windowSystem_;
    PlacedWidget control_;
    bool active_ = false;
    QSize frameExtra_;  // what the window manager's frame adds, measured before it is dropped
    std::function<int()> partAboveHeight_ = [] { return 0; };
    std::function<QRegion()> partAboveRegion_ = [] { return QRegion(); };
};

}  // namespace quorvane
