// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/always_on_top.h"

#include "platform/window_system.h"
#include "widgets/caption_widgets.h"

namespace quorvane {

// Carries a tick box's state over to the window's stacking: a click runs onClicked, which passes
// the new state to keepOnTop, and that asks the window system. Without a window system the box
// still ticks, but the stacking stays as it is.
void keepOnTop(WindowSystem* windowSystem, QWidget* window, bool onTop) {
    if (windowSystem) windowSystem->setAboveOthers(window, onTop);
}

AlwaysOnTopBox::AlwaysOnTopBox(QWidget* area, TwipsPerPixel tpp, WindowSystem* windowSystem, QWidget* window)
    : QObject(area), windowSystem_(windowSystem), window_(window) {
    box_ = new WrappingCheckBox(QStringLiteral("Always on Top"), area);
    box_->setFocusPolicy(Qt::NoFocus);
    control_ = PlacedWidget(box_, tpp, 6240, 2520, 975, 495);
    // clicked follows a user's click and not setChecked(), so ticking the box from code leaves the
    // stacking alone.
    connect(box_, &QCheckBox::clicked, this, [this] { onClicked(); });
}

bool AlwaysOnTopBox::isChecked() const { return box_->isChecked(); }

void AlwaysOnTopBox::onClicked() {
    const Qt::CheckState value = box_->checkState();
    if (value == Qt::Checked) keepOnTop(windowSystem_, window_, true);
    if (value == Qt::Unchecked) keepOnTop(windowSystem_, window_, false);
}

}  // namespace quorvane
