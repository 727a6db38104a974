// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's layout as an xkbcommon keymap: what the Wayland sender uploads
// and types by, and what the keys' legends show, so the two never disagree.
#include <functional>
#include <string>

#include "platform/keyboard_layout.h"
#include "platform/wayland/keymap_text.h"

namespace quorvane::wayland {

class XkbLayout final : public KeyboardLayout {
public:
    // Null keymap when `text` does not compile.
    XkbLayout(XkbContextPtr context, XkbKeymapPtr keymap);

    xkb_context* context() const { return context_.get(); }
    xkb_keymap* keymap() const { return keymap_.get(); }
    const std::string& text() const { return text_; }
    // The layout group keys are typed in; the first, as a Wayland client is
    // told the group only while it has the keyboard focus, which ours never has.
    xkb_layout_index_t group() const { return 0; }

    // Takes another keymap for the user's layout; the legends are told.
    void setKeymap(XkbKeymapPtr keymap);

    KeySymbols symbolsOf(const PhysicalKeyName& key) override;
    void setChangeHandler(std::function<void()> handler) override { changeHandler_ = std::move(handler); }

private:
    XkbContextPtr context_;
    XkbKeymapPtr keymap_;
    std::string text_;
    std::function<void()> changeHandler_;
};

}  // namespace quorvane::wayland
