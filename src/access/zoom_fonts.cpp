// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/zoom_fonts.h"

#include <QFont>
#include <QVariant>
#include <QWidget>
#include <utility>
#include <vector>

namespace quorvane {
namespace {

// The point size a widget's own font has at 100 %.
constexpr const char* kBaseSizeProperty = "quorvaneUnzoomedPointSize";
// The point size this code last gave it, to tell a font set meanwhile.
constexpr const char* kZoomedSizeProperty = "quorvaneZoomedPointSize";

void zoomFont(QWidget* widget, double shown, double previousFactor, double factor) {
    QFont font = widget->font();
    if (shown <= 0) return;  // a pixel-sized font: left as it is
    const QVariant base = widget->property(kBaseSizeProperty);
    const QVariant zoomed = widget->property(kZoomedSizeProperty);
    const bool setMeanwhile = !base.isValid() || zoomed.toDouble() != shown;
    const double unzoomed = setMeanwhile ? shown / previousFactor : base.toDouble();
    font.setPointSizeF(unzoomed * factor);
    widget->setFont(font);
    widget->setProperty(kBaseSizeProperty, unzoomed);
    widget->setProperty(kZoomedSizeProperty, font.pointSizeF());
}

}  // namespace

void zoomFonts(QWidget* root, int previousPercent, int percent) {
    const double previousFactor = previousPercent / 100.0;
    const double factor = percent / 100.0;
    // Children that inherit their font follow the root; only fonts set on a
    // widget itself need their own pass. Sizes are read before any change,
    // as a set font may still take its size from the parent.
    std::vector<std::pair<QWidget*, double>> widgets{{root, root->font().pointSizeF()}};
    for (QWidget* child : root->findChildren<QWidget*>())
        if (child->testAttribute(Qt::WA_SetFont)) widgets.emplace_back(child, child->font().pointSizeF());
    for (const auto& [widget, shown] : widgets) zoomFont(widget, shown, previousFactor, factor);
}

}  // namespace quorvane
