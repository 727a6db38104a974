// SPDX-License-Identifier: GPL-3.0-or-later
// High Contrast and Dark reach every control, measured on the rendered
// pixels as WCAG 2.2 measures contrast: text at 7:1 at least against its
// background; a control's edge, its state mark (tick, chosen dot) and its
// focus frame at 3:1 at least against what surrounds them.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "look/colour_scheme.h"
#include "look/look_options.h"
#include "widgets/caption_widgets.h"

namespace quorvane {
namespace {

// Draws single controls under a colour scheme and reduces the grabbed pixels to contrast ratios
// for text, edge, state mark and focus. The ControlContrast fixture applies the scheme before each
// test and returns to System afterwards. Stage then takes a fresh control, puts it on a small
// window and grabs it with or without focus; the measure functions turn those images into ratios,
// which the tests hold against their limits. Menus and tooltips are windows of their own and are
// grabbed directly. The last test checks that System leaves the desktop's look as it was.
Rgb rgbOf(QRgb pixel) {
    return {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
            static_cast<std::uint8_t>(qBlue(pixel))};
}

// The commonest colour stands for the background, which holds as long as text or marks cover less
// of the area than what is behind them. An area without pixels gives black.
Rgb mostCommonColour(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (const auto& [pixel, count] : counts)
        if (count > most) std::tie(best, most) = std::tie(pixel, count);
    return rgbOf(best);
}

// The strongest contrast of any pixel of the area against `against`.
double bestContrast(const QImage& image, const QRect& area, Rgb against) {
    // 1 is the ratio of a colour with itself, so an empty area, or one in the reference colour
    // throughout, stays at 1 and fails the limits.
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrastRatio(rgbOf(image.pixel(x, y)), against));
    return best;
}

// Text against the colour most of its area has.
double textContrast(const QImage& image, const QRect& area) {
    // A single strong pixel decides, so smoothed pixels around the strokes do not pull the result
    // down.
    return bestContrast(image, area, mostCommonColour(image, area));
}

// The weakest of the four sides: each side's best contrast against what is
// around, on its two outermost lines and its middle half (round corners aside).
double edgeContrast(const QImage& image, const QRect& box, Rgb around) {
    // For a box 40 wide and 20 high these are 10 and 5: the top strip starts 10 pixels in and is
    // 20 long, the left one starts 5 down and is 10 long. bottom() is the last row inside, so
    // starting one above it covers the last two rows.
    const int w = box.width() / 4, h = box.height() / 4;
    const QRect sides[] = {
        {box.left() + w, box.top(), box.width() - 2 * w, 2},
        {box.left() + w, box.bottom() - 1, box.width() - 2 * w, 2},
        {box.left(), box.top() + h, 2, box.height() - 2 * h},
        {box.right() - 1, box.top() + h, 2, box.height() - 2 * h},
    };
    // 21 is the highest ratio there is, black on white, so the first side replaces it or equals
    // it. A missing side brings the whole result down.
    double weakest = 21;
    for (const QRect& side : sides) weakest = std::min(weakest, bestContrast(image, side, around));
    return weakest;
}

// What focus changed: the strongest contrast of a changed pixel against what
// was there without focus; 1 when fewer than a few pixels changed.
double focusContrast(const QImage& focused, const QImage& plain) {
    // Counts the pixels that changed by 3:1 or more. Both images must have the same size, since
    // plain is read at the focused image's coordinates.
    int changed = 0;
    double best = 1;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x) {
            const double contrast = contrastRatio(rgbOf(focused.pixel(x, y)), rgbOf(plain.pixel(x, y)));
            if (contrast >= 3) ++changed;
            best = std::max(best, contrast);
        }
    // Seven strongly changed pixels still count as no focus mark; eight let the best ratio
    // through.
    return changed >= 8 ? best : 1;
}

// A value that was not measured stays at the maximum and passes, which is why the mark is checked
// just for cases that have one.
struct Measures {
    double text = 21;
    double edge = 21;
    double mark = 21;  // a checked control's mark against the box it is in
};

// One control on a window of the scheme's colour, grabbed as drawn.
class Stage {
public:
    // Takes ownership: setParent makes the control a child of host_, which deletes it when the
    // Stage goes. Controls must therefore come from new, and callers may not use them after the
    // Stage.
    explicit Stage(QWidget* control) : control_(control) {
        host_.setAutoFillBackground(true);
        // The 24 extra pixels leave a margin of 12 around the control, which shows the window's
        // colour next to its edge. A control with a fixed size keeps it through the resize below.
        host_.resize(control->sizeHint().expandedTo(QSize(120, 24)) + QSize(24, 24));
        control->setParent(&host_);
        control->move(12, 12);
        control->resize(control->sizeHint().expandedTo(QSize(control->sizeHint().width(), 20)));
        // Shown after the control was added, because a child added to a visible window stays
        // hidden until it is shown itself.
        host_.show();
        host_.activateWindow();
        // Keyboard focus takes effect in the active window, so without this the focused grab could
        // look like the plain one.
        QApplication::setActiveWindow(&host_);
        QApplication::processEvents();
    }
    QImage grab(bool focused) {
        if (focused)
            control_->setFocus(Qt::TabFocusReason);
        else
            control_->clearFocus();
        // Lets the focus change and its repaint happen before the grab.
        QApplication::processEvents();
        return host_.grab().toImage();
    }
    // Moves a rectangle from the control's coordinates to those of the grabbed host image.
    QRect inHost(const QRect& rect) const { return rect.translated(control_->pos()); }
    QWidget& control() { return *control_; }

private:
    QWidget host_;
    QWidget* control_;
};

// An indicator (check box, radio button) and its label, checked and not.
template <typename Button>
Measures measureIndicator(const char* caption, QStyle::SubElement indicator, QStyle::SubElement contents, Rgb window,
                          bool checked) {
    auto* button = new Button(QString::fromUtf8(caption));
    Stage stage(button);
    QStyleOptionButton option;
    // Filled after the Stage has sized the button, because the style works out both rectangles
    // from the option's current rectangle.
    option.initFrom(button);
    const QRect box = stage.inHost(button->style()->subElementRect(indicator, &option, button));
    const QRect label = stage.inHost(button->style()->subElementRect(contents, &option, button));
    button->setChecked(false);
    const QImage unchecked = stage.grab(false);
    Measures measured;
    // Text and edge are measured unchecked in both cases; the checked image serves the mark alone.
    measured.text = textContrast(unchecked, label);
    measured.edge = edgeContrast(unchecked, box, window);
    if (checked) {
        button->setChecked(true);
        const QImage image = stage.grab(false);
        // The mark is compared with the inside of the unchecked box, so a style that recolours the
        // whole box on checking counts as well as one that draws a tick. The inset of 3 keeps the
        // edge out.
        const Rgb fill = mostCommonColour(unchecked, box.adjusted(3, 3, -3, -3));
        measured.mark = bestContrast(image, box.adjusted(3, 3, -3, -3), fill);
    }
    return measured;
}

// A control whose own rectangle is its edge; its text inside.
Measures measureBoxed(QWidget* control, Rgb window, std::function<QRect(QWidget&)> textArea = {}) {
    Stage stage(control);
    const QImage image = stage.grab(false);
    Measures measured;
    const QRect box = stage.inHost(control->rect());
    measured.edge = edgeContrast(image, box, window);
    // textArea works in the control's own coordinates and is called once the control is laid out.
    // Without one, the text is looked for in the whole box less a 3-pixel rim.
    measured.text = textContrast(image, textArea ? stage.inHost(textArea(*control)) : box.adjusted(3, 3, -3, -3));
    return measured;
}

double measureFocus(QWidget* control) {
    Stage stage(control);
    // Both grabs come from the same Stage, so size and position match and focus is the one thing
    // that differs.
    const QImage plain = stage.grab(false);
    return focusContrast(stage.grab(true), plain);
}

class ControlContrast : public ::testing::TestWithParam<ColourScheme> {
protected:
    // Each test gets a new fixture, so TearDown has to undo the scheme before the next one copies
    // the palette.
    void SetUp() override { applyColourScheme(GetParam(), desktop_); }
    void TearDown() override { applyColourScheme(ColourScheme::System, desktop_); }
    Rgb window() const { return windowColoursOf(GetParam())->window; }

    // Copied while the fixture is constructed, before SetUp applies the scheme, so it holds the
    // desktop's colours.
    const QPalette desktop_ = QApplication::palette();
};

TEST_P(ControlContrast, EveryControlsTextEdgeAndMarkStandOut) {
    const Rgb around = window();
    const auto listWithSelection = [] {
        auto* list = new QListWidget;
        list->addItems({"F1", "F2", "Enter"});
        // Row 1 is the one whose rectangle the list case measures, so the text is judged on the
        // selection colour.
        list->setCurrentRow(1);
        list->setFixedSize(120, 80);
        return list;
    };
    const auto tabs = [] {
        auto* bar = new QTabBar;
        bar->addTab("Typing");
        bar->addTab("Look");
        return bar;
    };
    const auto combo = [] {
        auto* box = new QComboBox;
        box->addItems({"F1", "Enter"});
        return box;
    };
    const auto checkBox = [&](bool checked) {
        return measureIndicator<QCheckBox>("Always on Top", QStyle::SE_CheckBoxIndicator, QStyle::SE_CheckBoxContents,
                                           around, checked);
    };
    const auto radioButton = [&](bool checked) {
        return measureIndicator<QRadioButton>("Moveable", QStyle::SE_RadioButtonIndicator,
                                              QStyle::SE_RadioButtonContents, around, checked);
    };
    // The cases hold functions, not controls, so each control is built when its turn comes and is
    // gone before the next.
    const struct {
        const char* control;
        std::function<Measures()> measure;
        bool hasMark;
    } cases[] = {
        {"check box, unchecked", [&] { return checkBox(false); }, false},
        {"check box, checked", [&] { return checkBox(true); }, true},
        {"radio button, unchosen", [&] { return radioButton(false); }, false},
        {"radio button, chosen", [&] { return radioButton(true); }, true},
        {"edit box", [&] { return measureBoxed(new QLineEdit("375"), around); }, false},
        {"drop-down list", [&] { return measureBoxed(combo(), around); }, false},
        {"push button", [&] { return measureBoxed(new QPushButton("Set Defaults"), around); }, false},
        {"caption button (KeysOnly)", [&] { return measureBoxed(new FittedButton("KeysOnly"), around); }, false},
        {"list, selected row",
         [&] {
             return measureBoxed(listWithSelection(), around, [](QWidget& list) {
                 auto& view = static_cast<QListWidget&>(list);
                 // visualItemRect is relative to the viewport, which sits inside the list's frame;
                 // adding its position gives list coordinates.
                 return view.visualItemRect(view.item(1)).translated(view.viewport()->pos());
             });
         },
         false},
        {"tab bar",
         [&] {
             // The first tab added is the current one, so index 1 measures a tab that is not
             // selected.
             return measureBoxed(tabs(), around, [](QWidget& bar) { return static_cast<QTabBar&>(bar).tabRect(1); });
         },
         false},
    };
    for (const auto& c : cases) {
        const Measures measured = c.measure();
        EXPECT_GE(measured.text, 7.0) << c.control << ": text";
        EXPECT_GE(measured.edge, 3.0) << c.control << ": edge";
        // Keeps the untouched maximum of the other cases from being counted as a measured mark.
        if (c.hasMark) {
            EXPECT_GE(measured.mark, 3.0) << c.control << ": state mark";
        }
    }
}

TEST_P(ControlContrast, FocusIsVisibleOnEveryControl) {
    // make returns a control without a parent; the Stage in measureFocus takes it over and deletes
    // it.
    const struct {
        const char* control;
        std::function<QWidget*()> make;
    } cases[] = {
        {"check box", [] { return new QCheckBox("Always on Top"); }},
        {"radio button", [] { return new QRadioButton("Moveable"); }},
        {"edit box", [] { return new QLineEdit("375"); }},
        {"drop-down list",
         [] {
             auto* box = new QComboBox;
             box->addItem("F1");
             return box;
         }},
        {"push button", [] { return new QPushButton("Set"); }},
        {"caption button", [] { return new FittedButton("KeysOnly"); }},
        {"list",
         [] {
             auto* list = new QListWidget;
             list->addItems({"F1", "F2"});
             list->setCurrentRow(0);
             list->setFixedSize(120, 60);
             return list;
         }},
        {"tab bar",
         [] {
             auto* bar = new QTabBar;
             bar->addTab("Typing");
             bar->addTab("Look");
             return bar;
         }},
    };
    for (const auto& c : cases) EXPECT_GE(measureFocus(c.make()), 3.0) << c.control;
}

// Menus, the menu bar's selected entry and tooltips: their own windows, in the same colours.
TEST_P(ControlContrast, MenusAndTooltipsStandOut) {
    const Rgb around = window();
    QWidget anchor;
    anchor.resize(200, 100);
    anchor.show();
    // A child of anchor, yet on the stack: it is declared later, so it is destroyed first and
    // anchor does not delete it again.
    QMenu menu(&anchor);
    menu.addAction("&Colours");
    QAction* active = menu.addAction("&Legend Size");
    // popup() returns at once, where exec() would block until the menu closed.
    menu.popup(anchor.mapToGlobal(QPoint(10, 10)));
    menu.setActiveAction(active);
    QApplication::processEvents();
    const QImage image = menu.grab().toImage();
    EXPECT_GE(edgeContrast(image, menu.rect(), around), 3.0) << "menu edge";
    // Insetting by 2 keeps the row's border out of the text measurement.
    EXPECT_GE(textContrast(image, menu.actionGeometry(active).adjusted(2, 2, -2, -2)), 7.0) << "chosen menu row";
    EXPECT_GE(textContrast(image, menu.actionGeometry(menu.actions().front()).adjusted(2, 2, -2, -2)), 7.0)
        << "menu row";
    menu.close();

    QToolTip::showText(anchor.mapToGlobal(QPoint(20, 20)), "Save Keys", &anchor);
    QApplication::processEvents();
    // Qt offers no access to the tooltip's widget, so it is found among the top-level windows by
    // its internal class name.
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible()) tip = widget;
    // Fatal, because the next line grabs through the pointer.
    ASSERT_NE(tip, nullptr);
    const QImage tipImage = tip->grab().toImage();
    EXPECT_GE(edgeContrast(tipImage, tip->rect(), around), 3.0) << "tooltip edge";
    EXPECT_GE(textContrast(tipImage, tip->rect().adjusted(2, 2, -2, -2)), 7.0) << "tooltip text";
    QToolTip::hideText();
}

INSTANTIATE_TEST_SUITE_P(Schemes, ControlContrast, ::testing::Values(ColourScheme::HighContrast, ColourScheme::Dark),
                         [](const auto& info) {
                             // gtest builds the test names from this text, which has to be unique
                             // for each scheme and free of spaces and punctuation.
                             return info.param == ColourScheme::HighContrast ? std::string("HighContrast")
                                                                             : std::string("Dark");
                         });

// System is the desktop's look, untouched by what the schemes did.
TEST(ControlContrastSystem, SystemIsTheDesktopsOwnLook) {
    const QPalette desktop = QApplication::palette();
    QCheckBox before("Always on Top");
    before.show();
    QApplication::processEvents();
    // Taken before a scheme is applied. The same check box stays open through both changes, so the
    // final image shows whether an existing control gets its look back, pixel for pixel.
    const QImage original = before.grab().toImage();
    applyColourScheme(ColourScheme::HighContrast, desktop);
    applyColourScheme(ColourScheme::System, desktop);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::palette(), desktop);
    EXPECT_EQ(before.grab().toImage(), original);
}

}  // namespace
}  // namespace quorvane
