// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/default_layout.h"

#include <algorithm>

namespace quorvane {
namespace {

// Holds the keys' rectangles in twips, as defaults and as built, and finds a row by key index. The
// built table is copied from the defaults at compile time with one value changed, so an edit to
// any other row reaches both. Lookups go through one binary search, rowOf, which needs ascending
// indexes; the checks on the default table cover the copy too, because its indexes are not
// touched.
constexpr DefaultKeyGeometry key(KeyIndex index, float top, float left) {
    return {index, kKeyHeight, kKeyWidth, top, left};
}
// Width comes before top and left. All three are floats, so swapped arguments would still compile.
constexpr DefaultKeyGeometry wideKey(KeyIndex index, float width, float top, float left) {
    return {index, kKeyHeight, width, top, left};
}

// Normal keys in a row stand 480 apart, 375 of key and 105 of gap: 1 is at 720 and 2 at 1200. Wide
// keys keep the gap: SPACE ends at 2160 + 2535 = 4695 and the next ALT starts at 4800. With too
// few rows the array would end in zeroed ones, which the order check below rejects.
constexpr std::array<DefaultKeyGeometry, kKeyCount> kDefaultKeys{{
    key(0, 1560, 960),              // A
    key(1, 2040, 3000),             // B
    key(2, 2040, 2040),             // C
    key(3, 1560, 1920),             // D
    key(4, 1080, 1800),             // E
    key(5, 1560, 2400),             // F
    key(7, 1560, 3360),             // H
    key(8, 1080, 4200),             // I
    key(9, 1560, 3840),             // J
    key(10, 1560, 4320),            // K
    key(11, 1560, 4800),            // L
    key(12, 2040, 3960),            // M
    key(13, 2040, 3480),            // N
    key(14, 1080, 4680),            // O
    key(15, 1080, 5160),            // P
    key(16, 1080, 840),             // Q
    key(17, 1080, 2280),            // R
    key(18, 1560, 1440),            // S
    key(19, 1080, 2760),            // T
    key(20, 1080, 3720),            // U
    key(21, 2040, 2520),            // V
    key(22, 1080, 1320),            // W
    key(23, 2040, 1560),            // X
    key(24, 1080, 3240),            // Y
    key(25, 2040, 1080),            // Z
    key(27, 600, 720),              // 1
    key(28, 600, 1200),             // 2
    key(29, 600, 1680),             // 3
    key(30, 600, 2160),             // 4
    key(31, 600, 2640),             // 5
    key(32, 600, 3120),             // 6
    key(33, 600, 3600),             // 7
    key(34, 600, 4080),             // 8
    key(35, 600, 4560),             // 9
    key(37, 600, 5040),             // 0
    key(38, 600, 5520),             // -
    key(39, 600, 6000),             // =
    wideKey(40, 615, 600, 6480),    // BS
    key(41, 600, 240),              // `
    wideKey(42, 495, 1080, 240),    // Tab
    wideKey(43, 615, 1560, 240),    // CL
    wideKey(44, 615, 2040, 360),    // SHT
    wideKey(45, 615, 2520, 5520),   // CTR
    wideKey(47, 615, 2520, 1440),   // ALT
    wideKey(48, 2535, 2520, 2160),  // SPACE
    wideKey(49, 615, 2520, 4800),   // ALT
    wideKey(50, 615, 2520, 720),    // CTR
    wideKey(51, 615, 2040, 5880),   // SHT
    key(52, 2040, 5400),            // /
    key(53, 2040, 4920),            // .
    key(54, 2040, 4440),            // ,
    wideKey(57, 1095, 1560, 5280),  // Enter
    key(70, 2160, 7800),            // down
    key(71, 1920, 7320),            // left
    key(72, 1920, 8280),            // right
    key(73, 1680, 7800),            // up
    key(74, 1200, 7320),            // Del
    key(75, 1200, 7800),            // End
    key(77, 1200, 8280),            // PD
    key(78, 720, 7320),             // IN
    key(79, 720, 7800),             // HM
    key(80, 720, 8280),             // PU
    key(81, 1080, 5640),            // [
    key(82, 1080, 6120),            // ]
    key(85, 1080, 6600),            // backslash
    wideKey(87, 495, 120, 120),     // Esc
    key(88, 120, 720),              // F1
    key(89, 120, 1200),             // F2
    key(90, 120, 1680),             // F3
    key(91, 120, 2160),             // F4
    key(95, 120, 2640),             // F5
    key(97, 120, 3120),             // F6
    key(99, 120, 3600),             // F7
    key(100, 120, 4080),            // F8
    key(101, 120, 4560),            // F9
    key(102, 120, 5040),            // F10
    key(103, 120, 5520),            // F11
    key(104, 120, 5999),            // F12
    key(107, 120, 7320),            // PS
    key(108, 120, 7800),            // SL
    key(109, 120, 8280),            // PB
    wideKey(110, 735, 120, 6480),   // NumLock
    key(112, 1559, 2880),           // G
}};

// rowOf's binary search depends on this order.
static_assert(std::ranges::is_sorted(kDefaultKeys, {}, &DefaultKeyGeometry::index));
// The order check lets equal neighbours pass. In a sorted table duplicates are always neighbours,
// so this test finds them all.
static_assert(std::ranges::adjacent_find(kDefaultKeys, {}, &DefaultKeyGeometry::index) == kDefaultKeys.end());
// Ties the table to the constant that sizes arrays indexed by key, such as ModifierState::bold; a
// higher key must raise both.
static_assert(kDefaultKeys.back().index == kHighestKeyIndex);

constexpr KeyIndex kF12 = 104;

// The window as built puts F12 one twip further right than its default.
constexpr std::array<DefaultKeyGeometry, kKeyCount> kBuiltKeys = [] {
    // A copy, so the defaults keep their 5999.
    auto keys = kDefaultKeys;
    for (auto& row : keys) {
        // 6000 is F11's left edge, 5520, plus the usual 480.
        if (row.index == kF12) row.left = 6000;
    }
    return keys;
}();

// The pointer refers into the table passed in; both tables here are static, so it stays valid.
const DefaultKeyGeometry* rowOf(std::span<const DefaultKeyGeometry> table, KeyIndex index) {
    const auto row = std::ranges::lower_bound(table, index, {}, &DefaultKeyGeometry::index);
    // An index in a gap, such as 6, lands on the next row (7) and gives nullptr. One above 112
    // gives end, which must be tested before the row is read.
    return row != table.end() && row->index == index ? &*row : nullptr;
}

}  // namespace

std::span<const DefaultKeyGeometry> defaultKeyLayout() { return kDefaultKeys; }
std::span<const DefaultKeyGeometry> builtKeyLayout() { return kBuiltKeys; }

const DefaultKeyGeometry* defaultGeometryOf(KeyIndex index) { return rowOf(kDefaultKeys, index); }
// Differs from the default lookup for F12 only.
const DefaultKeyGeometry* builtGeometryOf(KeyIndex index) { return rowOf(kBuiltKeys, index); }

// Drops the index and adds visibility. The values are matched by position, so this order must
// follow the fields of ControlGeometry.
ControlGeometry toControlGeometry(const DefaultKeyGeometry& row, bool visible) {
    return {row.height, row.width, row.top, row.left, visible};
}

}  // namespace quorvane
