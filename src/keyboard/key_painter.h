// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws a key from its description: face, edge and pressed look, hover fill,
// legends or arrow, and the scanning outline, all in one pass. Every key is
// drawn by this one class; the platform style plays no part, so a colour
// scheme is drawn as chosen and no bevel is computed per key.
#include <QColor>
#include <QFont>
#include <QRect>

#include "keyboard/key_face.h"

class QPainter;

namespace quorvane {

QColor toQColor(Rgb colour);

class KeyPainter {
public:
    // `font` is the legends' font; an armed key shows it in bold.
    KeyPainter(QPainter& painter, const QFont& font);

    void draw(const QRect& bounds, const KeyFace& face);

    // The scanning outline's width in pixels, drawn wholly inside the key.
    static constexpr int kScanOutlineWidth = 4;
    // How far legends and arrow move while the key is held down.
    static constexpr int kPressedShift = 1;

private:
    void drawFace(const QRect& bounds, const KeyFace& face);
    static void drawFaceOnto(QPainter& painter, const QRect& bounds, const KeyFace& face);
    void drawDwell(const QRect& bounds, const KeyFace& face);
    void drawLegends(const QRect& bounds, const KeyFace& face);
    void drawArrow(const QRect& bounds, const KeyFace& face);
    void drawScanOutline(const QRect& bounds, const KeyFace& face);

    QPainter& painter_;
    const QFont& font_;
};

}  // namespace quorvane
