// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/keymap_text.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace quorvane::wayland {
namespace {

// Keycodes an X client can see as well: XWayland programs get the same keymap.
constexpr xkb_keycode_t kHighestUsableKeycode = 255;

// Where a section's body ends: the "};" that closes `xkb_section "..." {`.
std::optional<std::size_t> sectionEnd(const std::string& text, std::string_view section) {
    const std::size_t start = text.find(section);
    if (start == std::string::npos) return std::nullopt;
    const std::size_t open = text.find('{', start);
    if (open == std::string::npos) return std::nullopt;
    // Sections hold nested braces (key { [ a ] }); count them.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) return i;
    }
    return std::nullopt;
}

}  // namespace

// Keys that are named but type nothing in any layout, highest first: the
// least likely to be pressed on a real keyboard.
std::vector<xkb_keycode_t> keysWithoutSymbols(xkb_keymap* keymap, std::size_t wanted) {
    std::vector<xkb_keycode_t> found;
    const xkb_keycode_t highest = std::min(xkb_keymap_max_keycode(keymap), kHighestUsableKeycode);
    for (xkb_keycode_t keycode = highest; keycode >= xkb_keymap_min_keycode(keymap) && found.size() < wanted;
         --keycode) {
        if (xkb_keymap_key_get_name(keymap, keycode) != nullptr && xkb_keymap_num_layouts_for_key(keymap, keycode) == 0)
            found.push_back(keycode);
    }
    return found;
}

XkbContextPtr makeXkbContext() { return XkbContextPtr(xkb_context_new(XKB_CONTEXT_NO_FLAGS)); }

XkbKeymapPtr keymapFromText(xkb_context* context, const std::string& text) {
    if (context == nullptr) return nullptr;
    return XkbKeymapPtr(
        xkb_keymap_new_from_string(context, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

XkbKeymapPtr keymapFromNames(xkb_context* context, const std::string& layout, const std::string& variant,
                             const std::string& options) {
    if (context == nullptr) return nullptr;
    const auto orNull = [](const std::string& text) { return text.empty() ? nullptr : text.c_str(); };
    const xkb_rule_names names{nullptr, nullptr, orNull(layout), orNull(variant), orNull(options)};
    return XkbKeymapPtr(xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

std::string keymapAsText(xkb_keymap* keymap) {
    if (keymap == nullptr) return {};
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (text == nullptr) return {};
    std::string copy(text);
    std::free(text);
    return copy;
}

std::optional<ExtendedKeymap> extendKeymap(xkb_keymap* layout, std::span<const xkb_keysym_t> keysyms) {
    if (layout == nullptr) return std::nullopt;
    ExtendedKeymap extended;
    extended.keycodes = keysWithoutSymbols(layout, keysyms.size());
    if (extended.keycodes.size() < keysyms.size()) return std::nullopt;
    extended.text = keymapAsText(layout);
    const auto end = sectionEnd(extended.text, "xkb_symbols");
    if (!end) return std::nullopt;
    std::string added;
    for (std::size_t i = 0; i < keysyms.size(); ++i) {
        std::array<char, 64> name{};
        if (xkb_keysym_get_name(keysyms[i], name.data(), name.size()) <= 0) return std::nullopt;
        // One level: a Shift held for the stroke types the same symbol.
        added += "\tkey <";
        added += xkb_keymap_key_get_name(layout, extended.keycodes[i]);
        added += "> { [ ";
        added += name.data();
        added += " ] };\n";
    }
    extended.text.insert(*end, added);
    return extended;
}

}  // namespace quorvane::wayland
