// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_button.h"
#include "platform/qt_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "keyboard/key_painter.h"

namespace quorvane {

QFont smallKeyFont() {
    // The small legends are drawn in a serif face, as the keyboard was
    // designed; named directly, since a family that is not installed costs a
    // fallback search. Made once; every small key holds a shared copy.
    static const QFont font = [] {
        QFont small(QStringLiteral("DejaVu Serif"));
        small.setStyleHint(QFont::Serif);
        small.setPointSizeF(6.75);
        return small;
    }();
    return font;
}

KeyButton::KeyButton(const KeyInfo& key, QWidget* parent)
    : QPushButton(parent), index_(key.index), caption_(toQString(key.caption)), arrow_(key.arrow) {
    legends_ = legendsOfCaption(key.caption);
    tableLegends_ = legends_;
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
    if (armed_ == bold) return;
    armed_ = bold;
    update();
}

void KeyButton::setDwellFraction(double fraction) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction == dwellFraction_) return;
    dwellFraction_ = fraction;
    update();
}

void KeyButton::setScanHighlighted(bool highlighted) {
    if (scanHighlighted_ == highlighted) return;
    scanHighlighted_ = highlighted;
    update();
}

void KeyButton::showLegends(const KeyLegends& legends, const QString& accessibleName) {
    if (legends.count == legends_.count && std::equal(legends.begin(), legends.end(), legends_.begin()) &&
        this->accessibleName() == accessibleName) {
        return;
    }
    legends_ = legends;
    setAccessibleName(accessibleName);
    update();
}

void KeyButton::showTableCaption() {
    showLegends(tableLegends_, arrow_ == Arrow::None ? caption_.simplified() : QStringLiteral("arrow"));
}

KeyFace KeyButton::face() const {
    KeyFace face;
    face.legends = legends_;
    face.arrow = arrow_;
    face.state = {.pressed = isDown(),
                  .enabled = isEnabled(),
                  .armed = armed_,
                  .scanHighlighted = scanHighlighted_,
                  .dwell = dwellFraction_};
    face.colours = colours_;
    face.legendPercent = legendPercent_;
    return face;
}

void KeyButton::setLook(const KeyColours& colours, int legendPercent) {
    if (colours_ == colours && legendPercent_ == legendPercent) return;
    colours_ = colours;
    legendPercent_ = legendPercent;
    update();
}

void KeyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    KeyPainter(painter, font()).draw(rect(), face());
}

}  // namespace quorvane
