// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/move_handle.h"

#include <QMouseEvent>
#include <QWidget>

namespace quorvane {

// Lets the user drag a window by chosen spots of a watched area. A left press that isHandle
// accepts stores the pointer's distance from the window's corner in grip_, mouse moves keep that
// distance, and the left button's release clears it. A set grip_ means a drag is under way; events
// the filter does not use go on to the area.
MoveHandle::MoveHandle(QWidget* window, QWidget* area, std::function<bool(QPoint)> isHandle)
    : QObject(area), window_(window), isHandle_(std::move(isHandle)) {
    area->installEventFilter(this);
}

bool MoveHandle::eventFilter(QObject* watched, QEvent* event) {
    if (!window_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !isHandle_(mouse->position().toPoint())) return false;
        // Global positions are used because the area moves along with the window. A press at (530,
        // 310) on a frame at (500, 300) stores (30, 10), so a pointer at (600, 400) puts the frame
        // at (570, 390).
        grip_ = mouse->globalPosition().toPoint() - window_->frameGeometry().topLeft();
        static_cast<QWidget*>(watched)->setCursor(Qt::SizeAllCursor);
        return true;
    }
    case QEvent::MouseMove:
        if (!grip_) return false;
        window_->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *grip_);
        return true;
    case QEvent::MouseButtonRelease:
        // Releasing another button leaves the drag going.
        if (!grip_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        grip_.reset();
        static_cast<QWidget*>(watched)->unsetCursor();
        return true;
    default: return false;
    }
}

}  // namespace quorvane
