// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "look/colour_scheme.h"

namespace quorvane {
namespace {

// Checks how stored texts become a colour scheme and a legend size, how contrast is calculated,
// and that the schemes' colours reach their minimum contrast. The contrast tests rely on
// contrastRatio, which has its own test against known values, so a failure there casts doubt on
// the others.
TEST(ColourScheme, StoredTextsReadAsTheirScheme) {
    const std::pair<const char*, ColourScheme> cases[] = {
        {"0", ColourScheme::System},  {"1", ColourScheme::HighContrast}, {"2", ColourScheme::Dark},
        {" 2 ", ColourScheme::Dark},  {"", ColourScheme::System},        {"3", ColourScheme::System},
        {"-1", ColourScheme::System}, {"1.0", ColourScheme::System},     {"Dark", ColourScheme::System},
    };
    // Only a whole number from 0 to 2 names a scheme, with spaces around it allowed; "1.0" falls
    // back to System although its value is 1.
    for (const auto& [text, scheme] : cases) EXPECT_EQ(colourSchemeFromText(text), scheme) << '"' << text << '"';
    for (const ColourScheme scheme : {ColourScheme::System, ColourScheme::HighContrast, ColourScheme::Dark})
        EXPECT_EQ(colourSchemeFromText(textOf(scheme)), scheme);
}

TEST(ColourScheme, LegendSizeIsAWholePercentFromNormalToTwice) {
    const std::pair<const char*, int> cases[] = {
        {"", 100},   {"150", 150},  {" 180", 180}, {"200", 200}, {"201", 100},
        {"99", 100}, {"-140", 100}, {"140x", 100}, {"1e2", 100}, {"99999999999", 100},
    };
    // Sizes outside 100 to 200 give 100 and are not clamped: "201" does not become 200. The last
    // text is too large for a 32-bit int and must not wrap into a valid size.
    for (const auto& [text, percent] : cases) EXPECT_EQ(legendPercentFromText(text), percent) << '"' << text << '"';
}

TEST(ColourScheme, ContrastIsMeasuredAsWcagDoes) {
    const Rgb white{255, 255, 255};
    const Rgb black{0, 0, 0};
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so black and white
    // give 1.05 / 0.05 = 21 and equal colours give 1.
    EXPECT_DOUBLE_EQ(contrastRatio(black, white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(white, white), 1.0);
    // The grey that WCAG's own examples give as just passing 4.5:1 on white.
    EXPECT_NEAR(contrastRatio(Rgb{118, 118, 118}, white), 4.54, 0.01);
    // The order of the two colours must not matter, as later tests pass them either way round.
    EXPECT_DOUBLE_EQ(contrastRatio(Rgb{118, 118, 118}, white), contrastRatio(white, Rgb{118, 118, 118}));
}

TEST(ColourScheme, HighContrastKeepsItsPromisesInEveryState) {
    const KeyColours& keys = keyColoursOf(ColourScheme::HighContrast);
    // The optional is dereferenced unchecked, which needs a scheme that has window colours; System
    // has none.
    const WindowColours window = *windowColoursOf(ColourScheme::HighContrast);
    // The legend is measured against both face colours and the pressed one, because it must stay
    // readable on each.
    EXPECT_GE(contrastRatio(keys.legend, keys.faceTop), 7.0);
    EXPECT_GE(contrastRatio(keys.legend, keys.faceBottom), 7.0);
    EXPECT_GE(contrastRatio(keys.legend, keys.pressedFace), 7.0);
    EXPECT_GE(contrastRatio(keys.armedLegend, keys.armedFaceTop), 7.0);
    EXPECT_GE(contrastRatio(keys.armedLegend, keys.armedFaceBottom), 7.0);
    EXPECT_GE(contrastRatio(keys.faceBottom, window.window), 3.0);
    // An armed key has to stand out from an ordinary one by its face, not only by its legend.
    EXPECT_GE(contrastRatio(keys.armedFaceTop, keys.faceTop), 3.0);
    // The armed key's edge keeps its shape against the window.
    EXPECT_GE(contrastRatio(keys.edge, window.window), 3.0);
    EXPECT_GE(contrastRatio(keys.scanOutline, keys.faceTop), 3.0);
    EXPECT_GE(contrastRatio(keys.dwellFill, keys.faceTop), 3.0);
    EXPECT_GE(contrastRatio(window.windowText, window.window), 7.0);
    EXPECT_GE(contrastRatio(window.highlightedText, window.highlight), 7.0);
}

// The window's colours in both schemes: every text on its background at
// 7:1, every edge and focus frame at 3:1 on every background it is drawn on.
TEST(ColourScheme, TheWindowAroundTheKeysKeepsTheSamePromises) {
    // System is left out because it gives no window colours to dereference.
    for (const ColourScheme scheme : {ColourScheme::HighContrast, ColourScheme::Dark}) {
        const WindowColours c = *windowColoursOf(scheme);
        // The scheme's number tells in a failure message which pass of the loop it came from.
        const int label = static_cast<int>(scheme);
        EXPECT_GE(contrastRatio(c.windowText, c.window), 7.0) << label;
        EXPECT_GE(contrastRatio(c.text, c.base), 7.0) << label;
        EXPECT_GE(contrastRatio(c.buttonText, c.button), 7.0) << label;
        EXPECT_GE(contrastRatio(c.highlightedText, c.highlight), 7.0) << label;
        for (const Rgb background : {c.window, c.base, c.button}) {
            EXPECT_GE(contrastRatio(c.boundary, background), 3.0) << label;
            EXPECT_GE(contrastRatio(c.focus, background), 3.0) << label;
        }
    }
}

TEST(ColourScheme, DarkIsLightOnDarkAndSystemLooksAsItAlwaysDid) {
    const KeyColours& dark = keyColoursOf(ColourScheme::Dark);
    EXPECT_LT(relativeLuminance(windowColoursOf(ColourScheme::Dark)->window), 0.05);
    EXPECT_GT(relativeLuminance(dark.legend), relativeLuminance(dark.faceTop));
    // The Dark keys are held to 4.5:1, a lower bar than the 7:1 asked of High Contrast legends.
    EXPECT_GE(contrastRatio(dark.legend, dark.faceTop), 4.5);
    EXPECT_GE(contrastRatio(dark.armedLegend, dark.armedFaceTop), 4.5);

    const KeyColours& system = keyColoursOf(ColourScheme::System);
    // Addresses are compared: System must hand out the standard colours themselves, not an equal
    // copy.
    EXPECT_EQ(&system, &standardKeyColours());
    // In System an armed key has the same face and legend colours as an ordinary one.
    EXPECT_EQ(system.armedFaceTop, system.faceTop);
    EXPECT_EQ(system.armedFaceBottom, system.faceBottom);
    EXPECT_EQ(system.armedLegend, system.legend);
    EXPECT_FALSE(windowColoursOf(ColourScheme::System).has_value());
}

}  // namespace
}  // namespace quorvane
