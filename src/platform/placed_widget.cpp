// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/placed_widget.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace quorvane {

// Keeps a widget's place in twips and derives its pixel rectangle from them. screenTwipsPerPixel
// gives the scale: at 96 DPI it is 1440 / 96 = 15, which is also the fallback when there is no
// screen or the DPI is not positive. The setters for left, top, width and height check the value
// in pixels at the current scale, store the twips and call apply, which derives the whole
// rectangle again, so rounding errors do not add up.
TwipsPerPixel screenTwipsPerPixel(const QWidget* widget) {
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {};
    const double dpiX = screen->logicalDotsPerInchX();
    const double dpiY = screen->logicalDotsPerInchY();
    return {dpiX > 0 ? kTwipsPerInch / dpiX : 15.0, dpiY > 0 ? kTwipsPerInch / dpiY : 15.0};
}

int twipsToPixels(double twips, double twipsPerPixel) {
    return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
}

QRect pixelRect(TwipsPerPixel tpp, double left, double top, double width, double height) {
    const int x = twipsToPixels(left, tpp.x);
    const int y = twipsToPixels(top, tpp.y);
    const int right = twipsToPixels(left + width, tpp.x);
    const int bottom = twipsToPixels(top + height, tpp.y);
    // At 15 twips per pixel, left 20 and width 20 give edges 1.33 and 2.67, rounded to 1 and 3:
    // two pixels wide, and a neighbour at 40 starts at 3. Rounding the width by itself would give
    // 1 and leave a gap.
    return QRect(x, y, std::max(0, right - x), std::max(0, bottom - y));
}

void processPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

PlacedWidget::PlacedWidget(QWidget* widget, TwipsPerPixel tpp, float left, float top, float width, float height)
    : widget_(widget), tpp_(tpp), left_(left), top_(top), width_(width), height_(height) {
    apply();
}

bool PlacedWidget::acceptsPosition(float twips, double tpp) const {
    // A position may be negative, so its magnitude is what is limited.
    return std::isfinite(twips) && std::fabs(twips / tpp) <= kLargestPixelSize;
}

bool PlacedWidget::acceptsSize(float twips, double tpp) const {
    return std::isfinite(twips) && twips >= 0 && twips / tpp <= kLargestPixelSize;
}

bool PlacedWidget::setLeft(float twips) {
    if (!widget_ || !acceptsPosition(twips, tpp_.x)) return false;
    left_ = twips;
    apply();
    return true;
}

bool PlacedWidget::setTop(float twips) {
    if (!widget_ || !acceptsPosition(twips, tpp_.y)) return false;
    top_ = twips;
    apply();
    return true;
}

bool PlacedWidget::setWidth(float twips) {
    if (!widget_ || !acceptsSize(twips, tpp_.x)) return false;
    width_ = twips;
    apply();
    return true;
}

bool PlacedWidget::setHeight(float twips) {
    if (!widget_ || !acceptsSize(twips, tpp_.y)) return false;
    height_ = twips;
    apply();
    return true;
}

void PlacedWidget::move(float left, float top) {
    // The two are judged separately: a refused left does not keep top from changing.
    setLeft(left);
    setTop(top);
}

void PlacedWidget::setVisible(bool visible) {
    if (!widget_) return;
    visible_ = visible;
    widget_->setVisible(visible);
}

void PlacedWidget::setTwipsPerPixel(TwipsPerPixel tpp) {
    tpp_ = tpp;
    apply();
}

void PlacedWidget::apply() {
    // The QPointer turns null when Qt deletes the widget; the stored twips stay readable.
    if (!widget_) return;
    widget_->setGeometry(pixelRect(tpp_, left_, top_, width_, height_));
}

}  // namespace quorvane
