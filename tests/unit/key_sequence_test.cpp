// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/key_sequence.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorvane {

// Readable failure messages: "+^{a}", "{ENTER}", "{U+E9}".
void PrintTo(const KeyStroke& stroke, std::ostream* out) {
    // GoogleTest finds PrintTo through the namespace of the printed type, so this function has to
    // stay in quorvane itself and not move into the unnamed namespace below.
    if (stroke.shift) *out << '+';
    if (stroke.ctrl) *out << '^';
    if (stroke.alt) *out << '%';
    // The kind decides which field is meaningful: a named key prints its name, and anything else
    // prints its character, directly from 0x20 to 0x7E and as a hexadecimal code point otherwise.
    // Switching back to decimal at the end keeps later numbers on the same stream readable.
    if (stroke.kind == KeyStroke::Kind::Named) {
        *out << '{' << nameOf(stroke.key) << '}';
    } else if (stroke.character >= 0x20 && stroke.character < 0x7F) {
        *out << '{' << static_cast<char>(stroke.character) << '}';
    } else {
        *out << "{U+" << std::hex << std::uppercase << static_cast<unsigned long>(stroke.character) << std::dec << '}';
    }
}

namespace {

// "mods" holds the prefix symbols, e.g. "^%+".
KeyStroke withModifiers(KeyStroke stroke, std::string_view mods) {
    stroke.shift = mods.find('+') != std::string_view::npos;
    stroke.ctrl = mods.find('^') != std::string_view::npos;
    stroke.alt = mods.find('%') != std::string_view::npos;
    stroke.super = mods.find('#') != std::string_view::npos;
    return stroke;
}

// One char32_t holds a whole code point, so a character that takes four bytes in UTF-8 is still
// one stroke.
KeyStroke character(char32_t c, std::string_view mods = "") {
    KeyStroke stroke;
    stroke.kind = KeyStroke::Kind::Character;
    stroke.character = c;
    return withModifiers(stroke, mods);
}

// Used for keys that the text spells as a word; character is left at its default, since the kind
// points to key.
KeyStroke named(NamedKey key, std::string_view mods = "") {
    KeyStroke stroke;
    stroke.kind = KeyStroke::Kind::Named;
    stroke.key = key;
    return withModifiers(stroke, mods);
}

// The text is a std::string and not a view or a C string, because one case holds a zero byte
// inside the braces and needs its length of 3 kept.
struct ParseCase {
    std::string text;
    std::vector<KeyStroke> strokes;
};

// Without this, GoogleTest would show a failing case as the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

// The class adds nothing of its own; it ties the lists of cases below to the one test that runs
// them all.
class ParseKeySequence : public testing::TestWithParam<ParseCase> {};

// Whole vectors are compared, so a stroke too many, one missing or one out of order fails just
// like a wrong modifier. An empty list means that the text must type nothing.
TEST_P(ParseKeySequence, YieldsTheseStrokes) { EXPECT_EQ(parseKeySequence(GetParam().text), GetParam().strokes); }

INSTANTIATE_TEST_SUITE_P(
    WellFormed, ParseKeySequence,
    testing::Values(ParseCase{"{a}", {character('a')}}, ParseCase{"{A}", {character('A')}},
                    ParseCase{"{ }", {character(' ')}}, ParseCase{"{\\}", {character('\\')}},
                    ParseCase{"{`}{[}{]}{/}{.}{,}{=}{-}{1}",
                              {character('`'), character('['), character(']'), character('/'), character('.'),
                               character(','), character('='), character('-'), character('1')}},
                    ParseCase{"+{a}", {character('a', "+")}}, ParseCase{"+{A}", {character('A', "+")}},
                    ParseCase{"^{c}", {character('c', "^")}}, ParseCase{"%{f}", {character('f', "%")}},
                    ParseCase{"^%+{a}", {character('a', "+^%")}},
                    ParseCase{"+{CAPSLOCK}", {named(NamedKey::CapsLock, "+")}},
                    ParseCase{"^%{DEL}", {named(NamedKey::Delete, "^%")}}, ParseCase{"#{a}", {character('a', "#")}},
                    ParseCase{"^#{SUPER}", {named(NamedKey::Super, "^#")}},
                    // A prefix holds its modifier for exactly the next item.
                    ParseCase{"+{a}{b}", {character('a', "+"), character('b')}},
                    ParseCase{"{a}^{b}{ENTER}", {character('a'), character('b', "^"), named(NamedKey::Enter)}},
                    ParseCase{"++{a}", {character('a', "+")}},
                    // Names arrive upper-cased; other spellings of a name mean the same key.
                    ParseCase{"{enter}{Tab}", {named(NamedKey::Enter), named(NamedKey::Tab)}},
                    // Characters outside ASCII come as UTF-8.
                    ParseCase{"{\xC3\xA9}", {character(U'\u00E9')}},
                    ParseCase{"+{\xE2\x82\xAC}", {character(U'\u20AC', "+")}},
                    ParseCase{"{\xF0\x9F\x98\x80}", {character(U'\U0001F600')}}));

// Bad text gives an empty result and no error. Text outside braces never types, so "abc" yields
// nothing, and prefixes without an item are lost. Braces cannot be items themselves, as "{{}" and
// "{}}" show. Names must match completely: "{ENTER }" fails for its blank, and the function keys
// run from F1 to F12 only.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ParseKeySequence,
    testing::Values(ParseCase{"", {}}, ParseCase{"{", {}}, ParseCase{"}", {}}, ParseCase{"{ab", {}}, ParseCase{"+", {}},
                    ParseCase{"+^%", {}}, ParseCase{"{}", {}}, ParseCase{"{{}", {}}, ParseCase{"{}}", {}},
                    ParseCase{"{NOSUCHKEY}", {}}, ParseCase{"{F0}", {}}, ParseCase{"{F13}", {}},
                    ParseCase{"{ENTER }", {}}, ParseCase{"{ab}", {}}, ParseCase{"abc", {}},
                    // Broken UTF-8: cut short, overlong, a surrogate, beyond U+10FFFF, a stray continuation byte.
                    ParseCase{"{\xC3}", {}}, ParseCase{"{\xC0\xAF}", {}}, ParseCase{"{\xED\xA0\x80}", {}},
                    ParseCase{"{\xF4\x90\x80\x80}", {}}, ParseCase{"{\x80}", {}},
                    // Control characters have no key of their own.
                    ParseCase{"{\n}", {}}, ParseCase{"{\x7F}", {}}, ParseCase{std::string("{\0}", 3), {}}));

// Bad items are dropped one at a time; their neighbours still arrive, and a
// dropped item takes its own prefixes with it.
INSTANTIATE_TEST_SUITE_P(
    MalformedAmongGood, ParseKeySequence,
    testing::Values(ParseCase{"{ab{c}", {character('c')}}, ParseCase{"{a}}{b}", {character('a'), character('b')}},
                    ParseCase{"{{a}}", {character('a')}}, ParseCase{"x{a}", {character('a')}},
                    ParseCase{"+x{a}", {character('a')}}, ParseCase{"{a}{", {character('a')}},
                    ParseCase{"{a}+", {character('a')}}, ParseCase{"{NOSUCHKEY}{b}", {character('b')}},
                    ParseCase{"+{NOSUCHKEY}{b}", {character('b')}}, ParseCase{"^{}{b}", {character('b')}},
                    ParseCase{"{\xC3}{b}", {character('b')}}));

TEST(KeySequenceParser, EveryKeyNameIsKnown) {
    const struct {
        std::string_view name;
        NamedKey key;
    } names[] = {
        {"BACKSPACE", NamedKey::Backspace},
        {"TAB", NamedKey::Tab},
        {"CAPSLOCK", NamedKey::CapsLock},
        {"ENTER", NamedKey::Enter},
        {"DOWN", NamedKey::Down},
        {"LEFT", NamedKey::Left},
        {"RIGHT", NamedKey::Right},
        {"UP", NamedKey::Up},
        {"DEL", NamedKey::Delete},
        {"END", NamedKey::End},
        {"PGDN", NamedKey::PageDown},
        {"INSERT", NamedKey::Insert},
        {"HOME", NamedKey::Home},
        {"PGUP", NamedKey::PageUp},
        {"ESC", NamedKey::Escape},
        {"F1", NamedKey::F1},
        {"F2", NamedKey::F2},
        {"F3", NamedKey::F3},
        {"F4", NamedKey::F4},
        {"F5", NamedKey::F5},
        {"F6", NamedKey::F6},
        {"F7", NamedKey::F7},
        {"F8", NamedKey::F8},
        {"F9", NamedKey::F9},
        {"F10", NamedKey::F10},
        {"F11", NamedKey::F11},
        {"F12", NamedKey::F12},
        {"SCROLLLOCK", NamedKey::ScrollLock},
        {"BREAK", NamedKey::Break},
        {"NUMLOCK", NamedKey::NumLock},
        {"PRTSC", NamedKey::PrintScreen},
        {"SUPER", NamedKey::Super},
        {"MENU", NamedKey::Menu},
    };
    for (const auto& [name, key] : names) {
        EXPECT_EQ(parseKeySequence("{" + std::string(name) + "}"), std::vector<KeyStroke>{named(key)}) << name;
        EXPECT_EQ(nameOf(key), name);
    }
}

// Whatever point a text is cut at, the parser only ever yields strokes the
// whole text yields too, in the same order: a half-sent item never types.
TEST(KeySequenceParser, CutTextsYieldAPrefixOfTheWholeTextsStrokes) {
    // The text mixes what a cut could split: a run of prefixes, long names, and a character of two
    // bytes. It holds six strokes: a with three modifiers, ENTER, 7 with Shift, the accented e,
    // PRTSC and the backslash.
    const std::string whole = "^%+{a}{ENTER}+{7}{\xC3\xA9}{PRTSC}{\\}";
    const auto all = parseKeySequence(whole);
    ASSERT_EQ(all.size(), 6u);
    // The loop includes both ends, from the empty text to the whole one. A cut after "^%+{a}{ENT"
    // must give just the a, and one between the two bytes of the accented letter must give only
    // the three strokes before it.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        const auto part = parseKeySequence(std::string_view(whole).substr(0, cut));
        // This has to stop the test before the next line, where a longer result would push the
        // iterator past the end of all.
        ASSERT_LE(part.size(), all.size()) << cut;
        EXPECT_EQ(part, std::vector<KeyStroke>(all.begin(), all.begin() + part.size())) << cut;
    }
}

// The sender parses every click into one kept buffer: what an earlier, longer
// text left there must never type again.
TEST(KeySequenceParser, AReusedBufferHoldsOnlyTheLatestTextsStrokes) {
    std::vector<KeyStroke> buffer;
    // The order matters: three strokes are followed by one, then by two texts that yield none,
    // then by two strokes. Leftovers would show after the second, third or fourth text.
    for (const std::string_view text : {"^%+{a}{ENTER}+{7}", "{b}", "", "{UNKNOWN}", "+{c}{TAB}"}) {
        // This overload fills the caller's vector; the one that returns a new vector serves as the
        // reference, since it cannot hold anything old.
        parseKeySequence(text, buffer);
        EXPECT_EQ(buffer, parseKeySequence(text)) << text;
    }
}

}  // namespace
}  // namespace quorvane
