// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanning/scan_highlight_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QPen>
#include <utility>

namespace quorvane {

ScanHighlightOverlay::ScanHighlightOverlay(QWidget* area) : QWidget(area) {
    setObjectName(QStringLiteral("scanHighlight"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(area->rect());
    area->installEventFilter(this);
    hide();
}

QColor ScanHighlightOverlay::outlineColor() {
    // Strong magenta: stands out against the grey keys and their black captions.
    return QColor(230, 0, 126);
}

void ScanHighlightOverlay::setRects(QList<QRect> rects) {
    if (rects == rects_) return;
    rects_ = std::move(rects);
    setVisible(!rects_.isEmpty());
    // Parts built after this one would otherwise cover the outline.
    if (!rects_.isEmpty()) raise();
    update();
}

bool ScanHighlightOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ScanHighlightOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(outlineColor(), kOutlineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path: half its width in, so the whole line lies
    // inside the key and neighbouring outlines never merge.
    const int inset = kOutlineWidth / 2;
    for (const QRect& rect : rects_)
        painter.drawRect(QRectF(rect).adjusted(inset, inset, -inset, -inset));
}

}  // namespace quorvane
