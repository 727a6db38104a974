// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/program_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

namespace quorvane {
namespace {

// Two chevrons pointing where the hidden items are, painted at any size.
class ChevronIconEngine final : public QIconEngine {
public:
    explicit ChevronIconEngine(Qt::Orientation orientation) : orientation_(orientation) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QRectF box = QRectF(rect).adjusted(rect.width() * 0.25, rect.height() * 0.3, -rect.width() * 0.25,
                                                 -rect.height() * 0.3);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QColor ink = QPalette().color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                            QPalette::ButtonText);
        painter->setPen(QPen(ink, qMax(1.0, rect.width() / 12.0)));
        QTransform turn;
        if (orientation_ == Qt::Vertical) {
            // Pointing down: the horizontal chevrons turned a quarter round the centre.
            turn.translate(box.center().x(), box.center().y()).rotate(90).translate(-box.center().x(),
                                                                                   -box.center().y());
        }
        painter->setTransform(turn, true);
        const qreal half = box.width() / 2;
        for (const qreal left : {box.left(), box.left() + half}) {
            const QPolygonF chevron{{QPointF(left, box.top()), QPointF(left + half, box.center().y()),
                                     QPointF(left, box.bottom())}};
            painter->drawPolyline(chevron);
        }
        painter->restore();
    }

    QIconEngine* clone() const override { return new ChevronIconEngine(orientation_); }

private:
    Qt::Orientation orientation_;
};

}  // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    switch (which) {
    case SP_ToolBarHorizontalExtensionButton: return QIcon(new ChevronIconEngine(Qt::Horizontal));
    case SP_ToolBarVerticalExtensionButton: return QIcon(new ChevronIconEngine(Qt::Vertical));
    default: return QProxyStyle::standardIcon(which, option, widget);
    }
}

}  // namespace quorvane
