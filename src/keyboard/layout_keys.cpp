// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/layout_keys.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace quorvane {
namespace {

// Keeps a sorted table of the keys that type characters and turns a key's four XKB symbols into
// what it shows and types. lookOf chooses between a blank key, the US caption and fresh legends;
// for the last it calls legendOf, which tries its tables first and then characterOf.
// typedSequenceOf picks one symbol by the modifiers and uses the same dead-key table and
// characterOf, so legend and typed text come from the same rules. Nothing here changes after
// start-up: the functions read constant tables and their arguments.
constexpr KeySymbols us(char plain, char shifted) {
    // Latin-1 keysyms are their characters.
    return {static_cast<std::uint32_t>(plain), static_cast<std::uint32_t>(shifted), 0, 0};
}

// Rows go by index, not by alphabet: there is no row 6, and G comes last as 112. Callers pair
// symbols with these rows by position, so a new row also shifts the symbols that follow it.
constexpr std::array kLayoutKeys{
    LayoutKey{0, "AC01", us('a', 'A')},  LayoutKey{1, "AB05", us('b', 'B')},   LayoutKey{2, "AB03", us('c', 'C')},
    LayoutKey{3, "AC03", us('d', 'D')},  LayoutKey{4, "AD03", us('e', 'E')},   LayoutKey{5, "AC04", us('f', 'F')},
    LayoutKey{7, "AC06", us('h', 'H')},  LayoutKey{8, "AD08", us('i', 'I')},   LayoutKey{9, "AC07", us('j', 'J')},
    LayoutKey{10, "AC08", us('k', 'K')}, LayoutKey{11, "AC09", us('l', 'L')},  LayoutKey{12, "AB07", us('m', 'M')},
    LayoutKey{13, "AB06", us('n', 'N')}, LayoutKey{14, "AD09", us('o', 'O')},  LayoutKey{15, "AD10", us('p', 'P')},
    LayoutKey{16, "AD01", us('q', 'Q')}, LayoutKey{17, "AD04", us('r', 'R')},  LayoutKey{18, "AC02", us('s', 'S')},
    LayoutKey{19, "AD05", us('t', 'T')}, LayoutKey{20, "AD07", us('u', 'U')},  LayoutKey{21, "AB04", us('v', 'V')},
    LayoutKey{22, "AD02", us('w', 'W')}, LayoutKey{23, "AB02", us('x', 'X')},  LayoutKey{24, "AD06", us('y', 'Y')},
    LayoutKey{25, "AB01", us('z', 'Z')}, LayoutKey{27, "AE01", us('1', '!')},  LayoutKey{28, "AE02", us('2', '@')},
    LayoutKey{29, "AE03", us('3', '#')}, LayoutKey{30, "AE04", us('4', '$')},  LayoutKey{31, "AE05", us('5', '%')},
    LayoutKey{32, "AE06", us('6', '^')}, LayoutKey{33, "AE07", us('7', '&')},  LayoutKey{34, "AE08", us('8', '*')},
    LayoutKey{35, "AE09", us('9', '(')}, LayoutKey{37, "AE10", us('0', ')')},  LayoutKey{38, "AE11", us('-', '_')},
    LayoutKey{39, "AE12", us('=', '+')}, LayoutKey{41, "TLDE", us('`', '~')},  LayoutKey{52, "AB10", us('/', '?')},
    LayoutKey{53, "AB09", us('.', '>')}, LayoutKey{54, "AB08", us(',', '<')},  LayoutKey{81, "AD11", us('[', '{')},
    LayoutKey{82, "AD12", us(']', '}')}, LayoutKey{85, "BKSL", us('\\', '|')}, LayoutKey{112, "AC05", us('g', 'G')},
};
// layoutKeyAt does a binary search, which misses rows if the order breaks. Enter an index once
// only, since the search stops at its first row.
static_assert(std::ranges::is_sorted(kLayoutKeys, {}, &LayoutKey::index));

// Narrower than a table key (300 twips against 375) so that each fits a
// free corner beside the table's keys without touching them, within the
// keys' rows so the keys-only window keeps them whole. Super and Menu are
// placed by the PC arrangement only.
constexpr std::array<ExtraLayoutKey, kExtraKeyCount> kExtraKeys{{
    {LayoutKey{kFirstExtraKeyIndex, "AC10", us(';', ':')}, ExtraKeyRole::FollowsLayout, "Right of L", 30, 2520, 300,
     375},
    {LayoutKey{kFirstExtraKeyIndex + 1, "AC11", us('\'', '"')}, ExtraKeyRole::FollowsLayout, "2nd Right of L", 375,
     2520, 300, 375},
    {LayoutKey{kFirstExtraKeyIndex + 2, "LSGT", KeySymbols{}}, ExtraKeyRole::FollowsLayout, "Left of Z", 30, 2040, 300,
     375},
    {LayoutKey{kFirstExtraKeyIndex + 3, "AB11", KeySymbols{}}, ExtraKeyRole::OwnKeyOfLayout, "Right of /", 6397, 1560,
     300, 375},
    {LayoutKey{kFirstExtraKeyIndex + 4, "AE13", KeySymbols{}}, ExtraKeyRole::OwnKeyOfLayout, "Left of BS", 7000, 1080,
     300, 375},
    {LayoutKey{kSuperKey, "LWIN", KeySymbols{}}, ExtraKeyRole::Super, "Super", 840, 2520, 495, 375},
    {LayoutKey{kMenuKey, "COMP", KeySymbols{}}, ExtraKeyRole::Menu, "Menu", 4920, 2520, 495, 375},
}};
static_assert(kFirstExtraKeyIndex > kAllKeysPassEnd);
static_assert(kExtraKeys[kSuperKey - kFirstExtraKeyIndex].role == ExtraKeyRole::Super);
static_assert(kExtraKeys[kMenuKey - kFirstExtraKeyIndex].role == ExtraKeyRole::Menu);

// Serves two readers: legendOf takes the accent, while typedSequenceOf only asks whether the
// keysym is listed.
struct DeadKeyAccent {
    std::uint32_t keysym;
    // UTF-8 text viewed in a string literal, so nothing owns or frees it.
    std::string_view accent;
};
// Dead keys type nothing by themselves; their legend is the accent they add.
constexpr std::array kDeadKeyAccents{
    DeadKeyAccent{XKB_KEY_dead_grave, "`"},      DeadKeyAccent{XKB_KEY_dead_acute, "´"},
    DeadKeyAccent{XKB_KEY_dead_circumflex, "^"}, DeadKeyAccent{XKB_KEY_dead_tilde, "~"},
    DeadKeyAccent{XKB_KEY_dead_macron, "¯"},     DeadKeyAccent{XKB_KEY_dead_breve, "˘"},
    DeadKeyAccent{XKB_KEY_dead_abovedot, "˙"},   DeadKeyAccent{XKB_KEY_dead_diaeresis, "¨"},
    DeadKeyAccent{XKB_KEY_dead_abovering, "˚"},  DeadKeyAccent{XKB_KEY_dead_doubleacute, "˝"},
    DeadKeyAccent{XKB_KEY_dead_caron, "ˇ"},      DeadKeyAccent{XKB_KEY_dead_cedilla, "¸"},
    DeadKeyAccent{XKB_KEY_dead_ogonek, "˛"},     DeadKeyAccent{XKB_KEY_dead_iota, "ͺ"},
    DeadKeyAccent{XKB_KEY_dead_belowdot, "."},   DeadKeyAccent{XKB_KEY_dead_hook, "̉"},
    DeadKeyAccent{XKB_KEY_dead_horn, "̛"},        DeadKeyAccent{XKB_KEY_dead_stroke, "/"},
    DeadKeyAccent{XKB_KEY_dead_belowcomma, ","}, DeadKeyAccent{XKB_KEY_dead_currency, "¤"},
    DeadKeyAccent{XKB_KEY_dead_greek, "µ"},
};

// Looked up by a linear search, so rows may stand in any order.
struct ShortName {
    std::uint32_t keysym;
    std::string_view name;
};
// Symbols that print nothing, by the names their keys usually carry.
constexpr std::array kShortNames{
    ShortName{XKB_KEY_space, "Space"},       ShortName{XKB_KEY_nobreakspace, "NBSP"},
    ShortName{0x100202f, "NNBSP"},           ShortName{XKB_KEY_ISO_Level3_Shift, "AltGr"},
    ShortName{XKB_KEY_Multi_key, "Compose"}, ShortName{XKB_KEY_ISO_Level5_Shift, "Lvl5"},
    ShortName{XKB_KEY_BackSpace, "BS"},      ShortName{XKB_KEY_Tab, "Tab"},
    ShortName{XKB_KEY_Return, "Enter"},      ShortName{XKB_KEY_Escape, "Esc"},
    ShortName{XKB_KEY_Caps_Lock, "CL"},      ShortName{XKB_KEY_Shift_L, "SHT"},
    ShortName{XKB_KEY_Shift_R, "SHT"},       ShortName{XKB_KEY_ISO_Next_Group, "Group"},
};

// A readable name no wider than a key: the keysym's own name, cut short.
constexpr std::size_t kLongestName = 6;

bool isPrintable(char32_t c) {
    // Rejects the control ranges, DEL (0x7f) included. It also rejects 0, which xkbcommon gives
    // for a keysym without a character.
    if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return false;
    // Spaces print nothing one could see on a key.
    return c != 0x20 && c != 0xa0 && c != 0x2007 && c != 0x202f && !(c >= 0x2000 && c <= 0x200f);
}

// On a letter key the third level is shown only when it is a symbol people
// look for there (the German @ on Q, € on E): ASCII or a currency sign. The
// other extras of XKB layouts (æ, ł, ←) would crowd the capital; AltGr still
// types them.
bool showsOnLetterKey(std::uint32_t keysym) {
    const char32_t c = xkb_keysym_to_utf32(keysym);
    // The upper ranges are ¢ £ ¤ ¥ and the Unicode currency block. € is 0x20ac and passes; æ is
    // 0xe6 and fails.
    return (c > 0x20 && c < 0x7f) || (c >= 0xa2 && c <= 0xa5) || (c >= 0x20a0 && c <= 0x20cf);
}

// Case mapping must hold both ways: a and A pass, but 1 and ! fail because the capital of 1 is 1
// itself. The first test drops symbols without case, and two empty levels.
bool isLetterPair(std::uint32_t plain, std::uint32_t shifted) {
    return plain != shifted && xkb_keysym_to_upper(plain) == shifted && xkb_keysym_to_lower(shifted) == plain;
}

}  // namespace

// The span views a static table, so it stays valid for the whole run.
std::span<const LayoutKey> layoutKeys() { return kLayoutKeys; }

std::span<const ExtraLayoutKey, kExtraKeyCount> extraLayoutKeys() { return kExtraKeys; }

bool isExtraKey(KeyIndex index) { return index >= kFirstExtraKeyIndex && index <= kLastExtraKeyIndex; }

std::optional<std::size_t> extraKeyPosition(KeyIndex index) {
    if (!isExtraKey(index)) return std::nullopt;
    return static_cast<std::size_t>(index - kFirstExtraKeyIndex);
}

std::array<bool, kExtraKeyCount> shownExtraKeys(std::span<const KeySymbols> layoutSymbols,
                                                std::span<const KeySymbols> extraSymbols) {
    const auto typedElsewhere = [&](std::uint32_t keysym) {
        return std::ranges::any_of(layoutSymbols, [keysym](const KeySymbols& key) {
            return key.plain == keysym || key.shifted == keysym || key.altGr == keysym || key.shiftAltGr == keysym;
        });
    };
    std::array<bool, kExtraKeyCount> shown{};
    for (std::size_t i = 0; i < kExtraKeyCount && i < extraSymbols.size(); ++i) {
        const ExtraKeyRole role = kExtraKeys[i].role;
        if (role == ExtraKeyRole::OwnKeyOfLayout) {
            shown[i] = extraSymbols[i].plain != 0 || extraSymbols[i].shifted != 0;
            continue;
        }
        if (role != ExtraKeyRole::FollowsLayout) continue;
        // The US symbols count too: the key table has no key for ; : ' " either.
        const auto isNew = [&](std::uint32_t keysym) { return keysym != 0 && !typedElsewhere(keysym); };
        shown[i] = isNew(extraSymbols[i].plain) || isNew(extraSymbols[i].shifted);
    }
    return shown;
}

const LayoutKey* layoutKeyAt(KeyIndex index) {
    // Extra keys are not in the sorted table, so they are handled first. The offset is the array
    // position: 121 - 120 = 1 gives AC11.
    if (isExtraKey(index)) return &kExtraKeys[static_cast<std::size_t>(index - kFirstExtraKeyIndex)].key;
    const auto found = std::ranges::lower_bound(kLayoutKeys, index, {}, &LayoutKey::index);
    // lower_bound returns the first row not below the index, so 6 lands on row 7 and must be
    // refused. Past 112 it returns end, which has to be tested before the row is read.
    return found != kLayoutKeys.end() && found->index == index ? &*found : nullptr;
}

PhysicalKeyName physicalNameOf(const LayoutKey& key) {
    // A name that cannot be parsed becomes a default-constructed PhysicalKeyName, not an error.
    return physicalKeyNameFromText(key.name).value_or(PhysicalKeyName{});
}

std::optional<std::string> characterOf(std::uint32_t keysym) {
    if (keysym == 0) return std::nullopt;
    const char32_t c = xkb_keysym_to_utf32(keysym);
    // Keys such as BackSpace and Return convert to control characters, which are refused here. A
    // space passes: it is typed, though isPrintable later keeps it off the legend.
    if (c == 0 || c < 0x20 || (c >= 0x7f && c < 0xa0)) return std::nullopt;
    std::array<char, 8> utf8{};
    // The count includes the closing NUL, so 1 means an empty string; 0 and negative values mean
    // no character or a failed conversion.
    if (xkb_keysym_to_utf8(keysym, utf8.data(), utf8.size()) <= 1) return std::nullopt;
    return std::string(utf8.data());
}

// The order of the lookups matters: tables first, then the character itself, then a number or name
// as last resort.
std::string legendOf(std::uint32_t keysym) {
    if (keysym == 0) return {};
    // A dead key has no character of its own, so without this step it would end up with a
    // shortened name such as "acute".
    if (const auto dead = std::ranges::find(kDeadKeyAccents, keysym, &DeadKeyAccent::keysym);
        dead != kDeadKeyAccents.end()) {
        return std::string(dead->accent);
    }
    // Comes before the character test because a space, Tab or Return has no visible character to
    // show.
    if (const auto named = std::ranges::find(kShortNames, keysym, &ShortName::keysym); named != kShortNames.end()) {
        return std::string(named->name);
    }
    // characterOf lets spaces through, so the second test is needed: an em space goes on to its
    // name and is cut to "emspac".
    if (const auto character = characterOf(keysym); character && isPrintable(xkb_keysym_to_utf32(keysym))) {
        return *character;
    }
    // A Unicode keysym is named by its number ("0x01000007"), which reads as
    // nothing once cut short: its code point does.
    constexpr std::uint32_t kUnicodeKeysyms = 0x01000000;
    // The top byte marks a Unicode keysym and the rest is the code point: 0x01000007 gives
    // "U+0007". This text returns before the cut to kLongestName, so a five-digit code point keeps
    // all its digits.
    if ((keysym & 0xff000000) == kUnicodeKeysyms) {
        std::array<char, 16> codePoint{};
        std::snprintf(codePoint.data(), codePoint.size(), "U+%04X", static_cast<unsigned>(keysym & 0x00ffffff));
        return codePoint.data();
    }
    std::array<char, 64> name{};
    // A negative result means the keysym is not valid; the key then shows a question mark instead
    // of nothing.
    if (xkb_keysym_get_name(keysym, name.data(), name.size()) <= 0) return "?";
    std::string text(name.data());
    // "dead_belowmacron" reads as the accent's own name.
    if (text.starts_with("dead_")) text.erase(0, 5);
    // Cut only after the prefix is gone: "dead_belowmacron" becomes "belowm", where cutting first
    // would leave just "b". Keysym names are ASCII, so a cut by bytes cannot split a character.
    if (text.size() > kLongestName) text.resize(kLongestName);
    return text;
}

LayoutKeyLook lookOf(const LayoutKey& key, const KeySymbols& symbols) {
    LayoutKeyLook look;
    // Only the first two levels decide: a key with nothing but AltGr symbols is blank too.
    if (symbols.plain == 0 && symbols.shifted == 0) {
        look.blank = true;
        return look;
    }
    // An extra key has no table caption to fall back on.
    if (!isExtraKey(key.index) && symbols.plain == key.us.plain && symbols.shifted == key.us.shifted &&
        symbols.altGr == 0) {
        // Needs an empty third level as well. An E key with é on AltGr goes on to the code below,
        // which leaves é out and shows a plain E.
        look.sameAsUs = true;
        const KeyInfo* info = keyAt(key.index);
        // An index the key table does not know gives an empty caption instead of a null access.
        const std::string_view caption = info ? info->caption : std::string_view{};
        look.legends = legendsOfCaption(caption);
        for (const Legend& legend : look.legends) {
            if (!look.accessibleName.empty()) look.accessibleName += ' ';
            look.accessibleName += legend.text;
        }
        return look;
    }
    const std::string plain = legendOf(symbols.plain);
    const std::string shifted = legendOf(symbols.shifted);
    const bool letter = isLetterPair(symbols.plain, symbols.shifted);
    // A third level that repeats one of the first two is dropped. An empty one may pass on a
    // non-letter key, but legendOf then returns an empty text, which the later tests skip.
    const bool showsAltGr = symbols.altGr != symbols.plain && symbols.altGr != symbols.shifted &&
                            (!letter || showsOnLetterKey(symbols.altGr));
    const std::string altGr = showsAltGr ? legendOf(symbols.altGr) : std::string{};
    // Compares the texts, not the keysyms: two different keysyms with the same legend need it only
    // once.
    const bool oneLegend = letter || shifted.empty() || shifted == plain;
    const std::string& single = isLetterPair(symbols.plain, symbols.shifted) || plain.empty() ? shifted : plain;
    if (oneLegend) {
        // A lone legend moves from the centre to the top to make room for the third level: German
        // q, Q, @ gives Q at the top and @ at the bottom right.
        look.legends.add(single, altGr.empty() ? LegendPlace::Centre : LegendPlace::Top);
    } else {
        // Not a letter, so both levels show: German 2 and " puts " at the top and 2 below, with
        // the ² of AltGr at the bottom right.
        look.legends.add(shifted, LegendPlace::Top);
        look.legends.add(plain, LegendPlace::Bottom);
    }
    if (!altGr.empty()) look.legends.add(altGr, LegendPlace::BottomRight);
    for (const Legend& legend : look.legends) {
        if (!look.accessibleName.empty()) look.accessibleName += ' ';
        look.accessibleName += legend.text;
    }
    return look;
}

// One key with either AltGr level is enough; an empty span gives false.
bool hasThirdLevel(std::span<const KeySymbols> symbols) {
    return std::ranges::any_of(symbols, [](const KeySymbols& key) { return key.altGr != 0 || key.shiftAltGr != 0; });
}

}  // namespace quorvane

namespace quorvane {

// Has three results: a braced character, an empty string for a listed dead key, and nullopt when
// nothing is typed.
std::optional<std::string> typedSequenceOf(const KeySymbols& symbols, bool shift, bool altGr, bool capsLock) {
    std::uint32_t keysym =
        altGr ? (shift ? symbols.shiftAltGr : symbols.altGr) : (shift ? symbols.shifted : symbols.plain);
    // Must come before characterOf, which returns nothing for a dead key and would turn "nothing
    // yet" into "no character".
    if (std::ranges::find(kDeadKeyAccents, keysym, &DeadKeyAccent::keysym) != kDeadKeyAccents.end())
        return std::string{};
    // Caps Lock turns letters the other way round, as most layouts' types do.
    if (capsLock && isLetterPair(symbols.plain, symbols.shifted)) keysym = shift ? symbols.plain : symbols.shifted;
    const auto character = characterOf(keysym);
    // Reached for an unassigned level (0) and for control keys such as BackSpace.
    if (!character) return std::nullopt;
    return "{" + *character + "}";
}

}  // namespace quorvane
