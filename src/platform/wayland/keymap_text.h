// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keymaps as the Wayland sender uploads them: the user's layout as text, and
// that layout with symbols it lacks put on keys that type nothing, so a
// character outside the layout still arrives as itself.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <xkbcommon/xkbcommon.h>

namespace quorvane::wayland {

struct XkbContextDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct XkbKeymapDeleter {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct XkbStateDeleter {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};
using XkbContextPtr = std::unique_ptr<xkb_context, XkbContextDeleter>;
using XkbKeymapPtr = std::unique_ptr<xkb_keymap, XkbKeymapDeleter>;
using XkbStatePtr = std::unique_ptr<xkb_state, XkbStateDeleter>;

XkbContextPtr makeXkbContext();
XkbKeymapPtr keymapFromText(xkb_context* context, const std::string& text);
// From rules, model, layout, variant and options; empty ones are xkbcommon's
// defaults (the XKB_DEFAULT_* variables, then "us").
XkbKeymapPtr keymapFromNames(xkb_context* context, const std::string& layout, const std::string& variant = {},
                             const std::string& options = {});
std::string keymapAsText(xkb_keymap* keymap);

// Up to `wanted` keys that X11 programs too can receive and that type
// nothing in the keymap, highest keycode first.
std::vector<xkb_keycode_t> keysWithoutSymbols(xkb_keymap* keymap, std::size_t wanted);

// The layout, and where each added symbol went.
struct ExtendedKeymap {
    std::string text;
    std::vector<xkb_keycode_t> keycodes;  // one per added symbol, in order
};

// `layout` with each of `keysyms` on a key of its own that types nothing in
// the layout. Nothing when the keymap has too few such keys.
std::optional<ExtendedKeymap> extendKeymap(xkb_keymap* layout, std::span<const xkb_keysym_t> keysyms);

}  // namespace quorvane::wayland
