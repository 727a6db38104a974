// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/window_resize.h"

#include <QScreen>
#include <QWidget>

#include "access/zoom.h"

namespace quorvane {

// Resizes a window, first moving it if the new size would cross a screen edge. resizedOnScreen
// picks the corner from sizes that include the frame.
void resizeOnScreen(QWidget* window, const QSize& size) {
    QScreen* screen = window->screen();
    if (!window->isVisible() || !screen) {
        window->resize(size);
        return;
    }
    // The frame the window manager adds is outside Qt's own geometry.
    const QRect frame = window->frameGeometry();
    // With 4 pixel borders and a 30 pixel title bar, extra is 8 x 34, so 600 x 300 is placed as
    // 608 x 334.
    const QSize extra = frame.size() - window->geometry().size();
    const QRect area = screen->availableGeometry();
    const ScreenRect placed =
        resizedOnScreen({frame.x(), frame.y(), frame.width(), frame.height()}, size.width() + extra.width(),
                        size.height() + extra.height(), {area.x(), area.y(), area.width(), area.height()});
    if (placed.x != frame.x() || placed.y != frame.y()) window->move(placed.x, placed.y);
    window->resize(size);
}

}  // namespace quorvane
