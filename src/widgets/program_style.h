// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's widget style for the panels and menus, with two changes:
// - the menu bar's overflow button gets an icon drawn in code. The style's own
//   is a PNG file, and reading it makes Qt look through every image-format
//   plugin at start, for a button that shows only when the menus do not fit;
// - under the program's own colour schemes every control's edge and focus
//   frame is drawn in colours that stand out from the window: styles derive
//   their outlines from the window's colour, which leaves them black on black.
#include <QColor>
#include <QProxyStyle>

#include <optional>

namespace quorvane {

// The colours every control's boundary and focus frame are drawn in.
struct ControlOutlines {
    QColor boundary;
    QColor focus;
};

class ProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    ProgramStyle() = default;

    // None: the style's own drawing (the desktop's colours).
    void setOutlines(std::optional<ControlOutlines> outlines) { outlines_ = std::move(outlines); }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    std::optional<ControlOutlines> outlines_;
};

}  // namespace quorvane
