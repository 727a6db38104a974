// SPDX-License-Identifier: GPL-3.0-or-later
// The rules the Wayland sender types by, on xkeyboard-config's real layouts.
#include <gtest/gtest.h>

#include <vector>

#include "platform/wayland/keymap_text.h"
#include "platform/wayland/xkb_key_finder.h"

namespace quorvane::wayland {
namespace {

// Checks how characters become key presses on keymaps built from layout names, and how a layout
// gains characters it lacks. The fixture holds one context; a test builds its keymaps through
// layout() and compares results by key name, so no raw keycodes are written down. Characters a
// layout has go straight through findKeyFor. Missing ones go through extendKeymap, whose text must
// compile again through keymapFromText before the same search can find them.
class WaylandKeymap : public ::testing::Test {
protected:
    // A failed build is only recorded, not fatal, so the caller carries on with a null pointer.
    // The result owns the keymap: keep it in a local for as long as a raw get() pointer from it is
    // in use.
    XkbKeymapPtr layout(const char* names, const char* variant = "") {
        XkbKeymapPtr keymap = keymapFromNames(context.get(), names, variant);
        EXPECT_NE(keymap, nullptr) << names;
        return keymap;
    }
    // Names such as AC01 mean a position on the board, not a letter, so the expected key does not
    // depend on what the layout puts there.
    static xkb_keycode_t keyNamed(xkb_keymap* keymap, const char* name) { return xkb_keymap_key_by_name(keymap, name); }

    XkbContextPtr context = makeXkbContext();
};

// The German rows show that the layout decides the position: z is on AD06 and y on AB01, the
// reverse of a US board. The @ sign needs Shift on AE02 in one layout and AltGr on AD01 in the
// other. The masks come from the keymap under test, since modifier bits belong to a keymap.
TEST_F(WaylandKeymap, KeyAndModifiersForACharacter) {
    const XkbKeymapPtr us = layout("us");
    const XkbKeymapPtr de = layout("de");
    const ModifierMasks usMasks = ModifierMasks::of(us.get());
    const ModifierMasks deMasks = ModifierMasks::of(de.get());
    const struct {
        xkb_keymap* keymap;
        char32_t character;
        const char* key;
        xkb_mod_mask_t modifiers;
    } cases[] = {
        {us.get(), U'a', "AC01", 0},
        {us.get(), U'A', "AC01", usMasks.shift},
        {us.get(), U'@', "AE02", usMasks.shift},
        {us.get(), U' ', "SPCE", 0},
        {de.get(), U'z', "AD06", 0},
        {de.get(), U'y', "AB01", 0},
        {de.get(), U'ü', "AD11", 0},
        {de.get(), U'@', "AD01", deMasks.altGr},
        // Also on a key of its own above 255, which X11 programs never see.
        {de.get(), U'€', "AD03", deMasks.altGr},
    };
    for (const auto& c : cases) {
        const auto found = findKeyFor(c.keymap, 0, xkb_utf32_to_keysym(c.character));
        ASSERT_TRUE(found) << static_cast<unsigned>(c.character);
        EXPECT_EQ(found->keycode, keyNamed(c.keymap, c.key)) << static_cast<unsigned>(c.character);
        EXPECT_EQ(found->modifiers, c.modifiers) << static_cast<unsigned>(c.character);
    }
    // A character the layout cannot type gives an empty result, not a similar key such as the one
    // for e.
    EXPECT_FALSE(findKeyFor(us.get(), 0, xkb_utf32_to_keysym(U'é')));
    EXPECT_FALSE(findKeyFor(us.get(), 0, xkb_utf32_to_keysym(U'中')));
}

// In "us,ru" group 0 is US and group 1 is Russian. The search stays within the group it is given:
// й is in the keymap, yet group 0 must not find it, because pressing AD01 there would type q.
TEST_F(WaylandKeymap, TheLayoutGroupDecides) {
    const XkbKeymapPtr usRu = layout("us,ru");
    const xkb_keysym_t shortI = xkb_utf32_to_keysym(U'й');
    EXPECT_FALSE(findKeyFor(usRu.get(), 0, shortI));
    const auto inRussian = findKeyFor(usRu.get(), 1, shortI);
    ASSERT_TRUE(inRussian);
    EXPECT_EQ(inRussian->keycode, keyNamed(usRu.get(), "AD01"));
}

TEST_F(WaylandKeymap, KeysymsOfStrokes) {
    KeyStroke stroke;
    stroke.character = U'é';
    EXPECT_EQ(keysymOf(stroke), XKB_KEY_eacute);
    // The character set above stays in the stroke, so these checks also show that the kind alone
    // decides which field is read. A Physical stroke gives no keysym although both other fields
    // are filled.
    stroke.kind = KeyStroke::Kind::Named;
    stroke.key = NamedKey::Enter;
    EXPECT_EQ(keysymOf(stroke), XKB_KEY_Return);
    stroke.key = NamedKey::PageDown;
    EXPECT_EQ(keysymOf(stroke), XKB_KEY_Next);
    stroke.kind = KeyStroke::Kind::Physical;
    EXPECT_EQ(keysymOf(stroke), XKB_KEY_NoSymbol);

    // The keymap is a temporary that is gone after this statement, so the masks must be plain
    // values that do not refer back to it.
    const ModifierMasks masks = ModifierMasks::of(layout("us").get());
    // All four prefixes apply to the single stroke {a}, and their masks are combined with OR. A
    // stroke without prefixes gives 0.
    KeyStroke held = parseKeySequence("+^%&{a}").front();
    EXPECT_EQ(masks.forPrefixes(held), masks.shift | masks.control | masks.alt | masks.altGr);
    EXPECT_EQ(masks.forPrefixes(parseKeySequence("{a}").front()), 0u);
}

// Characters outside the layout go out through the layout with them added:
// each on a key of its own, reachable with nothing held, the layout's own
// keys as they were.
TEST_F(WaylandKeymap, ExtendedKeymapHoldsTheLayoutAndTheMissingCharacters) {
    const XkbKeymapPtr us = layout("us");
    const std::vector<xkb_keysym_t> missing{xkb_utf32_to_keysym(U'é'), xkb_utf32_to_keysym(U'中'),
                                            xkb_utf32_to_keysym(U'й')};
    const auto extended = extendKeymap(us.get(), missing);
    ASSERT_TRUE(extended);
    // The keycodes run parallel to the requested characters: entry i is the key for missing[i],
    // which the loop below relies on.
    ASSERT_EQ(extended->keycodes.size(), missing.size());
    const XkbKeymapPtr compiled = keymapFromText(context.get(), extended->text);
    ASSERT_NE(compiled, nullptr);
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const auto found = findKeyFor(compiled.get(), 0, missing[i]);
        ASSERT_TRUE(found) << i;
        EXPECT_EQ(found->keycode, extended->keycodes[i]);
        EXPECT_EQ(found->modifiers, 0u);
        // Keys that type nothing in the layout, and that an X client can see too.
        EXPECT_EQ(xkb_keymap_num_layouts_for_key(us.get(), found->keycode), 0u);
        EXPECT_LE(found->keycode, 255u);
    }
    for (const char* name : {"AC01", "AE02", "LFSH", "RALT", "RTRN"})
        EXPECT_EQ(symbolsOfKey(compiled.get(), *physicalKeyNameFromText(name), 0),
                  symbolsOfKey(us.get(), *physicalKeyNameFromText(name), 0))
            << name;
    // Compares whole search results, so a capital A must still be found exactly as in the plain
    // layout.
    EXPECT_EQ(findKeyFor(compiled.get(), 0, XKB_KEY_A), findKeyFor(us.get(), 0, XKB_KEY_A));
}

// With one key per character and no keycode above 255, 400 characters cannot fit. The answer is
// then no keymap at all, not one holding only some of them.
TEST_F(WaylandKeymap, TooManyCharactersForTheFreeKeysIsNoKeymap) {
    const XkbKeymapPtr us = layout("us");
    std::vector<xkb_keysym_t> many;
    for (char32_t character = U'一'; character < U'一' + 400; ++character)
        many.push_back(xkb_utf32_to_keysym(character));
    EXPECT_FALSE(extendKeymap(us.get(), many));
    EXPECT_FALSE(extendKeymap(nullptr, many));
}

// A key's symbols are listed in level order: plain, Shift, AltGr, then Shift with AltGr. A level
// the key lacks is 0.
TEST_F(WaylandKeymap, LegendsOfAKey) {
    const XkbKeymapPtr de = layout("de");
    const KeySymbols two = symbolsOfKey(de.get(), *physicalKeyNameFromText("AE02"), 0);
    EXPECT_EQ(two, (KeySymbols{XKB_KEY_2, XKB_KEY_quotedbl, XKB_KEY_twosuperior, XKB_KEY_oneeighth}));
    const KeySymbols z = symbolsOfKey(de.get(), *physicalKeyNameFromText("AD06"), 0);
    EXPECT_EQ(z.plain, static_cast<std::uint32_t>(XKB_KEY_z));
    EXPECT_EQ(z.shifted, static_cast<std::uint32_t>(XKB_KEY_Z));
    // No third level on a US key: nothing shown for it.
    const KeySymbols a = symbolsOfKey(layout("us").get(), *physicalKeyNameFromText("AC01"), 0);
    EXPECT_EQ(a, (KeySymbols{XKB_KEY_a, XKB_KEY_A, 0, 0}));
    // ZZZZ must still parse as a key name, as the result is dereferenced; it is the lookup in the
    // keymap that finds no such key and returns empty symbols.
    EXPECT_TRUE(symbolsOfKey(de.get(), *physicalKeyNameFromText("ZZZZ"), 0).isEmpty());
}

}  // namespace
}  // namespace quorvane::wayland
