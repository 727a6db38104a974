// SPDX-License-Identifier: GPL-3.0-or-later
// The colour schemes as a person sees them: the window's own image, grabbed
// after real clicks, measured as WCAG measures contrast.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

#include "doubles.h"
#include "keyboard/key_button.h"
#include "look/colour_scheme.h"
#include "look/look_options.h"

namespace quorvane {
namespace {

using testing::Rig;

// Judges the colour schemes from the pixels of a grabbed window rather than from the colours the
// code asked for. Shown stores the scheme and legend size, loads and shows the window, and hands
// out key rectangles in the coordinates of its image. From such a rectangle faceOf takes the
// commonest colour as the key's face, and inkOf then finds the pixel that contrasts most with that
// face, so the face has to be measured first. The tests compare these colours by contrast ratio or
// luminance.
constexpr int kKeyA = 0;
constexpr int kLeftShift = 44;
constexpr int kEnter = 57;

// The casts are needed because qRed and its fellows return int, which braces would refuse to
// narrow. Alpha is dropped.
Rgb rgbOf(QRgb pixel) {
    return {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
            static_cast<std::uint8_t>(qBlue(pixel))};
}

// The window must be an ancestor of the widget for mapTo to work. The result indexes a grabbed
// image directly at a device pixel ratio of 1.
QRect rectIn(const QWidget& window, const QWidget& widget) {
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// The colour most pixels of the area have, leaving out those the predicate refuses.
template <typename Keep>
Rgb mostCommonColour(const QImage& image, const QRect& area, Keep keep) {
    std::map<QRgb, int> counts;
    // QRect's bottom() and right() are the last row and column inside, hence the inclusive bounds.
    // Alpha is forced to opaque before counting, so equal colours share one entry.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (keep(QPoint(x, y))) ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    // Starting below zero lets the first entry win. On a tie the lower pixel value stays, since
    // the map runs in ascending order and the comparison is strict; with no pixel kept the result
    // is black.
    int most = -1;
    for (const auto& [pixel, count] : counts)
        if (count > most) std::tie(best, most) = std::tie(pixel, count);
    return rgbOf(best);
}

// The two-pixel inset keeps the key's edge out of the count.
Rgb faceOf(const QImage& image, const QRect& key) {
    return mostCommonColour(image, key.adjusted(2, 2, -2, -2), [](QPoint) { return true; });
}

// The legend's ink: the pixel inside the key that stands out most from its face.
Rgb inkOf(const QImage& image, const QRect& key, Rgb face) {
    // Starting from the face means that a key without a legend returns the face itself, a contrast
    // of 1, which fails the tests' limits.
    Rgb ink = face;
    for (int y = key.top() + 2; y <= key.bottom() - 2; ++y)
        for (int x = key.left() + 2; x <= key.right() - 2; ++x) {
            const Rgb pixel = rgbOf(image.pixel(x, y));
            if (contrastRatio(pixel, face) > contrastRatio(ink, face)) ink = pixel;
        }
    return ink;
}

struct Shown {
    Rig rig;
    std::unique_ptr<KeyboardWindow> form;

    // Both options must be stored before the window loads. A window that is not exposed is
    // reported, but the test goes on.
    explicit Shown(const char* colours, const char* legendSize = "") {
        rig.settings.write("Quorvane", "Options", "Colours", colours);
        rig.settings.write("Quorvane", "Options", "LegendSize", legendSize);
        form = rig.loaded();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    ~Shown() {
        // The palette is the application's: later tests start from the desktop's.
        form->look().setScheme(ColourScheme::System);
    }
    QRect key(int index) const { return rectIn(*form, *form->keyPad().button(index)); }
    // RGB32 gives pixel() one known layout whatever format the grab came in.
    QImage image() const { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST(Colours, HighContrastMeetsItsThreeContrastsOnScreen) {
    Shown shown("1");
    QTest::mouseClick(shown.form->keyPad().button(kLeftShift), Qt::LeftButton);
    ASSERT_TRUE(shown.form->keyPad().button(kLeftShift)->isBold());
    // One image taken after the click serves the whole test, so the armed and unarmed faces come
    // from the same drawing.
    const QImage image = shown.image();

    const Rgb face = faceOf(image, shown.key(kKeyA));
    EXPECT_GE(contrastRatio(inkOf(image, shown.key(kKeyA), face), face), 7.0);

    // The window between the keys: every pixel of the keys' block outside every key.
    QRect block;
    std::vector<QRect> keys;
    // Some indexes have no button and some buttons are hidden; neither may widen the block or mask
    // pixels in it.
    for (int index = 0; index <= kHighestKeyIndex; ++index)
        if (const KeyButton* key = shown.form->keyPad().button(index); key && key->isVisible()) {
            keys.push_back(shown.key(index));
            block |= keys.back();
        }
    // What is left of the block is the gaps, where the window's own colour prevails.
    const Rgb between = mostCommonColour(image, block, [&keys](QPoint point) {
        for (const QRect& key : keys)
            if (key.contains(point)) return false;
        return true;
    });
    EXPECT_GE(contrastRatio(face, between), 3.0);

    const Rgb armed = faceOf(image, shown.key(kLeftShift));
    EXPECT_GE(contrastRatio(armed, face), 3.0);
    EXPECT_GE(contrastRatio(inkOf(image, shown.key(kLeftShift), armed), armed), 7.0);
}

TEST(Colours, TheScanningHighlightAndTheHoverFillStandOutInHighContrast) {
    Shown shown("1");
    KeyButton* key = shown.form->keyPad().button(kEnter);
    // Measured before the highlight goes on, as the reference for both marks.
    const Rgb face = faceOf(shown.image(), shown.key(kEnter));
    key->setScanHighlighted(true);
    // The outline's corner pixel, inside the key.
    const QRect area = shown.key(kEnter);
    // Sampled one pixel in from the left side, halfway down.
    EXPECT_GE(contrastRatio(rgbOf(shown.image().pixel(area.left() + 1, area.center().y())), face), 3.0);
    // The highlight is taken off first so that the fill is measured by itself.
    key->setScanHighlighted(false);
    key->setDwellFraction(1.0);
    EXPECT_GE(contrastRatio(rgbOf(shown.image().pixel(area.left() + 4, area.top() + 4)), face), 3.0);
}

TEST(Colours, DarkIsLightLegendsOnDarkKeysAndSystemBringsTheDesktopBack) {
    // Read before a scheme is applied, to compare with after the inner scope has destroyed the
    // window.
    const QColor desktopWindow = QApplication::palette().color(QPalette::Window);
    {
        Shown shown("2");
        const QImage image = shown.image();
        const Rgb face = faceOf(image, shown.key(kKeyA));
        EXPECT_LT(relativeLuminance(face), 0.1);
        EXPECT_GT(relativeLuminance(inkOf(image, shown.key(kKeyA), face)), 0.5);
        EXPECT_EQ(shown.rig.settings.read("Quorvane", "Options", "Colours", ""), "2");
        // The switch is made on the open window, so it must both repaint the keys and rewrite the
        // stored option.
        shown.form->look().setScheme(ColourScheme::System);
        EXPECT_EQ(shown.rig.settings.read("Quorvane", "Options", "Colours", ""), "0");
        EXPECT_GT(relativeLuminance(faceOf(shown.image(), shown.key(kKeyA))), 0.7);
    }
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), desktopWindow);
}

TEST(Colours, LargerLegendsGrowButStayInsideEveryKey) {
    auto inkHeight = [](const QImage& image, const QRect& key) {
        const Rgb face = faceOf(image, key);
        // The limits start crossed over, so the first ink pixel sets both; a key with no ink gives
        // a negative height. The contrast limit of 3 leaves out faint smoothing pixels.
        int top = key.bottom(), bottom = key.top();
        for (int y = key.top() + 1; y < key.bottom(); ++y)
            for (int x = key.left() + 1; x < key.right(); ++x)
                if (contrastRatio(rgbOf(image.pixel(x, y)), face) > 3.0) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top;
    };
    Shown normal("1");
    const int normalHeight = inkHeight(normal.image(), normal.key(kKeyA));
    Shown largest("1", "180");
    const QImage image = largest.image();
    // The ink must grow by more than a quarter, in whole pixels: from 12 the limit is 15, so 16 is
    // the least that passes.
    EXPECT_GT(inkHeight(image, largest.key(kKeyA)), normalHeight * 5 / 4);
    // No legend runs over its key's edge ring (the yellow edge stays yellow).
    const Rgb edge = keyColoursOf(ColourScheme::HighContrast).edge;
    for (int index = 0; index <= kHighestKeyIndex; ++index) {
        const KeyButton* key = largest.form->keyPad().button(index);
        // Left out are indexes without a visible button and the arrow keys.
        if (!key || !key->isVisible() || key->arrow() != Arrow::None) continue;
        const QRect area = largest.key(index);
        // A key the designed window cuts off shows only in part.
        if (!key->parentWidget()->rect().contains(key->geometry())) continue;
        // Walks the outermost rows, three pixels clear of the corners. A ratio near 1 means the
        // pixel still has the edge colour; a legend drawn over it would push the ratio up.
        for (int x = area.left() + 3; x <= area.right() - 3; ++x)
            for (const int y : {area.top(), area.bottom()})
                EXPECT_LT(contrastRatio(rgbOf(image.pixel(x, y)), edge), 1.5) << "key " << index << " at " << x;
        for (int y = area.top() + 3; y <= area.bottom() - 3; ++y)
            for (const int x : {area.left(), area.right()})
                EXPECT_LT(contrastRatio(rgbOf(image.pixel(x, y)), edge), 1.5) << "key " << index << " at " << y;
    }
}

}  // namespace
}  // namespace quorvane
