// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/layout_records.h"

#include "common/ascii.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace quorvane {
namespace {

// Converts key and panel geometry to flat text and back. The encoders append fields in a fixed
// order and the decoders read them through a single FieldCursor in that same order, so position
// alone gives a field its meaning. An encoder and its decoder must therefore change together, and
// records already saved depend on the order too.
constexpr char kFieldEnd = ';';
constexpr std::string_view kTrue = "True";
constexpr std::string_view kFalse = "False";

// Walks the ";"-separated fields of a record. Past the end it yields nothing,
// which converts to nothing, exactly like a field that is there but damaged.
class FieldCursor {
public:
    // The cursor keeps a view, so the record's text must outlive it.
    explicit FieldCursor(std::string_view record) : rest_(record) {}

    std::optional<std::string_view> next() {
        if (exhausted_) return std::nullopt;
        const auto end = rest_.find(kFieldEnd);
        if (end == std::string_view::npos) {
            // The text after the last separator still counts as one field. "375;840" gives "375",
            // "840", then nothing; "375;" gives "375", an empty field, then nothing.
            exhausted_ = true;
            return rest_;
        }
        const std::string_view field = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        return field;
    }

    std::optional<float> nextNumber() {
        const auto field = next();
        return field ? parseNumberField(*field) : std::nullopt;
    }

    std::optional<bool> nextVisible() {
        const auto field = next();
        return field ? parseVisibleField(*field) : std::nullopt;
    }

    // Whether a field is left that is not the empty one after the final ";".
    bool hasMore() const { return !exhausted_ && !rest_.empty(); }

    KeyEntryUpdate nextKeyEntry() {
        KeyEntryUpdate update;
        update.height = nextNumber();
        update.width = nextNumber();
        update.top = nextNumber();
        update.left = nextNumber();
        update.visible = nextVisible();
        return update;
    }

private:
    std::string_view rest_;
    bool exhausted_ = false;
};

void appendField(std::string& record, std::string_view text) {
    record += text;
    record += kFieldEnd;
}

void appendNumber(std::string& record, float value) { appendField(record, formatNumber(value)); }
void appendVisible(std::string& record, bool visible) { appendField(record, visible ? kTrue : kFalse); }

void appendGeometry(std::string& record, const ControlGeometry& geometry) {
    appendNumber(record, geometry.height);
    appendNumber(record, geometry.width);
    appendNumber(record, geometry.top);
    appendNumber(record, geometry.left);
    appendVisible(record, geometry.visible);
}

}  // namespace

std::string formatNumber(float value) {
    if (value == 0.0f) return "0";  // also folds negative zero
    // Fixed notation of a float needs at most 39 integer digits or 45
    // fraction digits, plus sign and point.
    char buffer[64];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed);
    if (result.ec != std::errc{}) return "0";  // cannot happen with this buffer
    return std::string(buffer, result.ptr);
}

std::optional<float> parseNumberField(std::string_view field) {
    float value = 0;
    const char* const end = field.data() + field.size();
    const auto result = std::from_chars(field.data(), end, value, std::chars_format::general);
    // from_chars stops quietly at the first unusable character, so "12abc" would pass as 12
    // without the end check. It also accepts "nan" and "inf", which the finite check turns away.
    if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> parseVisibleField(std::string_view field) {
    if (equalsIgnoringAsciiCase(field, kTrue)) return true;
    if (equalsIgnoringAsciiCase(field, kFalse)) return false;
    // Words are tried first, then numbers: "-1" gives true, "0" gives false, and "yes" gives no
    // value.
    if (const auto number = parseNumberField(field)) return *number != 0.0f;
    return std::nullopt;
}

std::string encodeKeyLayout(const std::function<ControlGeometry(KeyIndex)>& geometryOfKey) {
    std::string record;
    record.reserve(kKeyCount * 24);
    for (const KeyInfo& key : everyKey()) {
        appendGeometry(record, geometryOfKey(key.index));
    }
    return record;
}

std::string encodePanelLayout(const std::array<PanelPlacement, kPanelCount>& panels) {
    std::string record;
    for (const PanelPlacement& panel : panels) {
        // Left comes before top here, while a key's entry has top before left.
        appendNumber(record, panel.left);
        appendNumber(record, panel.top);
        appendVisible(record, panel.visible);
    }
    return record;
}

std::vector<KeyLayoutEntry> decodeKeyLayout(std::string_view record) {
    std::vector<KeyLayoutEntry> entries;
    entries.reserve(kKeyCount);
    FieldCursor fields(record);
    // Holes take no fields, so the cursor only moves for keys that exist.
    for (const KeyInfo& key : everyKey()) entries.push_back({key.index, fields.nextKeyEntry()});
    return entries;
}

std::array<PanelUpdate, kPanelCount> decodePanelLayout(std::string_view record) {
    std::array<PanelUpdate, kPanelCount> panels{};
    FieldCursor fields(record);
    for (PanelUpdate& panel : panels) {
        panel.left = fields.nextNumber();
        panel.top = fields.nextNumber();
        panel.visible = fields.nextVisible();
    }
    return panels;
}

std::string encodeExtraKeyLayout(std::string_view arrangement, std::span<const NamedGeometry> keys) {
    std::string record;
    appendField(record, arrangement);
    for (const NamedGeometry& key : keys) {
        appendField(record, key.name);
        appendGeometry(record, key.geometry);
    }
    return record;
}

ExtraKeyLayout decodeExtraKeyLayout(std::string_view record) {
    ExtraKeyLayout layout;
    FieldCursor fields(record);
    layout.arrangement = std::string(fields.next().value_or(""));
    while (fields.hasMore()) {
        std::string name(*fields.next());
        layout.keys.push_back({std::move(name), fields.nextKeyEntry()});
    }
    return layout;
}

}  // namespace quorvane
