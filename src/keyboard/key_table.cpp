// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_table.h"

#include <algorithm>

namespace quorvane {
namespace {

using enum KeyFont;

// Rows follow the index, not the alphabet, so G comes last at 112 and holes such as 6 and 26 have
// no row. A new key goes in at its index and kKeyCount must rise with it, because surplus rows do
// not compile.
constexpr std::array<KeyInfo, kKeyCount> kKeys{{
    {0, "A", Default, "{a}"},
    {1, "B", Default, "{b}"},
    {2, "C", Default, "{c}"},
    {3, "D", Default, "{d}"},
    {4, "E", Default, "{e}"},
    {5, "F", Default, "{f}"},
    {7, "H", Default, "{h}"},
    {8, "I", Default, "{i}"},
    {9, "J", Default, "{j}"},
    {10, "K", Default, "{k}"},
    {11, "L", Default, "{l}"},
    {12, "M", Default, "{m}"},
    {13, "N", Default, "{n}"},
    {14, "O", Default, "{o}"},
    {15, "P", Default, "{p}"},
    {16, "Q", Default, "{q}"},
    {17, "R", Default, "{r}"},
    {18, "S", Default, "{s}"},
    {19, "T", Default, "{t}"},
    {20, "U", Default, "{u}"},
    {21, "V", Default, "{v}"},
    {22, "W", Default, "{w}"},
    {23, "X", Default, "{x}"},
    {24, "Y", Default, "{y}"},
    {25, "Z", Default, "{z}"},
    {27, "   !       1", Small, "{1}"},
    {28, "  @     2", Small, "{2}"},
    {29, "   #      3", Small, "{3}"},
    {30, "   $      4", Small, "{4}"},
    {31, "   %      5", Small, "{5}"},
    {32, "   ^       6", Small, "{6}"},
    {33, "           7", Small, "{7}"},
    {34, "   *       8", Small, "{8}"},
    {35, "   (       9", Small, "{9}"},
    {37, "   )        0", Small, "{0}"},
    {38, "  _    -", Default, "{-}"},
    {39, " +    =", Default, "{=}"},
    {40, "BS", Small, "{BACKSPACE}"},
    {41, "  ~    `", Default, "{`}"},
    {42, "Tab", Default, "{TAB}"},
    {43, "CL", Default, "{CAPSLOCK}"},
    {44, "SHT", Default, ""},
    {45, "CTR", Default, ""},
    {47, "ALT", Default, ""},
    {48, "SPACE", Default, "{ }"},
    {49, "ALT", Default, ""},
    {50, "CTR", Default, ""},
    {51, "SHT", Default, ""},
    {52, "  ?       /", Small, "{/}"},
    {53, "   >       .", Small, "{.}"},
    {54, "  <        ,", Small, "{,}"},
    {57, "Enter", Default, "{ENTER}"},
    {70, "", Default, "{DOWN}", Arrow::Down},
    {71, "", Default, "{LEFT}", Arrow::Left},
    {72, "", Default, "{RIGHT}", Arrow::Right},
    {73, "", Default, "{UP}", Arrow::Up},
    {74, "Del", Small, "{DEL}"},
    {75, "End", Small, "{END}"},
    {77, "PD", Small, "{PGDN}"},
    {78, "IN", Small, "{INSERT}"},
    {79, "HM", Small, "{HOME}"},
    {80, "PU", Small, "{PGUP}"},
    {81, "   {        [", Small, "{[}"},
    {82, "   }       ]", Small, "{]}"},
    {85, "  |        \\", Small, "{\\}"},
    {87, "Esc", Small, "{ESC}"},
    {88, "F1", Small, "{F1}"},
    {89, "F2", Small, "{F2}"},
    {90, "F3", Small, "{F3}"},
    {91, "F4", Small, "{F4}"},
    {95, "F5", Small, "{F5}"},
    {97, "F6", Small, "{F6}"},
    {99, "F7", Small, "{F7}"},
    {100, "F8", Small, "{F8}"},
    {101, "F9", Small, "{F9}"},
    {102, "F10", Small, "{F10}"},
    {103, "F11", Small, "{F11}"},
    {104, "F12", Small, "{F12}"},
    {107, "PS", Small, kPrintScreenSequence},
    {108, "SL", Small, "{SCROLLLOCK}"},
    {109, "PB", Small, "{BREAK}"},
    {110, "NumLock", Small, "{NUMLOCK}"},
    {112, "G", Default, "{g}"},
}};

// This order is what lets everyKey() promise ascending indexes. Equal neighbours pass the check:
// with a repeated index, the later row would win in kPositionOf.
static_assert(std::ranges::is_sorted(kKeys, {}, &KeyInfo::index));
// Together with the order above, this keeps each index within the 113 slots of kPositionOf. It
// also stops the build if a row is missing, since the array's last row would then be zeroed and
// have index 0.
static_assert(kKeys.back().index == kHighestKeyIndex);

// Direct lookup by index: position in kKeys, or -1 for a hole.
constexpr std::array<int, kHighestKeyIndex + 1> kPositionOf = [] {
    std::array<int, kHighestKeyIndex + 1> positions{};
    // 0 is the position of A, so a hole needs a value that cannot be a position.
    positions.fill(-1);
    // H has index 7 but position 6, because index 6 is a hole; G, index 112, ends up at position
    // 82.
    for (int i = 0; i < static_cast<int>(kKeys.size()); ++i) positions[kKeys[i].index] = i;
    return positions;
}();

}  // namespace

// A view of the static table without a copy, valid for as long as the program runs.
std::span<const KeyInfo> everyKey() { return kKeys; }

const KeyInfo* keyAt(int index) {
    // The range test must come first, as the array lookup below does not check its index.
    if (index < 0 || index > kHighestKeyIndex) return nullptr;
    const int position = kPositionOf[index];
    // The pointer leads into the constant table, so callers may keep it and must not delete it.
    return position < 0 ? nullptr : &kKeys[position];
}

// Tests range and holes in one call; the window relies on it before indexing its own per-key
// arrays.
bool keyExists(int index) { return keyAt(index) != nullptr; }

// Two cases give an empty view: an index without a row, such as 6, and a row with no sequence,
// such as SHT at 44.
std::string_view keySequence(int index) {
    const KeyInfo* key = keyAt(index);
    return key ? key->sequence : std::string_view{};
}

}  // namespace quorvane
