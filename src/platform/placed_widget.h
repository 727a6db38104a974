// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The forms layer: controls placed in twips exactly as set, shown in pixels
// derived from the screen's logical DPI. Twips are never recomputed from pixels.
#include <QPointer>
#include <QWidget>

namespace quorvane {

inline constexpr double kTwipsPerInch = 1440.0;

struct TwipsPerPixel {
    double x = 15.0;
    double y = 15.0;
};

// From the logical DPI of the screen the widget is on (the primary one before it is shown).
TwipsPerPixel screenTwipsPerPixel(const QWidget* widget = nullptr);

// Nearest whole pixel, halves to the even number.
int twipsToPixels(double twips, double twipsPerPixel);

// The pixel rectangle of a place in twips; edges are rounded, not sizes, so
// that controls laid edge to edge in twips stay edge to edge.
QRect pixelRect(TwipsPerPixel tpp, double left, double top, double width, double height);

// Lets pending window events run, handlers included, from inside a handler.
void processPendingEvents();

enum class DragMode { Manual = 0, Automatic = 1 };

// Sizes beyond this many pixels are refused, as a window cannot hold them.
inline constexpr int kLargestPixelSize = 32767;

class PlacedWidget {
public:
    PlacedWidget() = default;
    PlacedWidget(QWidget* widget, TwipsPerPixel tpp, float left, float top, float width, float height);

    QWidget* widget() const { return widget_; }
    explicit operator bool() const { return widget_ != nullptr; }

    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }
    bool isVisible() const { return visible_; }
    DragMode dragMode() const { return dragMode_; }

    // Each returns false, changing nothing, when the value cannot be taken.
    bool setLeft(float twips);
    bool setTop(float twips);
    bool setWidth(float twips);
    bool setHeight(float twips);
    void move(float left, float top);
    void setVisible(bool visible);
    void setDragMode(DragMode mode) { dragMode_ = mode; }

    // A new DPI re-derives the pixels from the twips held.
    void setTwipsPerPixel(TwipsPerPixel tpp);
    TwipsPerPixel twipsPerPixel() const { return tpp_; }

private:
    bool acceptsPosition(float twips, double tpp) const;
    bool acceptsSize(float twips, double tpp) const;
    void apply();

    QPointer<QWidget> widget_;
    TwipsPerPixel tpp_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    DragMode dragMode_ = DragMode::Manual;
};

}  // namespace quorvane
