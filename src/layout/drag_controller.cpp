// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/drag_controller.h"

#include <QMouseEvent>
#include <QRubberBand>
#include <QWidget>
#include <algorithm>

namespace quorvane {

// Turns mouse presses on registered controls into drags. addMovable hooks this object into each
// control's widget as an event filter, and eventFilter then has two states, told apart by
// dragging_: while it is null, a left press on a control in automatic mode starts a drag; while it
// is set, mouse events are swallowed until a release calls endDrag. setDragMode switches all
// registered controls at once.
DragController::DragController(QWidget* area, const TwipsPerPixel& tpp) : QObject(area), area_(area), tpp_(tpp) {
    outline_ = new QRubberBand(QRubberBand::Rectangle, area);
    // childAt skips mouse-transparent widgets, so the raised outline never counts as something
    // under the pointer in eventFilter.
    outline_->setAttribute(Qt::WA_TransparentForMouseEvents);
    outline_->hide();
}

void DragController::addMovable(PlacedWidget* control) {
    movables_.push_back(control);
    control->widget()->installEventFilter(this);
}

void DragController::setDragMode(DragMode mode) {
    for (PlacedWidget* control : movables_) control->setDragMode(mode);
}

PlacedWidget* DragController::movableOf(QObject* watched) const {
    const auto found = std::ranges::find_if(
        movables_, [watched](const PlacedWidget* control) { return control->widget() == watched; });
    return found == movables_.end() ? nullptr : *found;
}

void DragController::endDrag() {
    dragging_ = nullptr;
    if (outline_) outline_->hide();
}

bool DragController::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);

    auto* mouse = static_cast<QMouseEvent*>(event);
    if (!dragging_) {
        // The second press of a quick pair arrives as a double click, so it has to be able to
        // start a drag too.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
        PlacedWidget* control = movableOf(watched);
        if (!control || control->dragMode() != DragMode::Automatic || mouse->button() != Qt::LeftButton) return false;
        // A press a label or a radio button lets through reaches its panel too;
        // only the panel's bare background drags it.
        if (auto* panel = qobject_cast<QWidget*>(watched);
            panel && panel->childAt(mouse->position().toPoint()) != nullptr)
            return false;
        // Automatic drag mode: the press starts a drag instead of a click.
        dragging_ = control;
        return true;
    }

    if (type == QEvent::MouseMove) {
        // Global coordinates are mapped into the area because the event's own position is relative
        // to a widget that moves during the drag.
        const QPoint at = area_->mapFromGlobal(mouse->globalPosition().toPoint());
        const QWidget* under = area_->childAt(at);
        const bool overBackground = area_->rect().contains(at) && under == nullptr;
        // The control's left and top go to the pointer itself: x = 100 pixels at 15 twips per
        // pixel gives 1500.
        if (overBackground) dragging_->move(static_cast<float>(at.x() * tpp_.x), static_cast<float>(at.y() * tpp_.y));
        if (outline_) {
            // The outline shows where the element would land; it moves only over bare background.
            outline_->setGeometry(QRect(at, dragging_->widget()->size()));
            outline_->show();
            outline_->raise();
        }
    } else if (type == QEvent::MouseButtonRelease) {
        endDrag();
    }
    // The control sees neither the press nor the release of a drag, so it does not click.
    return true;
}

}  // namespace quorvane
