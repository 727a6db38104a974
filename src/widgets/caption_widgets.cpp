// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/caption_widgets.h"

#include <QPen>
#include <algorithm>

#include <QStyleOptionButton>
#include <QStylePainter>

namespace quorvane {
namespace {

constexpr int kSmallestPixelSize = 7;
constexpr int kTextMargin = 3;
// The keys' scanning outline: the same magenta, the same width.
const QColor kScanOutlineColour(230, 0, 126);
constexpr int kScanOutlineWidth = 4;

}  // namespace

QFont inProgramFace(QFont font) {
    font.setFamilies({QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont formFont() {
    QFont font = inProgramFace(QFont());
    font.setPointSizeF(8);
    return font;
}

void FittedButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    QFont font = this->font();
    const int available = width() - 2 * kTextMargin;
    if (const int advance = QFontMetrics(font).horizontalAdvance(caption); advance > available) {
        // A caption's width grows with the pixel size, so the size that fits is
        // reckoned from one measure and then checked: every size tried is a
        // font engine of its own, set up and given its glyphs.
        const int usual = QFontInfo(font).pixelSize();
        int size = std::clamp(usual * std::max(available, 0) / advance, kSmallestPixelSize,
                              std::max(kSmallestPixelSize, usual - 1));
        font.setPixelSize(size);
        while (size > kSmallestPixelSize && QFontMetrics(font).horizontalAdvance(caption) > available)
            font.setPixelSize(--size);
    }
    painter.setFont(font);
    painter.drawItemText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), caption,
                         QPalette::ButtonText);
    if (scanHighlighted_) {
        // The keys' scanning outline, whole inside the button.
        QPen pen(kScanOutlineColour, kScanOutlineWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        constexpr double inset = kScanOutlineWidth / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}

void FittedButton::setScanHighlighted(bool highlighted) {
    if (highlighted == scanHighlighted_) return;
    scanHighlighted_ = highlighted;
    update();
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    QStyleOptionButton indicatorOption = option;
    indicatorOption.rect =
        QRect(indicator.left(), (height() - indicator.height()) / 2, indicator.width(), indicator.height());
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicatorOption);
    const QRect text = rect().adjusted(indicator.right() + kTextMargin + 1, 0, 0, 0);
    painter.drawItemText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, palette(), isEnabled(), option.text,
                         QPalette::WindowText);
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

}  // namespace quorvane
