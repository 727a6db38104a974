// SPDX-License-Identifier: GPL-3.0-or-later
// What each key draws: its description after real clicks and presses, and
// the legend pixels it paints, which must stay inside the key at every zoom.
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "doubles.h"
#include "keyboard/key_button.h"
#include "keyboard/key_face.h"
#include "keyboard/key_painter.h"

namespace quorvane {
namespace {

using testing::Rig;

using Legends = std::vector<Legend>;

// Checks keys through two channels: the KeyFace value a button reports, and the pixels it paints.
// The state tests load a form from a Rig, drive it with mouse events or setters, and compare the
// face's legends, arrow and state flags. The pixel tests paint the same key with and without
// legends and take the differing pixels as the legends, so both paintings must agree in size, font
// and state. The vector made here lets a face's legends be compared directly with a table row.
Legends legendsOf(const KeyFace& face) { return Legends(face.legends.begin(), face.legends.end()); }

// One row of the table below. The text only labels failures. The clicks may include the key under
// test itself, and an empty list reads the face as it is after loading.
struct FaceCase {
    const char* what;
    KeyIndex key;
    std::vector<KeyIndex> clicksFirst;  // clicked, in order, before the key's face is read
    Legends legends;
    Arrow arrow;
    bool armed;
};

TEST(KeyFace, EachKeyShowsItsLegendsAndItsArmedMarkAfterRealClicks) {
    using enum LegendPlace;
    const FaceCase cases[] = {
        {"a letter fills its key", 0, {}, {{"A", Centre}}, Arrow::None, false},
        {"a named key", 110, {}, {{"NumLock", Centre}}, Arrow::None, false},
        {"shifted above, unshifted below", 27, {}, {{"!", Top}, {"1", Bottom}}, Arrow::None, false},
        {"the same in the larger font", 38, {}, {{"_", Top}, {"-", Bottom}}, Arrow::None, false},
        {"no shifted legend: the unshifted one stays below", 33, {}, {{"7", Bottom}}, Arrow::None, false},
        {"an arrow key draws no legend", 73, {}, {}, Arrow::Up, false},
        {"a clicked modifier is armed", 44, {44}, {{"SHT", Centre}}, Arrow::None, true},
        {"the next key disarms it", 44, {44, 0}, {{"SHT", Centre}}, Arrow::None, false},
        {"the other Shift key keeps its own mark", 51, {44}, {{"SHT", Centre}}, Arrow::None, false},
        {"a second click disarms", 45, {45, 45}, {{"CTR", Centre}}, Arrow::None, false},
        {"modifiers arm together", 47, {45, 47}, {{"ALT", Centre}}, Arrow::None, true},
        {"Caps Lock stays marked over letters", 43, {43, 0, 1}, {{"CL", Centre}}, Arrow::None, true},
        {"a letter is never armed", 0, {44, 0}, {{"A", Centre}}, Arrow::None, false},
    };
    // Each row gets its own Rig and form, because armed modifiers and Caps Lock outlast a click
    // and would otherwise leak into the next row.
    for (const FaceCase& c : cases) {
        Rig rig;
        auto form = rig.loaded();
        // Order matters here: 44 then 0 leaves Shift unarmed because the letter uses it up, while
        // 43 then 0 and 1 leaves Caps Lock marked.
        for (const KeyIndex index : c.clicksFirst) QTest::mouseClick(form->keyPad().button(index), Qt::LeftButton);
        const KeyFace face = form->keyPad().button(c.key)->face();
        EXPECT_EQ(legendsOf(face), c.legends) << c.what;
        EXPECT_EQ(face.arrow, c.arrow) << c.what;
        EXPECT_EQ(face.state.armed, c.armed) << c.what;
        // A click ends with its release, so even the key clicked last must no longer read as
        // pressed.
        EXPECT_FALSE(face.state.pressed) << c.what;
        EXPECT_FALSE(face.state.scanHighlighted) << c.what;
        EXPECT_EQ(face.state.dwell, 0) << c.what;
    }
}

TEST(KeyFace, APressedKeyLooksPressedUntilTheButtonComesUp) {
    Rig rig;
    auto form = rig.loaded();
    KeyButton* key = form->keyPad().button(0);
    // Press and release are sent separately because the face has to be read between them;
    // mouseClick would already have finished both.
    QTest::mousePress(key, Qt::LeftButton, {}, key->rect().center());
    EXPECT_TRUE(key->face().state.pressed);
    QTest::mouseRelease(key, Qt::LeftButton, {}, key->rect().center());
    EXPECT_FALSE(key->face().state.pressed);
    // Slid off before the release: no longer down, and nothing typed.
    QTest::mousePress(key, Qt::LeftButton, {}, key->rect().center());
    // The point lies 20 pixels beyond the bottom right corner, so the key must come up on the move
    // alone, before the button is released.
    QTest::mouseMove(key, key->rect().bottomRight() + QPoint(20, 20));
    EXPECT_FALSE(key->face().state.pressed);
    QTest::mouseRelease(key, Qt::LeftButton, {}, key->rect().bottomRight() + QPoint(20, 20));
    // Two presses but one text: the first was released on the key and typed, the second was
    // released outside it.
    EXPECT_EQ(rig.sender.sent, std::vector<std::string>{"{a}"});
}

TEST(KeyFace, HoverFillAndScanOutlineAreStatesOfTheKeyNotLayersOverIt) {
    Rig rig;
    auto form = rig.loaded();
    KeyButton* key = form->keyPad().button(0);
    // A fill or outline built as an overlay widget would raise this count, so it is taken before
    // either state is set.
    const int childrenBefore = static_cast<int>(key->children().size());
    key->setDwellFraction(0.4);
    key->setScanHighlighted(true);
    EXPECT_DOUBLE_EQ(key->face().state.dwell, 0.4);
    EXPECT_TRUE(key->face().state.scanHighlighted);
    // The dwell fraction runs from 0 to 1, so 7 must be stored as 1.
    key->setDwellFraction(7);
    EXPECT_DOUBLE_EQ(key->face().state.dwell, 1) << "clamped";
    EXPECT_EQ(static_cast<int>(key->children().size()), childrenBefore);
    // The accessible name is still the key's caption, whatever it draws.
    EXPECT_EQ(form->keyPad().button(27)->accessibleName(), QStringLiteral("! 1"));
}

// The pixels where the key differs from the same key drawn without legends.
QRect legendPixels(const QImage& drawn, const QImage& blank, QRect* upper = nullptr, QRect* lower = nullptr) {
    // Starts as a null rectangle. Uniting it with a pixel yields that pixel, so the result is the
    // bounding box of all differences, and stays null if the images match.
    QRect all;
    // For a height of 60 this is 30: rows 0 to 29 count as upper and 30 to 59 as lower. With an
    // odd height the middle row falls to the lower half.
    const int middle = drawn.height() / 2;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            // Colours are compared exactly and by the same coordinates, so both images must have
            // the same size and any other difference in painting would count as a legend.
            if (drawn.pixel(x, y) == blank.pixel(x, y)) continue;
            const QRect pixel(x, y, 1, 1);
            all |= pixel;
            // Found pixels are added to what the caller passes in, which is never reset here, so
            // callers hand over fresh empty rectangles.
            if (upper && y < middle) *upper |= pixel;
            if (lower && y >= middle) *lower |= pixel;
        }
    return all;
}

// Starts from the key's live face and clears only legends and arrow. Armed, pressed and dwell
// state stay, so fill and edge match the real key and cancel out in the comparison.
QImage withoutLegends(const KeyButton& key) {
    KeyFace face = key.face();
    face.legends = {};
    face.arrow = Arrow::None;
    QImage image(key.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill the pixels the painter leaves
    // alone would differ at random.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    KeyPainter(painter, key.font()).draw(key.rect(), face);
    return image;
}

// Paints through the widget itself, unlike withoutLegends, which calls KeyPainter directly. The
// empty region means the whole widget, and the empty flags also leave out child widgets.
QImage drawn(KeyButton& key) {
    QImage image(key.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The key alone, without the window background behind its rounded corners.
    key.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

struct BoundsCase {
    KeyIndex key;
    bool twoLines;  // legends above and below the middle
};

TEST(KeyFace, LegendPixelsLieInsideTheKeyAtEveryZoom) {
    // Key 33 is not a two-line key, since it has a legend only below. Key 73 draws an arrow, which
    // withoutLegends also removes, so the arrow is measured like a legend.
    const BoundsCase cases[] = {{0, false}, {110, false}, {57, false}, {27, true},  {38, true},
                                {81, true}, {33, false},  {73, false}, {44, false}, {102, false}};
    for (const char* zoom : {"100", "200"}) {
        Rig rig;
        // The zoom is stored before the form is loaded, and each zoom has a Rig of its own.
        rig.settings.write("Quorvane", "Options", "Zoom", zoom);
        auto form = rig.loaded();
        QTest::mouseClick(form->keyPad().button(44), Qt::LeftButton);  // SHT armed: drawn in bold
        for (const BoundsCase& c : cases) {
            KeyButton& key = *form->keyPad().button(c.key);
            QRect upper, lower;
            const QRect legends = legendPixels(drawn(key), withoutLegends(key), &upper, &lower);
            const QString where = QStringLiteral("key %1 at %2 %").arg(c.key).arg(zoom);
            // Stops the test when nothing was drawn, since the bounds checks below would have no
            // pixels to judge.
            ASSERT_FALSE(legends.isEmpty()) << where.toStdString();
            SCOPED_TRACE(QStringLiteral("legend pixels %1,%2 %3x%4 in a %5x%6 key")
                             .arg(legends.x())
                             .arg(legends.y())
                             .arg(legends.width())
                             .arg(legends.height())
                             .arg(key.width())
                             .arg(key.height())
                             .toStdString());
            // Inside the edge, which is the key's outermost pixel on every side.
            EXPECT_TRUE(key.rect().adjusted(1, 1, -1, -1).contains(legends)) << where.toStdString();
            if (c.twoLines) {
                EXPECT_FALSE(upper.isEmpty()) << where.toStdString();
                EXPECT_FALSE(lower.isEmpty()) << where.toStdString();
            }
        }
        // The legends grow with the zoom.
        KeyButton& a = *form->keyPad().button(0);
        const QRect letter = legendPixels(drawn(a), withoutLegends(a));
        // The minimum is 6 pixels at zoom 100 and 12 at 200. The string_view makes this compare
        // the characters; == on two char pointers would compare addresses.
        EXPECT_GE(letter.height(), std::string_view(zoom) == "200" ? 12 : 6) << zoom;
    }
}

TEST(KeyFace, FourLegendsTakeTheirOwnCornersOfTheKey) {
    using enum LegendPlace;
    const QRect bounds(0, 0, 60, 60);
    const QFont font(QStringLiteral("DejaVu Serif"), 9);
    // Paints a face straight through KeyPainter, with no button or form, so the size, font and
    // legends are fixed by this test alone.
    const auto render = [&](std::initializer_list<Legend> legends) {
        KeyFace face;
        for (const Legend& legend : legends) face.legends.add(legend.text, legend.place);
        QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        KeyPainter(painter, font).draw(bounds, face);
        return image;
    };
    const QImage blank = render({});
    // The 60 pixel width without its one-pixel edge splits into columns 1 to 29 and 30 to 58, and
    // both areas span rows 1 to 58.
    const QRect leftHalf(1, 1, 29, 58), rightHalf(30, 1, 29, 58);
    const struct {
        LegendPlace place;
        QRect area;
        bool upper;
    } corners[] = {
        {Top, leftHalf, true}, {Bottom, leftHalf, false}, {TopRight, rightHalf, true}, {BottomRight, rightHalf, false}};
    for (const auto& corner : corners) {
        // Each legend alone, with the other three present so the layout is the four-legend one.
        std::vector<Legend> others;
        // The four places differ, so exactly three entries remain and the indices 0 to 2 used
        // below exist.
        for (const auto& other : corners)
            if (other.place != corner.place) others.push_back({"", other.place});
        const QImage one = render({{"W", corner.place}, others[0], others[1], others[2]});
        QRect upper, lower;
        const QRect pixels = legendPixels(one, blank, &upper, &lower);
        ASSERT_FALSE(pixels.isEmpty()) << static_cast<int>(corner.place);
        EXPECT_TRUE(corner.area.contains(pixels)) << static_cast<int>(corner.place);
        // The half opposite the corner must be empty, so a legend reaching across the middle fails
        // here too.
        EXPECT_TRUE(corner.upper ? lower.isEmpty() : upper.isEmpty()) << static_cast<int>(corner.place);
    }
}

}  // namespace
}  // namespace quorvane
