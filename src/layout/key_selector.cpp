// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/key_selector.h"
#include "common/ascii.h"
#include "keyboard/layout_keys.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quorvane {
namespace {

// No "F11" entry: that key is reached by typing its caption.
constexpr std::array<std::string_view, 78> kEntries{
    "ALL", "A",   "B",  "C",    "D",    "E",     "F",     "G",       "H",        "I",     "J",     "K",    "L",
    "M",   "N",   "O",  "P",    "Q",    "R",     "S",     "T",       "U",        "V",     "W",     "X",    "Y",
    "Z",   "0",   "1",  "2",    "3",    "4",     "5",     "6",       "7",        "8",     "9",     "ESC",  "F1",
    "F2",  "F3",  "F4", "F5",   "F6",   "F7",    "F8",    "F9",      "F10",      "F12",   "PS",    "SL",   "PB",
    "~",   "TAB", "CL", "SHT1", "SHT2", "CTRL1", "CTRL2", "ALT1",    "ALT2",     "SPACE", "ENTER", "-",    "=",
    "BS",  "IN",  "HM", "PU",   "Del",  "End",   "PD",    "NumLock", "KeysOnly", "Up",    "Down",  "Left", "Right",
};

struct ShortKeyName {
    std::string_view name;
    KeyIndex index;
};

// Short names of the keys whose caption carries two legends and padding.
constexpr std::array<ShortKeyName, 13> kShortNames{{
    {"1", 27},
    {"2", 28},
    {"3", 29},
    {"4", 30},
    {"5", 31},
    {"6", 32},
    {"7", 33},
    {"8", 34},
    {"9", 35},
    {"0", 37},
    {"-", 38},
    {"=", 39},
    {"~", 41},
}};

// Named entries, tried in this order after the caption match; each group
// overrides what the captions found. Arrows have no caption, the doubled
// modifiers need a side, and the list's upper-case spellings of Esc, Tab
// and Enter must select something too.
enum class Comparison { Exact, IgnoreCase };

struct NamedEntry {
    std::string_view name;
    Comparison comparison;
    KeyIndex index;
};

constexpr std::array<NamedEntry, 13> kNamedEntries{{
    {"Up", Comparison::Exact, 73},
    {"Down", Comparison::Exact, 70},
    {"Left", Comparison::Exact, 71},
    {"Right", Comparison::Exact, 72},
    {"ESC", Comparison::Exact, 87},
    {"TAB", Comparison::Exact, 42},
    {"ENTER", Comparison::Exact, 57},
    {"CTRL1", Comparison::IgnoreCase, 50},
    {"CTRL2", Comparison::IgnoreCase, 45},
    {"ALT1", Comparison::IgnoreCase, 47},
    {"ALT2", Comparison::IgnoreCase, 49},
    {"SHT1", Comparison::IgnoreCase, 44},
    {"SHT2", Comparison::IgnoreCase, 51},
}};

constexpr std::string_view kKeysOnlyName = "KEYSONLY";
constexpr std::string_view kAllKeysName = "ALL";

std::optional<KeyIndex> keyWithCaption(std::string_view text) {
    std::optional<KeyIndex> found;
    // Ascending pass, so of two keys sharing a caption the higher index stays.
    for (const KeyInfo& key : everyKey()) {
        if (key.arrow != Arrow::None || key.caption.empty()) continue;
        if (key.caption == text) found = key.index;
    }
    return found;
}

std::optional<KeyIndex> namedEntry(std::string_view text, std::string_view upper) {
    for (const NamedEntry& entry : kNamedEntries) {
        const std::string_view compared = entry.comparison == Comparison::Exact ? text : upper;
        if (compared == entry.name) return entry.index;
    }
    return std::nullopt;
}

}  // namespace

std::span<const std::string_view> selectorEntries() {
    // The keys the table lacks follow, by names that say where they are.
    static const auto entries = [] {
        std::array<std::string_view, kEntries.size() + kExtraKeyCount> all{};
        std::ranges::copy(kEntries, all.begin());
        std::ranges::transform(extraLayoutKeys(), all.begin() + kEntries.size(), &ExtraLayoutKey::selectorName);
        return all;
    }();
    return entries;
}

std::string expandShortKeyName(std::string& text) {
    const auto match = std::ranges::find(kShortNames, std::string_view(text), &ShortKeyName::name);
    if (match != kShortNames.end()) text = std::string(keyAt(match->index)->caption);
    return text;
}

KeySelection ResolveKeySelection(std::string_view typed) {
    using Kind = KeySelection::Kind;
    if (typed.empty()) return {Kind::NoKey};

    std::string text(typed);
    expandShortKeyName(text);
    const std::string upper = asciiUpper(text);

    std::optional<KeyIndex> chosen = keyWithCaption(text);
    for (const ExtraLayoutKey& extra : extraLayoutKeys())
        if (equalsIgnoringAsciiCase(extra.selectorName, text)) chosen = extra.key.index;
    if (auto named = namedEntry(text, upper)) {
        chosen = named;
    } else if (upper == kKeysOnlyName) {
        return {Kind::KeysOnlyButton};
    }
    if (upper == kAllKeysName) return {Kind::AllKeys};
    if (chosen) return {Kind::OneKey, *chosen};
    return {Kind::NoKey};
}

}  // namespace quorvane
