// SPDX-License-Identifier: GPL-3.0-or-later
// What a following key shows and tells it typed for symbols that print
// nothing by themselves: dead keys, named controls, keysyms with no
// printable form, and numbers no keysym has.
#include "keyboard/layout_keys.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvane {
namespace {

struct LegendCase {
    std::uint32_t keysym;
    const char* legend;
};

TEST(LayoutKeys, EverySymbolGetsAShortLegendAndOnlyPrintingOnesTypeACharacter) {
    const LegendCase cases[]{
        {0, ""},                               // NoSymbol: a blank key
        {XKB_KEY_odiaeresis, "ö"},             // prints itself
        {XKB_KEY_dead_circumflex, "^"},        // dead: the accent it adds
        {XKB_KEY_dead_belowmacron, "belowm"},  // dead without a table entry: its name, cut short
        {XKB_KEY_space, "Space"},              // prints nothing one could see
        {XKB_KEY_ISO_Level3_Shift, "AltGr"},
        {XKB_KEY_F1, "F1"},                   // a function key: no character at all
        {XKB_KEY_ISO_First_Group, "ISO_Fi"},  // a long name, cut to a key's width
        {0x1000007, "U+0007"},                // a control character as a Unicode keysym
        {0x20000000, "?"},                    // no keysym has this number
    };
    for (const LegendCase& c : cases) {
        EXPECT_EQ(legendOf(c.keysym), c.legend) << std::hex << c.keysym;
        const bool prints = c.keysym == XKB_KEY_odiaeresis;
        EXPECT_EQ(characterOf(c.keysym).has_value(), prints || c.keysym == XKB_KEY_space) << std::hex << c.keysym;
    }
}

TEST(LayoutKeys, AClickOnAKeyWhoseSymbolPrintsNothingReportsNoTypedCharacter) {
    const KeySymbols withControls{XKB_KEY_F1, 0x1000007, XKB_KEY_dead_acute, 0x20000000};
    EXPECT_EQ(typedSequenceOf(withControls, false, false, false), std::nullopt);
    EXPECT_EQ(typedSequenceOf(withControls, true, false, false), std::nullopt);
    EXPECT_EQ(typedSequenceOf(withControls, false, true, false), std::string{});  // dead: nothing yet
    EXPECT_EQ(typedSequenceOf(withControls, true, true, false), std::nullopt);
    // A key with nothing on it is blank; one with only a control still shows its name.
    const LayoutKey& q = layoutKeys()[0];
    EXPECT_TRUE(lookOf(q, KeySymbols{}).blank);
    const LayoutKeyLook control = lookOf(q, KeySymbols{0x1000007, 0x1000007, 0, 0});
    EXPECT_FALSE(control.blank);
    EXPECT_EQ(control.accessibleName, "U+0007");
}

}  // namespace
}  // namespace quorvane
