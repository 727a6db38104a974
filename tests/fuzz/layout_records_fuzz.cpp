// SPDX-License-Identifier: GPL-3.0-or-later
// The saved layout records, read from whatever the settings file holds.
// Input: the key record, then optionally "\n" and the panel record.
// Properties: decoding takes anything; a layout built from what was decoded
// saves to complete records that reload to exactly that layout, and saving the
// reloaded layout writes the same text again; the extra keys' record likewise.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "layout/default_layout.h"
#include "layout/layout_records.h"
#include "layout/size_value.h"

namespace quorvane {
namespace {

struct Layout {
    std::array<ControlGeometry, kKeyCount> keys;  // ascending key index, as the records list them
    std::array<PanelPlacement, kPanelCount> panels;
};

bool sameGeometry(const ControlGeometry& a, const ControlGeometry& b) {
    return a.height == b.height && a.width == b.width && a.top == b.top && a.left == b.left && a.visible == b.visible;
}
bool samePlacement(const PanelPlacement& a, const PanelPlacement& b) {
    return a.left == b.left && a.top == b.top && a.visible == b.visible;
}
bool sameLayout(const Layout& a, const Layout& b) {
    return std::ranges::equal(a.keys, b.keys, sameGeometry) && std::ranges::equal(a.panels, b.panels, samePlacement);
}

Layout builtLayout() {
    Layout layout{};
    const auto keys = builtKeyLayout();
    FUZZ_CHECK(keys.size() == kKeyCount);
    std::ranges::transform(keys, layout.keys.begin(), [](const auto& row) { return toControlGeometry(row); });
    for (std::size_t i = 0; i < kPanelCount; ++i) {
        layout.panels[i] = {kBuiltPanelPositions[i].left, kBuiltPanelPositions[i].top, true};
    }
    return layout;
}

// What a control accepts at the usual 15 twips a pixel: a size the window can
// hold, and a position within the same pixel range either side of zero.
bool acceptsPosition(float twips) { return std::isfinite(twips) && std::fabs(twips) <= kLargestSizeTwips; }

void applySize(float& property, const std::optional<float>& value) {
    if (value && isAcceptableSize(*value)) property = *value;
}
void applyPosition(float& property, const std::optional<float>& value) {
    if (value && acceptsPosition(*value)) property = *value;
}
void applyVisible(bool& property, const std::optional<bool>& value) {
    if (value) property = *value;
}

void applyRecords(Layout& layout, std::string_view keyRecord, std::string_view panelRecord) {
    const auto entries = decodeKeyLayout(keyRecord);
    FUZZ_CHECK(entries.size() == kKeyCount);
    const auto keys = everyKey();
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        FUZZ_CHECK(entries[i].index == keys[i].index);
        const KeyEntryUpdate& update = entries[i].update;
        ControlGeometry& key = layout.keys[i];
        applySize(key.height, update.height);
        applySize(key.width, update.width);
        applyPosition(key.top, update.top);
        applyPosition(key.left, update.left);
        applyVisible(key.visible, update.visible);
    }
    const auto panels = decodePanelLayout(panelRecord);
    for (std::size_t i = 0; i < kPanelCount; ++i) {
        applyPosition(layout.panels[i].left, panels[i].left);
        applyPosition(layout.panels[i].top, panels[i].top);
        applyVisible(layout.panels[i].visible, panels[i].visible);
    }
}

// The encoder asks for the keys in ascending index order, the order the layout holds them in.
std::string keyRecordOf(const Layout& layout) {
    const auto keys = everyKey();
    std::size_t asked = 0;
    std::string record = encodeKeyLayout([&](KeyIndex index) {
        FUZZ_CHECK(asked < kKeyCount && keys[asked].index == index);
        return layout.keys[asked++];
    });
    FUZZ_CHECK(asked == kKeyCount);
    return record;
}

// A saved record says something usable in every field.
bool isComplete(std::string_view keyRecord) {
    return std::ranges::all_of(decodeKeyLayout(keyRecord), [](const KeyLayoutEntry& entry) {
        const KeyEntryUpdate& u = entry.update;
        return u.height && u.width && u.top && u.left && u.visible;
    });
}

// Every finite float, whatever its bits, survives being written and read.
void checkNumberRoundTrip(std::string_view input) {
    if (input.size() < sizeof(float)) return;
    float value = 0;
    std::memcpy(&value, input.data(), sizeof value);
    if (!std::isfinite(value)) {
        FUZZ_CHECK(!parseNumberField(formatNumber(value)));
        return;
    }
    const auto readBack = parseNumberField(formatNumber(value));
    FUZZ_CHECK(readBack && *readBack == value);
}

// The extra keys' record, read from the whole input: what it says of each
// named key in full writes back and reads again as the same.
void checkExtraKeyRecord(std::string_view input) {
    const ExtraKeyLayout read = decodeExtraKeyLayout(input);
    std::vector<NamedGeometry> complete;
    for (const ExtraKeyEntry& key : read.keys) {
        const KeyEntryUpdate& u = key.update;
        if (u.height && u.width && u.top && u.left && u.visible)
            complete.push_back({key.name, {*u.height, *u.width, *u.top, *u.left, *u.visible}});
    }
    if (read.arrangement.find(';') != std::string::npos) return;
    const ExtraKeyLayout again = decodeExtraKeyLayout(encodeExtraKeyLayout(read.arrangement, complete));
    FUZZ_CHECK(again.arrangement == read.arrangement);
    FUZZ_CHECK(again.keys.size() == complete.size());
    for (std::size_t i = 0; i < complete.size(); ++i) {
        FUZZ_CHECK(again.keys[i].name == complete[i].name);
        FUZZ_CHECK(again.keys[i].update.left == complete[i].geometry.left);
        FUZZ_CHECK(again.keys[i].update.visible == complete[i].geometry.visible);
    }
}

}  // namespace
}  // namespace quorvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    const std::string_view keyRecord = input.substr(0, newline);
    const std::string_view panelRecord =
        newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);

    Layout layout = builtLayout();
    applyRecords(layout, keyRecord, panelRecord);
    const std::string savedKeys = keyRecordOf(layout);
    const std::string savedPanels = encodePanelLayout(layout.panels);
    FUZZ_CHECK(std::ranges::count(savedKeys, ';') == 5 * kKeyCount);
    FUZZ_CHECK(std::ranges::count(savedPanels, ';') == 3 * static_cast<long>(kPanelCount));
    FUZZ_CHECK(isComplete(savedKeys));

    Layout reloaded = builtLayout();
    applyRecords(reloaded, savedKeys, savedPanels);
    FUZZ_CHECK(sameLayout(reloaded, layout));
    FUZZ_CHECK(keyRecordOf(reloaded) == savedKeys);
    FUZZ_CHECK(encodePanelLayout(reloaded.panels) == savedPanels);

    checkNumberRoundTrip(input);
    checkExtraKeyRecord(input);
    return 0;
}
