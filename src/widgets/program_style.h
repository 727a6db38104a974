// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's widget style for the panels and menus, with one change: the
// menu bar's overflow button gets an icon drawn in code. The style's own is a
// PNG file, and reading it makes Qt look through every image-format plugin
// at start, for a button that shows only when the menus do not fit.
#include <QProxyStyle>

namespace quorvane {

class ProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    ProgramStyle() = default;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace quorvane
