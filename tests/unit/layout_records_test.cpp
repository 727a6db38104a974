// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/layout_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "layout/default_layout.h"

namespace quorvane {
namespace {

// Written out from the window's drawing of the keyboard, not generated.
constexpr std::string_view kBuiltKeyRecord =
    "375;375;1560;960;True;375;375;2040;3000;True;375;375;2040;2040;True;375;375;1560;1920;True;375;375;1080;1800;True;"
    "375;375;1560;2400;True;375;375;1560;3360;True;375;375;1080;4200;True;375;375;1560;3840;True;375;375;1560;4320;"
    "True;"
    "375;375;1560;4800;True;375;375;2040;3960;True;375;375;2040;3480;True;375;375;1080;4680;True;375;375;1080;5160;"
    "True;"
    "375;375;1080;840;True;375;375;1080;2280;True;375;375;1560;1440;True;375;375;1080;2760;True;375;375;1080;3720;True;"
    "375;375;2040;2520;True;375;375;1080;1320;True;375;375;2040;1560;True;375;375;1080;3240;True;375;375;2040;1080;"
    "True;"
    "375;375;600;720;True;375;375;600;1200;True;375;375;600;1680;True;375;375;600;2160;True;375;375;600;2640;True;"
    "375;375;600;3120;True;375;375;600;3600;True;375;375;600;4080;True;375;375;600;4560;True;375;375;600;5040;True;"
    "375;375;600;5520;True;375;375;600;6000;True;375;615;600;6480;True;375;375;600;240;True;375;495;1080;240;True;"
    "375;615;1560;240;True;375;615;2040;360;True;375;615;2520;5520;True;375;615;2520;1440;True;375;2535;2520;2160;True;"
    "375;615;2520;4800;True;375;615;2520;720;True;375;615;2040;5880;True;375;375;2040;5400;True;375;375;2040;4920;True;"
    "375;375;2040;4440;True;375;1095;1560;5280;True;375;375;2160;7800;True;375;375;1920;7320;True;375;375;1920;8280;"
    "True;"
    "375;375;1680;7800;True;375;375;1200;7320;True;375;375;1200;7800;True;375;375;1200;8280;True;375;375;720;7320;True;"
    "375;375;720;7800;True;375;375;720;8280;True;375;375;1080;5640;True;375;375;1080;6120;True;375;375;1080;6600;True;"
    "375;495;120;120;True;375;375;120;720;True;375;375;120;1200;True;375;375;120;1680;True;375;375;120;2160;True;"
    "375;375;120;2640;True;375;375;120;3120;True;375;375;120;3600;True;375;375;120;4080;True;375;375;120;4560;True;"
    "375;375;120;5040;True;375;375;120;5520;True;375;375;120;6000;True;375;375;120;7320;True;375;375;120;7800;True;"
    "375;375;120;8280;True;375;735;120;6480;True;375;375;1559;2880;True;";
// Three fields a panel, left;top;visible, where a key has five and starts with its height.
constexpr std::string_view kBuiltPanelRecord = "7320;2520;True;4560;3000;True;960;3000;True;6240;2520;True;";

constexpr std::size_t kKeyFields = 5;
constexpr std::size_t kPanelFields = 3;
// Stands for a property the decoder left unset. It differs from the text of any field in the built
// records, so a missing value can't pass for a decoded one.
const std::string kNothing = "<nothing>";

// Dereferences the lookup unchecked, so the index must belong to a key with a built place. Passed
// as a callback to the encoder, it relies on the encoder not asking for the gaps between key
// indices.
ControlGeometry builtGeometry(KeyIndex index) { return toControlGeometry(*builtGeometryOf(index)); }

std::array<PanelPlacement, kPanelCount> builtPanels() {
    std::array<PanelPlacement, kPanelCount> panels{};
    for (std::size_t i = 0; i < kPanelCount; ++i) {
        // The built positions hold just left and top; visibility is added here because the built
        // record shows each panel as True.
        panels[i] = {kBuiltPanelPositions[i].left, kBuiltPanelPositions[i].top, true};
    }
    return panels;
}

// Keeps empty fields, so ";;" gives two of them, but drops text after the last separator: "1;2"
// gives just "1". Tests of a record without its final separator therefore build their expected
// list by hand.
std::vector<std::string> splitFields(std::string_view record) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The condition assigns end before anything reads it, and the loop stops at the first search
    // that finds no further separator.
    for (std::size_t end; (end = record.find(';', start)) != std::string_view::npos; start = end + 1) {
        fields.emplace_back(record.substr(start, end - start));
    }
    return fields;
}

std::string joinFields(const std::vector<std::string>& fields) {
    std::string record;
    // Ends each field with a separator, the last one too, as the encoder does. This makes it the
    // inverse of splitFields, and no fields give an empty record.
    for (const auto& field : fields) record += field + ';';
    return record;
}

// Decoded numbers are turned back into text by the encoder's own formatter, so they can be
// compared with the fields of a record written in that form. A field such as "3e3" shows up as
// "3000".
std::string shown(const std::optional<float>& value) { return value ? formatNumber(*value) : kNothing; }
std::string shown(const std::optional<bool>& value) { return value ? (*value ? "True" : "False") : kNothing; }

// What the decoder made of each field, in record order, so whole records can
// be compared field by field.
std::vector<std::string> decodedKeyFields(std::string_view record) {
    std::vector<std::string> fields;
    for (const auto& [index, update] : decodeKeyLayout(record)) {
        // This order has to follow the record, height, width, top, left, visible, or the
        // comparison with its split fields would fail for correct values.
        fields.insert(fields.end(), {shown(update.height), shown(update.width), shown(update.top), shown(update.left),
                                     shown(update.visible)});
    }
    return fields;
}

std::vector<std::string> decodedPanelFields(std::string_view record) {
    std::vector<std::string> fields;
    for (const auto& panel : decodePanelLayout(record)) {
        fields.insert(fields.end(), {shown(panel.left), shown(panel.top), shown(panel.visible)});
    }
    return fields;
}

TEST(LayoutRecords, TheBuiltLayoutGivesTheExactRecords) {
    // Compared as whole text, so order, spelling and the final separator count as well as the
    // values. The last key has a top of 1559 beside neighbours at 1560, which must come through
    // without being snapped to the row.
    EXPECT_EQ(encodeKeyLayout(builtGeometry), kBuiltKeyRecord);
    EXPECT_EQ(encodePanelLayout(builtPanels()), kBuiltPanelRecord);
}

TEST(LayoutRecords, DecodingTheBuiltRecordsRestoresEveryProperty) {
    const auto entries = decodeKeyLayout(kBuiltKeyRecord);
    // A wrong count has to end the test here, because the loop below indexes everyKey() with
    // positions taken from entries.
    ASSERT_EQ(entries.size(), everyKey().size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [index, update] = entries[i];
        ASSERT_EQ(index, everyKey()[i].index);
        const ControlGeometry expected = builtGeometry(index);
        // The decoded side is an optional, so a property that wasn't restored fails the comparison
        // instead of reading as 0.
        EXPECT_EQ(update.height, expected.height) << index;
        EXPECT_EQ(update.width, expected.width) << index;
        EXPECT_EQ(update.top, expected.top) << index;
        EXPECT_EQ(update.left, expected.left) << index;
        EXPECT_EQ(update.visible, true) << index;
    }
    const auto panels = decodePanelLayout(kBuiltPanelRecord);
    for (std::size_t i = 0; i < kPanelCount; ++i) {
        EXPECT_EQ(panels[i].left, kBuiltPanelPositions[i].left) << i;
        EXPECT_EQ(panels[i].top, kBuiltPanelPositions[i].top) << i;
        EXPECT_EQ(panels[i].visible, true) << i;
    }
}

// Every key gets values derived from its own index, so a key that received its
// neighbour's fields shows at once.
ControlGeometry geometryNamingItsKey(KeyIndex index) {
    // For an index of 7 this gives height 7, width 7.5, top -7, left 70 and visible; an index of 9
    // would be hidden. The four measures differ within a key too, so swapped properties show as
    // well.
    return {float(index), float(index) + 0.5f, float(-index), float(index) * 10, index % 3 != 0};
}

TEST(LayoutRecords, HolesInTheIndexRangeTakeNoFields) {
    const std::string record = encodeKeyLayout(geometryNamingItsKey);
    // An index without a key must not leave five placeholder fields behind, or this count would be
    // larger than five for each listed key.
    EXPECT_EQ(splitFields(record).size(), everyKey().size() * kKeyFields);

    // Encoder and decoder have to skip the same gaps. If just one of them did, the keys after the
    // first gap would read fields belonging to another key.
    for (const auto& [index, update] : decodeKeyLayout(record)) {
        const ControlGeometry expected = geometryNamingItsKey(index);
        EXPECT_EQ(update.height, expected.height) << index;
        EXPECT_EQ(update.width, expected.width) << index;
        EXPECT_EQ(update.top, expected.top) << index;
        EXPECT_EQ(update.left, expected.left) << index;
        EXPECT_EQ(update.visible, expected.visible) << index;
    }
}

TEST(LayoutRecords, AShortRecordRestoresWhatItHoldsAndNothingMore) {
    const std::vector<std::string> full = splitFields(kBuiltKeyRecord);
    // Cut inside the first key, at a key boundary, inside a later key, one short of the end.
    for (const std::size_t kept : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{5}, std::size_t{7},
                                   std::size_t{208}, full.size() - 1}) {
        // 7 fields hold the first key and the height and width of the second; 208 hold 41 whole
        // keys and three fields of the next, as 41 * 5 + 3 = 208.
        const std::vector<std::string> prefix(full.begin(), full.begin() + std::ptrdiff_t(kept));
        std::vector<std::string> expected = prefix;
        // The padding states what the cut-off properties must be: unset, not 0 or hidden, so that
        // a caller can leave them as they were.
        expected.resize(full.size(), kNothing);
        EXPECT_EQ(decodedKeyFields(joinFields(prefix)), expected) << "fields kept: " << kept;
    }
}

TEST(LayoutRecords, ARecordCutWithoutItsLastSeparatorStillUsesTheLastField) {
    const std::vector<std::string> full = splitFields(kBuiltKeyRecord);
    std::string record = joinFields({full[0], full[1], full[2]});
    record.pop_back();  // "375;375;1560"
    std::vector<std::string> expected{full[0], full[1], full[2]};
    // The third field still counts as "1560" although no separator follows it; just the fields
    // after it are unset.
    expected.resize(full.size(), kNothing);
    EXPECT_EQ(decodedKeyFields(record), expected);
}

TEST(LayoutRecords, ADamagedFieldLosesOnlyItsOwnProperty) {
    const std::vector<std::string> full = splitFields(kBuiltKeyRecord);
    // These cover an empty field, untrimmed spaces, words, values that aren't finite, a leading
    // plus, a decimal comma, hexadecimal and an unfinished exponent. 1e39 is well formed but above
    // the largest float, about 3.4e38, and 400 nines exceed even a double.
    const std::string badNumbers[] = {"",
                                      " ",
                                      "abc",
                                      "nan",
                                      "inf",
                                      "-inf",
                                      "1e39",
                                      "-1e39",
                                      "+5",
                                      "1,5",
                                      " 375",
                                      "375 ",
                                      "0x10",
                                      "1e",
                                      "--1",
                                      "True",
                                      std::string(400, '9')};
    // Words must match in full and without spaces around them. Numbers are allowed in this field,
    // but not ones that are infinite, NaN or too large for a float.
    const std::string badVisibles[] = {"", " ", "yes", "Truee", " True", "True ", "T", "nan", "inf", "1e39"};
    // Height of A, top of B, left of the last key; visible of A and of the last key.
    const std::size_t numberFields[] = {0, 7, full.size() - 2};
    // Visible is the fifth field of a key, so the first one is at position 4 and the last one ends
    // the record.
    const std::size_t visibleFields[] = {4, full.size() - 1};

    // Swaps one field and expects that one property to be unset and the rest unchanged. None of
    // the replacements contains a separator, so the later fields keep their positions.
    const auto check = [&](std::size_t position, const std::string& garbage) {
        std::vector<std::string> damaged = full;
        damaged[position] = garbage;
        std::vector<std::string> expected = full;
        expected[position] = kNothing;
        EXPECT_EQ(decodedKeyFields(joinFields(damaged)), expected) << "field " << position << " = '" << garbage << "'";
    };
    for (const std::size_t position : numberFields) {
        for (const auto& garbage : badNumbers) check(position, garbage);
    }
    for (const std::size_t position : visibleFields) {
        for (const auto& garbage : badVisibles) check(position, garbage);
    }
}

TEST(LayoutRecords, FieldsBeyondThoseNeededAreIgnored) {
    // The first five extra fields look like a whole further key. They must neither add an entry
    // nor wrap round to an earlier key, and "junk" must not spoil what was read before it.
    const std::string longer = std::string(kBuiltKeyRecord) + "1;2;3;4;False;junk;";
    EXPECT_EQ(decodedKeyFields(longer), splitFields(kBuiltKeyRecord));
    const std::string longerPanels = std::string(kBuiltPanelRecord) + "1;2;False;";
    EXPECT_EQ(decodedPanelFields(longerPanels), splitFields(kBuiltPanelRecord));
}

TEST(LayoutRecords, AnEmptyRecordChangesNothingButStillListsEveryKey) {
    const auto entries = decodeKeyLayout("");
    // The entries are listed even when they hold nothing, so the size of the result doesn't depend
    // on the record's length.
    ASSERT_EQ(entries.size(), everyKey().size());
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].index, everyKey()[i].index);
    EXPECT_EQ(decodedKeyFields(""), std::vector<std::string>(everyKey().size() * kKeyFields, kNothing));
    EXPECT_EQ(decodedPanelFields(""), std::vector<std::string>(kPanelCount * kPanelFields, kNothing));
}

TEST(LayoutRecords, PanelRecordDecodesFieldByField) {
    // The six fields fill two panels. "abc" costs the first panel its top alone, "false" is shown
    // in the record's spelling, ".5" and "3e3" come back as 0.5 and 3000, and 7 counts as visible.
    // The other two panels get nothing.
    const std::vector<std::string> expected{"-20",    kNothing, "False",  "0.5",    "3000",   "True",
                                            kNothing, kNothing, kNothing, kNothing, kNothing, kNothing};
    EXPECT_EQ(decodedPanelFields("-20;abc;false;.5;3e3;7;"), expected);
}

TEST(LayoutRecords, PanelRecordWritesHiddenFractionalAndNegativePanels) {
    const std::array<PanelPlacement, kPanelCount> panels{
        {{-20, 0.5f, false}, {1559.5f, 0, true}, {1e6f, -0.25f, false}, {0.1f, 16777215, true}}};
    // 1e6 must be written without an exponent, and 0.1f as "0.1" rather than the longer decimal
    // expansion of the stored float. 16777215 is 2^24 - 1, still exact in a float.
    EXPECT_EQ(encodePanelLayout(panels), "-20;0.5;False;1559.5;0;True;1000000;-0.25;False;0.1;16777215;True;");
}

// Used both ways: as the exact text a value must be written as, and as input text that must be
// read as the value.
struct FormatCase {
    float value;
    std::string_view text;
};

// Negative zero is written as "0" and still passes the read-back, since the two zeros compare
// equal. 123456.79f is stored as 123456.7890625 but written with just the digits needed to find
// the same float again.
TEST(LayoutRecords, NumbersAreWrittenPlainAndReadBackAsTheSameFloat) {
    const FormatCase cases[] = {
        {375, "375"},
        {1559, "1559"},
        {-20, "-20"},
        {0, "0"},
        {-0.0f, "0"},
        {0.1f, "0.1"},
        {1559.5f, "1559.5"},
        {1e-3f, "0.001"},
        {16777215.f, "16777215"},
        {1e6f, "1000000"},
        {-0.25f, "-0.25"},
        {123456.79f, "123456.79"},
        {3.4028235e38f, "340282346638528859811704183484516925440"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.value), c.text) << c.text;
        const auto parsed = parseNumberField(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.value) << c.text;
    }
}

TEST(LayoutRecords, EveryFiniteFloatSurvivesTheRoundTripWithoutExponentOrComma) {
    // A stride through the bit patterns reaches every exponent, both signs,
    // and subnormals.
    constexpr std::uint32_t kStride = 0x000F'4243;
    int checked = 0;
    // The counter is 64 bits wide because a 32-bit one would wrap round before passing 0xFFFFFFFF
    // and the loop would not end. Starting at 1 with this step also misses the pattern of negative
    // zero, whose sign is lost in writing and would fail the comparison of bits.
    for (std::uint64_t bits = 1; bits <= 0xFFFF'FFFFu; bits += kStride) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Infinities and NaN have no plain decimal form, and the reader refuses their names.
        if (!std::isfinite(value)) continue;
        const std::string text = formatNumber(value);
        ASSERT_EQ(text.find_first_of("eE,+ "), std::string::npos) << text;
        const auto parsed = parseNumberField(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        // Comparing bits is stricter than comparing values: it would also notice a tiny negative
        // number that came back as zero with or without its sign.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(*parsed), std::bit_cast<std::uint32_t>(value)) << text;
        ++checked;
    }
    // The stride visits about 4295 patterns, of which fewer than one in a hundred aren't finite,
    // so a count near 3000 would mean that values were being skipped.
    EXPECT_GT(checked, 3000);
}

TEST(LayoutRecords, FractionalKeyGeometryRoundTripsThroughTheRecord) {
    const auto fractional = [](KeyIndex index) {
        // Odd indices get 16777216, which is 2^24 and still exact in a float, and are hidden; even
        // ones get 16777215 and are visible.
        return ControlGeometry{0.1f, 1559.5f, 1e-3f, 16777215.f + float(index % 2), index % 2 == 0};
    };
    for (const auto& [index, update] : decodeKeyLayout(encodeKeyLayout(fractional))) {
        const ControlGeometry expected = fractional(index);
        EXPECT_EQ(update.height, expected.height);
        EXPECT_EQ(update.width, expected.width);
        EXPECT_EQ(update.top, expected.top);
        EXPECT_EQ(update.left, expected.left);
        EXPECT_EQ(update.visible, expected.visible);
    }
}

TEST(LayoutRecords, NumberFieldsAcceptPlainDecimals) {
    const FormatCase cases[] = {{375, "375"},  {-20, "-20"},   {0.5f, ".5"}, {5, "5."},
                                {1000, "1e3"}, {375, "00375"}, {0, "-0"},    {1559.5f, "1559.50"}};
    // Reading is looser than writing: a missing digit on one side of the point, leading or
    // trailing zeros and an exponent are accepted, though formatNumber produces none of these
    // forms.
    for (const auto& c : cases) EXPECT_EQ(parseNumberField(c.text), c.value) << c.text;
}

TEST(LayoutRecords, NumberFieldsRejectAnythingElse) {
    const std::string rejected[] = {"",
                                    " ",
                                    "abc",
                                    "nan",
                                    "NaN",
                                    "inf",
                                    "-inf",
                                    "infinity",
                                    "1e39",
                                    "-1e39",
                                    "+5",
                                    "1,5",
                                    " 1",
                                    "1 ",
                                    "1;",
                                    "0x10",
                                    "1e",
                                    "-",
                                    ".",
                                    "1.2.3",
                                    "\t1",
                                    std::string(400, '9'),
                                    std::string("1\0", 2)};
    // The last text is two characters long, a 1 and a zero byte. A reader that stopped at the zero
    // byte would accept it as 1, so the full length has to be used.
    for (const auto& text : rejected) EXPECT_EQ(parseNumberField(text), std::nullopt) << "'" << text << "'";
}

// An empty optional means the text can't be read, which is kept apart from a readable false.
struct VisibleCase {
    std::string_view text;
    std::optional<bool> visible;
};

TEST(LayoutRecords, VisibleFieldsTakeWordsInAnyCaseOrNumbers) {
    const VisibleCase cases[] = {
        {"True", true},        {"TRUE", true},        {"true", true},
        {"tRuE", true},        {"False", false},      {"false", false},
        {"FALSE", false},      {"0", false},          {"-0", false},
        {"0.0", false},        {"7", true},           {"-1", true},
        {"0.5", true},         {"1", true},           {"", std::nullopt},
        {"yes", std::nullopt}, {"Tru", std::nullopt}, {" True", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt},
    };
    // Any number other than zero counts as true, so 0.5 must not be cut to an integer first, and
    // -1 is true while -0 is false.
    for (const auto& c : cases) EXPECT_EQ(parseVisibleField(c.text), c.visible) << "'" << c.text << "'";

    // The same rules apply inside a record.
    std::vector<std::string> fields = splitFields(kBuiltKeyRecord);
    // Positions 4, 9 and 14 are the visible fields of the first three keys, five fields apart.
    fields[4] = "FALSE";
    fields[9] = "0";
    fields[14] = "7";
    const auto entries = decodeKeyLayout(joinFields(fields));
    EXPECT_EQ(entries[0].update.visible, false);
    EXPECT_EQ(entries[1].update.visible, false);
    EXPECT_EQ(entries[2].update.visible, true);
}

}  // namespace
}  // namespace quorvane
