// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/xkb_layout.h"

#include "platform/wayland/xkb_key_finder.h"

namespace quorvane::wayland {

// Keeps a keymap and its text form in step, replacing both together, and answers legend lookups
// from the current keymap.
XkbLayout::XkbLayout(XkbContextPtr context, XkbKeymapPtr keymap)
    : context_(std::move(context)), keymap_(std::move(keymap)), text_(keymapAsText(keymap_.get())) {}

void XkbLayout::setKeymap(XkbKeymapPtr keymap) {
    if (!keymap) return;
    keymap_ = std::move(keymap);
    text_ = keymapAsText(keymap_.get());
    // Called last, so a handler that reads the keymap or text gets the new ones.
    if (changeHandler_) changeHandler_();
}

KeySymbols XkbLayout::symbolsOf(const PhysicalKeyName& key) { return symbolsOfKey(keymap_.get(), key, group()); }

}  // namespace quorvane::wayland
