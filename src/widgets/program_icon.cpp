// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/program_icon.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace quorvane {
namespace {

// Paints a small keyboard at five pixel sizes into one icon, which is built at the first request
// and copied out from then on.
QIcon drawProgramIcon() {
    // A small keyboard: a rounded body, two rows of keys and a space bar.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Shapes are laid out on a 32-unit grid: at size 64 the body is 60 by 36 pixels. At 16 the
        // pen would be half a pixel, so it is held at 1.
        const double s = size / 32.0;
        painter.setPen(QPen(QColor(40, 40, 40), std::max(1.0, s)));
        painter.setBrush(QColor(200, 200, 205));
        painter.drawRoundedRect(QRectF(1 * s, 7 * s, 30 * s, 18 * s), 3 * s, 3 * s);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 60, 70));
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 6; ++col)
                painter.drawRect(QRectF((4 + col * 4.2) * s, (10 + row * 4.5) * s, 3 * s, 3 * s));
        painter.drawRect(QRectF(9 * s, 19.5 * s, 14 * s, 2.5 * s));
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon programIcon() {
    // Waits for the first call because a QPixmap needs the application object to exist.
    static const QIcon icon = drawProgramIcon();
    return icon;
}

}  // namespace quorvane
