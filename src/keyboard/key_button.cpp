// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_button.h"
#include "platform/qt_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <utility>

namespace quorvane {

QFont smallKeyFont() {
    // The serif face fontconfig picks for the small legends anyway, named
    // directly: a family that is not installed costs a fallback search.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(6.75);
    return font;
}

KeyButton::KeyButton(const KeyInfo& key, QWidget* parent)
    : QPushButton(parent),
      index_(key.index),
      caption_(toQString(key.caption)),
      arrow_(key.arrow) {
    // Keys never take the keyboard focus: it stays with the application typed into.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(arrow_ == Arrow::None ? caption_.simplified() : QStringLiteral("arrow"));
    if (key.font == KeyFont::Small) setFont(smallKeyFont());
    connect(this, &QPushButton::clicked, this, [this] {
        if (!std::exchange(clickedByPress_, false)) emit keyClicked(index_);
    });
}

void KeyButton::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isDown()) return;
    // Where the press was in the top-level's own pixels, as the X server
    // will tell where the pointer is at the release.
    const QWidget* top = window();
    const QPointF native = top->mapFromGlobal(event->globalPosition()) * top->devicePixelRatioF();
    ClickPress press;
    press.time = static_cast<std::uint32_t>(event->timestamp());
    press.window = static_cast<std::uint32_t>(top->internalWinId());
    press.x = qRound(native.x());
    press.y = qRound(native.y());
    emit keyPressed(index_, press);
}

void KeyButton::mouseReleaseEvent(QMouseEvent* event) {
    // The keystroke goes out before the button repaints itself as released:
    // the repaint waits on the X server, and the user waits on the keystroke.
    const bool completesClick = event->button() == Qt::LeftButton && isDown() && hitButton(event->position().toPoint());
    if (completesClick) {
        clickedByPress_ = true;
        emit pressClicked(index_);
    }
    QPushButton::mouseReleaseEvent(event);
    clickedByPress_ = false;
    if (event->button() == Qt::LeftButton) emit pressEnded(index_);
}

void KeyButton::hideEvent(QHideEvent* event) {
    if (isDown()) emit pressDisturbed(index_);
    QPushButton::hideEvent(event);
}

void KeyButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && isDown()) emit pressDisturbed(index_);
    QPushButton::changeEvent(event);
}

void KeyButton::setBold(bool bold) {
    QFont f = font();
    if (f.bold() == bold) return;
    f.setBold(bold);
    setFont(f);
}

void KeyButton::setDwellFraction(double fraction) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction == dwellFraction_) return;
    dwellFraction_ = fraction;
    update();
}

void KeyButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = {};
    painter.drawControl(QStyle::CE_PushButton, option);
    if (dwellFraction_ > 0) {
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(110);
        const QRect inside = rect().adjusted(2, 2, -2, -2);
        painter.fillRect(QRect(inside.topLeft(), QSize(qRound(inside.width() * dwellFraction_), inside.height())), fill);
    }

    if (arrow_ != Arrow::None) {
        paintArrow(painter);
        return;
    }
    QRect area = rect().adjusted(1, 1, -1, -1);
    if (isDown()) area.translate(1, 1);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // Qt's word wrap breaks at the spaces that separate the two legends.
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption_);
}

void KeyButton::paintArrow(QPainter& painter) const {
    // A hollow triangle pointing the key's way, filling most of the key.
    const QRectF box = QRectF(rect()).adjusted(width() * 0.22, height() * 0.22, -width() * 0.22, -height() * 0.22);
    QPolygonF triangle;
    switch (arrow_) {
    case Arrow::Up: triangle << QPointF(box.center().x(), box.top()) << box.bottomRight() << box.bottomLeft(); break;
    case Arrow::Down: triangle << box.topLeft() << box.topRight() << QPointF(box.center().x(), box.bottom()); break;
    case Arrow::Left: triangle << QPointF(box.left(), box.center().y()) << box.topRight() << box.bottomRight(); break;
    case Arrow::Right: triangle << box.topLeft() << QPointF(box.right(), box.center().y()) << box.bottomLeft(); break;
    case Arrow::None: return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1.5));
    painter.setBrush(Qt::NoBrush);
    if (isDown()) painter.translate(1, 1);
    painter.drawPolygon(triangle);
}

}  // namespace quorvane
