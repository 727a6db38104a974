// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window-system calls the keyboard window needs beyond Qt's own: staying above
// other windows and dropping the border, both without re-creating or moving
// the window, and applying a shape.
#include <QRegion>
#include <memory>

class QWidget;

namespace quorvane {

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // The region is in pixels from the window's top-left corner.
    virtual void setShape(QWidget* window, const QRegion& shape) = 0;
    virtual void clearShape(QWidget* window) = 0;
    virtual void setAboveOthers(QWidget* window, bool above) = 0;
    virtual void setBorder(QWidget* window, bool sizable) = 0;
};

// The X11 implementation; on other platforms falls back to what Qt offers.
std::unique_ptr<WindowSystem> makeWindowSystem();

}  // namespace quorvane
