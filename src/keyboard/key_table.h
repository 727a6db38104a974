// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed set of keys: which indexes exist, what each key shows and what
// its click hands to the key sender. Pure data, no widgets.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvane {

using KeyIndex = std::int16_t;

inline constexpr KeyIndex kHighestKeyIndex = 112;
// Some passes over the keys run to this fixed bound instead of the highest index.
inline constexpr KeyIndex kAllKeysPassEnd = 115;
inline constexpr int kKeyCount = 83;

// Keys the table lacks (the layout's extra keys, Super and Menu) take
// indexes above every index the table and the passes over it use.
inline constexpr KeyIndex kFirstExtraKeyIndex = 120;
inline constexpr std::size_t kExtraKeyCount = 7;
inline constexpr KeyIndex kLastExtraKeyIndex = kFirstExtraKeyIndex + kExtraKeyCount - 1;
inline constexpr KeyIndex kSuperKey = kFirstExtraKeyIndex + 5;
inline constexpr KeyIndex kMenuKey = kFirstExtraKeyIndex + 6;

enum class KeyFont { Default, Small };
enum class Arrow { None, Down, Left, Right, Up };

struct KeyInfo {
    KeyIndex index;
    std::string_view caption;  // empty for the arrow keys, which show a picture
    KeyFont font;
    std::string_view sequence;  // empty for the six modifier keys
    Arrow arrow = Arrow::None;
};

// The Print Screen key's sequence; the notation's name for that key.
inline constexpr std::string_view kPrintScreenSequence = "{PRTSC}";

// All keys in ascending index order.
std::span<const KeyInfo> everyKey();

bool keyExists(int index);
// nullptr where no key has this index (holes, negatives, above 112).
const KeyInfo* keyAt(int index);
// Empty for a modifier key and for an index without a key.
std::string_view keySequence(int index);

}  // namespace quorvane
