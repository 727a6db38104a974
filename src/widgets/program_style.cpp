// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/program_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPolygonF>
#include <QStyleOption>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace quorvane {
namespace {

// Two chevrons pointing where the hidden items are, painted at any size.
class ChevronIconEngine final : public QIconEngine {
public:
    explicit ChevronIconEngine(Qt::Orientation orientation) : orientation_(orientation) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Leaves the middle half of the width and 40% of the height: a 20 by 20 rect gives a box
        // 10 wide and 8 high.
        const QRectF box =
            QRectF(rect).adjusted(rect.width() * 0.25, rect.height() * 0.3, -rect.width() * 0.25, -rect.height() * 0.3);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // A default QPalette is the application's, read at each paint, so the ink follows a change
        // of colours.
        const QColor ink =
            QPalette().color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
        painter->setPen(QPen(ink, qMax(1.0, rect.width() / 12.0)));
        QTransform turn;
        // QTransform applies the last call to a point first: the centre moves to the origin, the
        // turn happens there, and the centre moves back.
        if (orientation_ == Qt::Vertical) {
            // Pointing down: the horizontal chevrons turned a quarter round the centre.
            turn.translate(box.center().x(), box.center().y())
                .rotate(90)
                .translate(-box.center().x(), -box.center().y());
        }
        // Combined with the painter's transform, not put in its place, so an offset or scale set
        // by the caller still holds.
        painter->setTransform(turn, true);
        const qreal half = box.width() / 2;
        // Each chevron fills half the box: with the box from 5 to 15, the tips are at 10 and 15.
        for (const qreal left : {box.left(), box.left() + half}) {
            const QPolygonF chevron{
                {QPointF(left, box.top()), QPointF(left + half, box.center().y()), QPointF(left, box.bottom())}};
            painter->drawPolyline(chevron);
        }
        painter->restore();
    }

    QIconEngine* clone() const override { return new ChevronIconEngine(orientation_); }

private:
    Qt::Orientation orientation_;
};

enum class Shape { Box, Round };

// A crisp line just inside `rect`, `width` pixels wide.
void drawEdge(QPainter* painter, const QRect& rect, const QColor& colour, int width, Shape shape = Shape::Box) {
    // Too small a rect is left bare, since the two opposite edges would meet: at width 1 both
    // sides must be at least 3 pixels.
    if (rect.width() <= 2 * width || rect.height() <= 2 * width) return;
    painter->save();
    // Only the ellipse needs smoothing; straight edges stay sharp without it.
    painter->setRenderHint(QPainter::Antialiasing, shape == Shape::Round);
    painter->setBrush(Qt::NoBrush);
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    // A pen is centred on its path, so the path moves in by half the width: for 20 pixels and
    // width 2 it runs from 1 to 19 and the ink covers 0 to 20.
    const qreal half = width / 2.0;
    const QRectF inside = QRectF(rect).adjusted(half, half, -half, -half);
    if (shape == Shape::Round)
        painter->drawEllipse(inside);
    else
        painter->drawRect(inside);
    painter->restore();
}

bool hasFocus(const QStyleOption* option) { return (option->state & QStyle::State_HasFocus) != 0; }

// Focus shows as a frame two pixels wide, within the control's own edge.
constexpr int kFocusWidth = 2;

}  // namespace

// The base style paints first and the outlines go over its result, so its own edge cannot cover
// them. With outlines_ unset the base look is left as it is.
void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (!outlines_ || option == nullptr) return;
    switch (element) {
    case PE_IndicatorCheckBox: drawEdge(painter, option->rect, outlines_->boundary, 1); break;
    case PE_IndicatorRadioButton: drawEdge(painter, option->rect, outlines_->boundary, 1, Shape::Round); break;
    case PE_FrameLineEdit:
    case PE_PanelButtonCommand:
    case PE_PanelButtonBevel:
    case PE_PanelButtonTool:
        drawEdge(painter, option->rect, outlines_->boundary, 1);
        // One pixel in, so the focus frame leaves the boundary visible: the boundary takes pixel
        // 0, the focus pixels 1 and 2.
        if (hasFocus(option)) drawEdge(painter, option->rect.adjusted(1, 1, -1, -1), outlines_->focus, kFocusWidth);
        break;
    case PE_Frame: drawEdge(painter, option->rect, outlines_->boundary, 1); break;
    case PE_PanelMenu:
    case PE_FrameGroupBox:
    case PE_FrameMenu:
    case PE_FrameTabWidget:
    case PE_FrameDockWidget:
    case PE_PanelTipLabel: drawEdge(painter, option->rect, outlines_->boundary, 1); break;
    case PE_FrameFocusRect: {
        // On a chosen row (a list's current item) the focus colour may be the
        // highlight's own: there the highlighted text's colour shows instead.
        QColor colour = outlines_->focus;
        // The cast gives null for an option of another type; the plain focus colour is then used.
        const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        if (focus && focus->backgroundColor.isValid() &&
            std::abs(focus->backgroundColor.lightnessF() - colour.lightnessF()) < 0.3)
            colour = option->palette.color(QPalette::HighlightedText);
        drawEdge(painter, option->rect, colour, kFocusWidth);
        break;
    }
    default: break;
    }
}

// Only the tab's shape gets an edge here, again over what the base style drew.
void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (!outlines_ || option == nullptr) return;
    if (element != CE_TabBarTabShape) return;
    drawEdge(painter, option->rect, outlines_->boundary, 1);
    // Two pixels in, unlike the other controls: pixel 1 stays as the base drew it, between the
    // boundary at 0 and the focus frame at 2 and 3.
    if (hasFocus(option)) drawEdge(painter, option->rect.adjusted(2, 2, -2, -2), outlines_->focus, kFocusWidth);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (!outlines_ || option == nullptr) return;
    // Other complex controls keep the base drawing, with nothing added at this level.
    if (control != CC_ComboBox && control != CC_SpinBox) return;
    drawEdge(painter, option->rect, outlines_->boundary, 1);
    if (hasFocus(option)) drawEdge(painter, option->rect.adjusted(1, 1, -1, -1), outlines_->focus, kFocusWidth);
}

// With outlines on, a base width of 0 becomes 1 and a base width of 3 stays 3; every other metric
// passes through unchanged.
int ProgramStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int own = QProxyStyle::pixelMetric(metric, option, widget);
    // A menu's rows reach its edge unless it keeps room for a frame to draw the edge in.
    if (outlines_ && metric == PM_MenuPanelWidth) return std::max(own, 1);
    return own;
}

// The chevrons replace the toolbar extension arrows whether or not outlines are set. QIcon takes
// ownership of the engine passed to it, so nothing here deletes it.
QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    switch (which) {
    case SP_ToolBarHorizontalExtensionButton: return QIcon(new ChevronIconEngine(Qt::Horizontal));
    case SP_ToolBarVerticalExtensionButton: return QIcon(new ChevronIconEngine(Qt::Vertical));
    default: return QProxyStyle::standardIcon(which, option, widget);
    }
}

}  // namespace quorvane
