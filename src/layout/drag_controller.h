// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dragging in Moveable mode: a press on a movable element in automatic drag
// mode starts a drag instead of a click; the element follows the pointer over
// the window's bare background, and an outline shows where it would land.
#include <QObject>
#include <QPointer>
#include <vector>

#include "platform/placed_widget.h"

class QRubberBand;
class QWidget;

namespace quorvane {

class DragController : public QObject {
    Q_OBJECT
public:
    // `tpp` is read at each move, so a new scale applies at once.
    DragController(QWidget* area, const TwipsPerPixel& tpp);

    // Watches the control's widget; a panel drags only from its bare background.
    void addMovable(PlacedWidget* control);
    // Automatic makes every movable element drag; Manual makes them work again.
    void setDragMode(DragMode mode);
    bool isDragging() const { return dragging_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlacedWidget* movableOf(QObject* watched) const;
    void endDrag();

    QWidget* area_;
    const TwipsPerPixel& tpp_;
    std::vector<PlacedWidget*> movables_;
    PlacedWidget* dragging_ = nullptr;
    QPointer<QRubberBand> outline_;
};

}  // namespace quorvane
