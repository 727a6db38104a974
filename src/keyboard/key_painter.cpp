// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_painter.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPixmapCache>
#include <QPolygonF>
#include <algorithm>

namespace quorvane {
namespace {

constexpr qreal kCornerRadius = 2.0;
// The hover fill leaves the edge and a pixel inside it uncovered.
constexpr int kDwellInset = 2;
// An arrow fills the middle of its key, this share of each side left free.
constexpr qreal kArrowMargin = 0.22;
constexpr qreal kArrowPenWidth = 1.5;
// Right-hand legends keep this far from the key's edge.
constexpr qreal kCornerLegendMargin = 2.0;

QString toText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

quint32 packed(Rgb colour) {
    return (quint32{colour.red} << 24) | (quint32{colour.green} << 16) | (quint32{colour.blue} << 8) | colour.alpha;
}

// What a face pixmap depends on: size, pixel ratio, pressed or not, and its colours.
QString faceCacheKey(const QSize& size, qreal ratio, const KeyFace& face) {
    const KeyColours& c = face.colours;
    return QStringLiteral("quorvane-key-%1x%2@%3-%4-%5.%6.%7.%8.%9")
        .arg(size.width())
        .arg(size.height())
        .arg(ratio)
        .arg(face.state.pressed ? 1 : 0)
        .arg(packed(c.faceTop), 0, 16)
        .arg(packed(c.faceBottom), 0, 16)
        .arg(packed(c.pressedFace), 0, 16)
        .arg(packed(c.edge), 0, 16)
        .arg(packed(c.innerLight), 0, 16);
}

// Larger legends are wanted only as far as they stay inside the key: the font
// shrinks from the asked size until every legend fits its place.
constexpr qreal kShrinkStep = 0.92;

bool legendsFit(const QFont& font, const KeyFace& face, const QRectF& area) {
    const QFontMetricsF metrics(font);
    const bool stacked = face.legends.count > 1 || face.legends.items[0].place != LegendPlace::Centre;
    if ((stacked ? 2 : 1) * metrics.height() > area.height()) return false;
    const qreal columnWidth = face.legends.hasRightColumn() ? area.width() / 2 : area.width();
    for (const Legend& legend : face.legends)
        if (metrics.horizontalAdvance(toText(legend.text)) > columnWidth) return false;
    return true;
}

QFont enlargedWithin(const QFont& usual, const KeyFace& face, const QRectF& area) {
    QFont font = usual;
    const bool inPixels = usual.pointSizeF() <= 0;
    const qreal usualSize = inPixels ? usual.pixelSize() : usual.pointSizeF();
    qreal size = usualSize * face.legendPercent / 100.0;
    for (;;) {
        if (inPixels) {
            font.setPixelSize(qMax(1, qRound(size)));
        } else {
            font.setPointSizeF(size);
        }
        if (size <= usualSize || legendsFit(font, face, area)) return font;
        size = qMax(usualSize, size * kShrinkStep);
    }
}

}  // namespace

QColor toQColor(Rgb colour) { return QColor(colour.red, colour.green, colour.blue, colour.alpha); }

KeyPainter::KeyPainter(QPainter& painter, const QFont& font) : painter_(painter), font_(font) {}

void KeyPainter::draw(const QRect& bounds, const KeyFace& asDescribed) {
    if (bounds.isEmpty()) return;
    KeyFace face = asDescribed;
    face.colours = coloursAsDrawn(asDescribed);
    painter_.save();
    drawFace(bounds, face);
    drawDwell(bounds, face);
    if (face.arrow != Arrow::None) {
        drawArrow(bounds, face);
    } else {
        drawLegends(bounds, face);
    }
    drawScanOutline(bounds, face);
    painter_.restore();
}

void KeyPainter::drawFace(const QRect& bounds, const KeyFace& face) {
    // Most keys share a few sizes: each face is drawn once, antialiased, and
    // copied from then on, as the desktop style does with its bevels.
    const qreal ratio = painter_.device() ? painter_.device()->devicePixelRatioF() : 1.0;
    const QString key = faceCacheKey(bounds.size(), ratio, face);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(bounds.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter onPixmap(&pixmap);
        drawFaceOnto(onPixmap, QRect(QPoint(0, 0), bounds.size()), face);
        onPixmap.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter_.drawPixmap(bounds.topLeft(), pixmap);
}

void KeyPainter::drawFaceOnto(QPainter& painter, const QRect& bounds, const KeyFace& face) {
    const KeyColours& colours = face.colours;
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Half-pixel inset: a one-pixel line centred on the path falls on whole pixels.
    const QRectF outline = QRectF(bounds).adjusted(0.5, 0.5, -0.5, -0.5);
    if (face.state.pressed) {
        painter.setBrush(toQColor(colours.pressedFace));
    } else {
        QLinearGradient gradient(outline.topLeft(), outline.bottomLeft());
        gradient.setColorAt(0, toQColor(colours.faceTop));
        gradient.setColorAt(1, toQColor(colours.faceBottom));
        painter.setBrush(gradient);
    }
    painter.setPen(QPen(toQColor(colours.edge), 1));
    painter.drawRoundedRect(outline, kCornerRadius, kCornerRadius);
    if (!face.state.pressed && bounds.width() > 4 && bounds.height() > 4) {
        // A raised button catches the light along its top.
        painter.setPen(QPen(toQColor(colours.innerLight), 1));
        const qreal y = outline.top() + 1;
        painter.drawLine(QPointF(outline.left() + kCornerRadius, y), QPointF(outline.right() - kCornerRadius, y));
    }
}

void KeyPainter::drawDwell(const QRect& bounds, const KeyFace& face) {
    const double fraction = std::clamp(face.state.dwell, 0.0, 1.0);
    if (fraction <= 0) return;
    const QRect inside = bounds.adjusted(kDwellInset, kDwellInset, -kDwellInset, -kDwellInset);
    painter_.fillRect(QRect(inside.topLeft(), QSize(qRound(inside.width() * fraction), inside.height())),
                      toQColor(face.colours.dwellFill));
}

void KeyPainter::drawLegends(const QRect& bounds, const KeyFace& face) {
    if (face.legends.count == 0) return;
    QFont font = font_;
    if (face.state.armed) font.setBold(true);
    QRectF area = QRectF(bounds).adjusted(1, 1, -1, -1);
    if (face.legendPercent != 100) font = enlargedWithin(font, face, area);
    painter_.setFont(font);
    painter_.setPen(toQColor(face.state.enabled ? face.colours.legend : face.colours.disabledLegend));

    if (face.state.pressed) area.translate(kPressedShift, kPressedShift);
    // Two lines stacked and centred as a block, as wrapped text lies.
    const qreal line = QFontMetricsF(font).height();
    const qreal blockTop = area.top() + (area.height() - 2 * line) / 2;
    const bool twoColumns = face.legends.hasRightColumn();
    const qreal leftWidth = twoColumns ? area.width() / 2 : area.width();
    const QRectF topLeft(area.left(), blockTop, leftWidth, line);
    const QRectF bottomLeft(area.left(), blockTop + line, leftWidth, line);
    const QRectF rightColumn = QRectF(area.left() + leftWidth, 0, area.width() - leftWidth - kCornerLegendMargin, 0);

    for (const Legend& legend : face.legends) {
        const QString text = toText(legend.text);
        switch (legend.place) {
        case LegendPlace::Centre: painter_.drawText(area, Qt::AlignCenter, text); break;
        case LegendPlace::Top: painter_.drawText(topLeft, Qt::AlignCenter, text); break;
        case LegendPlace::Bottom: painter_.drawText(bottomLeft, Qt::AlignCenter, text); break;
        case LegendPlace::TopRight:
            painter_.drawText(QRectF(rightColumn.left(), topLeft.top(), rightColumn.width(), line),
                              Qt::AlignRight | Qt::AlignVCenter, text);
            break;
        case LegendPlace::BottomRight:
            painter_.drawText(QRectF(rightColumn.left(), bottomLeft.top(), rightColumn.width(), line),
                              Qt::AlignRight | Qt::AlignVCenter, text);
            break;
        }
    }
}

void KeyPainter::drawArrow(const QRect& bounds, const KeyFace& face) {
    // A hollow triangle pointing the key's way, filling most of the key.
    const QRectF box = QRectF(bounds).adjusted(bounds.width() * kArrowMargin, bounds.height() * kArrowMargin,
                                               -bounds.width() * kArrowMargin, -bounds.height() * kArrowMargin);
    QPolygonF triangle;
    switch (face.arrow) {
    case Arrow::Up: triangle << QPointF(box.center().x(), box.top()) << box.bottomRight() << box.bottomLeft(); break;
    case Arrow::Down: triangle << box.topLeft() << box.topRight() << QPointF(box.center().x(), box.bottom()); break;
    case Arrow::Left: triangle << QPointF(box.left(), box.center().y()) << box.topRight() << box.bottomRight(); break;
    case Arrow::Right: triangle << box.topLeft() << QPointF(box.right(), box.center().y()) << box.bottomLeft(); break;
    case Arrow::None: return;
    }
    if (face.state.pressed) triangle.translate(kPressedShift, kPressedShift);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(
        QPen(toQColor(face.state.enabled ? face.colours.legend : face.colours.disabledLegend), kArrowPenWidth));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPolygon(triangle);
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void KeyPainter::drawScanOutline(const QRect& bounds, const KeyFace& face) {
    if (!face.state.scanHighlighted) return;
    QPen pen(toQColor(face.colours.scanOutline), kScanOutlineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    // A pen is centred on its path: half its width in, so the whole line lies
    // inside the key and neighbouring outlines never merge.
    constexpr int inset = kScanOutlineWidth / 2;
    painter_.drawRect(QRectF(bounds).adjusted(inset, inset, -inset, -inset));
}

}  // namespace quorvane
