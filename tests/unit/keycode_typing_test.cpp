// SPDX-License-Identifier: GPL-3.0-or-later
// Strokes as bare key events, for the remote desktop's keycodes: on
// xkeyboard-config's real layouts, which keys go down and up, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wayland/keycode_typing.h"
#include "platform/wayland/keymap_text.h"

namespace quorvane::wayland {
namespace {

class KeycodeTypingTest : public ::testing::Test {
protected:
    // What `text` types as "+NAME" for a press and "-NAME" for a release;
    // "none" when a stroke has no key.
    std::string typed(KeycodeTyping& typing, xkb_keymap* keymap, const std::string& text) {
        std::string out;
        for (const KeyStroke& stroke : parseKeySequence(text)) {
            std::vector<KeyEvent> events;
            if (!typing.plan(stroke, events)) {
                EXPECT_TRUE(events.empty()) << text;
                out += out.empty() ? "none" : " none";
            }
            for (const KeyEvent& event : events) {
                if (!out.empty()) out += ' ';
                out += (event.pressed ? '+' : '-') + std::string(xkb_keymap_key_get_name(keymap, event.keycode));
            }
        }
        return out;
    }

    XkbContextPtr context = makeXkbContext();
};

TEST_F(KeycodeTypingTest, KeysWithTheirModifiersAround) {
    const struct {
        const char* layout;
        const char* text;
        const char* events;
    } cases[] = {
        {"us", "{a}", "+AC01 -AC01"},
        {"us", "{A}", "+LFSH +AC01 -AC01 -LFSH"},
        {"us", "+{a}", "+LFSH +AC01 -AC01 -LFSH"},
        {"us", "^{c}", "+LCTL +AB03 -AB03 -LCTL"},
        {"us", "^+{TAB}", "+LFSH +LCTL +TAB -TAB -LCTL -LFSH"},
        {"us", "%{F4}", "+LALT +FK04 -FK04 -LALT"},
        // Super held around a letter; alone, the left Super key; Menu its own key.
        {"us", "#{l}", "+LWIN +AC09 -AC09 -LWIN"},
        {"us", "{SUPER}", "+LWIN -LWIN"},
        {"us", "{MENU}", "+COMP -COMP"},
        {"us", "{ENTER}", "+RTRN -RTRN"},
        {"us", "{<AD01>}", "+AD01 -AD01"},
        {"de", "{<AD01>}", "+AD01 -AD01"},
        {"de", "{z}", "+AD06 -AD06"},
        {"de", "{\xc3\xbc}", "+AD11 -AD11"},
        {"de", "{\xc3\x9c}", "+LFSH +AD11 -AD11 -LFSH"},
        {"de", "{/}", "+LFSH +AE07 -AE07 -LFSH"},
        // AltGr's level: its key held around the key, as a person types @ on German.
        {"de", "{@}", "+LVL3 +AD01 -AD01 -LVL3"},
        {"de", "&{q}", "+LVL3 +AD01 -AD01 -LVL3"},
        {"ru", "{\xd0\xb9}", "+AD01 -AD01"},
        // Outside the layout: no key, nothing sent; the next stroke still goes.
        {"us", "{\xe4\xb8\xad}{a}", "none +AC01 -AC01"},
        {"us", "{\xc3\xbc}", "none"},
    };
    for (const auto& c : cases) {
        const XkbKeymapPtr keymap = keymapFromNames(context.get(), c.layout);
        ASSERT_NE(keymap, nullptr) << c.layout;
        KeycodeTyping typing(keymap.get(), 0);
        EXPECT_EQ(typed(typing, keymap.get(), c.text), c.events) << c.layout << " " << c.text;
    }
}

TEST_F(KeycodeTypingTest, CapsLockPausesForCharactersAndStaysForKeys) {
    const XkbKeymapPtr keymap = keymapFromNames(context.get(), "us");
    KeycodeTyping typing(keymap.get(), 0);
    EXPECT_EQ(typed(typing, keymap.get(), "{CAPSLOCK}"), "+CAPS -CAPS");
    EXPECT_NE(typing.lockedModifiers(), 0u);
    // A character types itself whatever the lock: Caps Lock off around it, and on again.
    EXPECT_EQ(typed(typing, keymap.get(), "{a}"), "+CAPS -CAPS +AC01 -AC01 +CAPS -CAPS");
    EXPECT_EQ(typed(typing, keymap.get(), "{A}"), "+CAPS -CAPS +LFSH +AC01 -AC01 -LFSH +CAPS -CAPS");
    // A key by its place keeps Caps Lock, as a real key would.
    EXPECT_EQ(typed(typing, keymap.get(), "{<AC01>}"), "+AC01 -AC01");
    EXPECT_EQ(typed(typing, keymap.get(), "{CAPSLOCK}"), "+CAPS -CAPS");
    EXPECT_EQ(typing.lockedModifiers(), 0u);
    EXPECT_EQ(typed(typing, keymap.get(), "{a}"), "+AC01 -AC01");
}

TEST_F(KeycodeTypingTest, TheGroupDecides) {
    const XkbKeymapPtr keymap = keymapFromNames(context.get(), "us,ru");
    KeycodeTyping typing(keymap.get(), 1);
    EXPECT_EQ(typed(typing, keymap.get(), "{\xd0\xb9}"), "+AD01 -AD01");
    typing.setKeymap(keymap.get(), 0);
    EXPECT_EQ(typed(typing, keymap.get(), "{q}"), "+AD01 -AD01");
}

TEST_F(KeycodeTypingTest, ASilentKeyTypesNothing) {
    const XkbKeymapPtr keymap = keymapFromNames(context.get(), "de");
    const auto silent = KeycodeTyping(keymap.get(), 0).silentKey();
    ASSERT_TRUE(silent);
    EXPECT_LE(*silent, 255u);
    EXPECT_EQ(xkb_keymap_num_layouts_for_key(keymap.get(), *silent), 0u);
    EXPECT_FALSE(KeycodeTyping(nullptr, 0).silentKey());
    std::vector<KeyEvent> events;
    EXPECT_FALSE(KeycodeTyping(nullptr, 0).plan(parseKeySequence("{a}").front(), events));
}

}  // namespace
}  // namespace quorvane::wayland
