// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/layout_panel.h"

#include <QPushButton>
#include <QRadioButton>

#include "layout/drag_controller.h"
#include "layout/layout_store.h"

namespace quorvane {

// Builds a panel with two buttons and a Locked/Moveable choice, and passes each click on to the
// layout store or the drag controller. The checked radio button is what the mode handlers consult
// before they change the drag mode. Both collaborators are held by reference, so they must outlive
// the panel.
LayoutPanel::LayoutPanel(QWidget* area, TwipsPerPixel tpp, LayoutStore& store, DragController& drags)
    : QObject(area), store_(store), drags_(drags), panel_(area, tpp, 7320, 2520, 1335, 1575) {
    QWidget* panel = panel_.widget();
    // This panel is built draggable, like the keys; the start steps lock it.
    panel_.frame().setDragMode(DragMode::Automatic);
    auto place = [this](QWidget* widget, float left, float top, float width, float height) {
        // Clicking these widgets does not move keyboard focus to them.
        widget->setFocusPolicy(Qt::NoFocus);
        panel_.place(widget, left, top, width, height);
    };
    setDefaultsButton_ = new QPushButton(QStringLiteral("Set Defaults"), panel);
    place(setDefaultsButton_, 120, 240, 1095, 255);
    lockedOption_ = new QRadioButton(QStringLiteral("Locked"), panel);
    moveableOption_ = new QRadioButton(QStringLiteral("Moveable"), panel);
    // The handlers listen to clicked, which setChecked does not emit, so this initial choice
    // changes no drag mode.
    lockedOption_->setChecked(true);
    place(lockedOption_, 120, 600, 975, 255);
    place(moveableOption_, 120, 840, 1095, 255);
    saveKeysButton_ = new QPushButton(QStringLiteral("Save Keys"), panel);
    place(saveKeysButton_, 120, 1200, 1095, 255);

    connect(setDefaultsButton_, &QPushButton::clicked, this, [this] { onSetDefaultsClicked(); });
    connect(saveKeysButton_, &QPushButton::clicked, this, [this] { onSaveKeysClicked(); });
    connect(lockedOption_, &QRadioButton::clicked, this, [this] { onLockedClicked(); });
    connect(moveableOption_, &QRadioButton::clicked, this, [this] { onMoveableClicked(); });
}

void LayoutPanel::onLockedClicked() {
    if (lockedOption_->isChecked()) drags_.setDragMode(DragMode::Manual);
}

void LayoutPanel::onMoveableClicked() {
    if (moveableOption_->isChecked()) drags_.setDragMode(DragMode::Automatic);
}

void LayoutPanel::onSetDefaultsClicked() {
    store_.applyDefaults();
    // This sets Manual only if Locked is chosen; after defaults in Moveable mode the elements can
    // still be dragged.
    onLockedClicked();
    // The defaults are now on screen but not stored; only a later save writes a key record again.
    store_.forgetSavedKeys();
}

void LayoutPanel::onSaveKeysClicked() { store_.save(); }

void LayoutPanel::setTwipsPerPixel(TwipsPerPixel tpp) { panel_.setTwipsPerPixel(tpp); }

}  // namespace quorvane
