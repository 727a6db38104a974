// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one keeper of the X server's keymap and XKB state, shared by the key
// sender (which key types a symbol, which key is a modifier) and by the
// keys' legends (what a physical key types in the group in effect). Platform
// internals: only the X11 sources include this header.
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QTimer>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/key_sequence.h"
#include "common/key_symbols.h"
#include "platform/key_plan.h"
#include "platform/keyboard_layout.h"

// X11 last: its macros (None, Bool, KeyPress...) would clash with Qt names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
// The XKB header names a member "explicit"; only its event layouts are used.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace quorvane {

// Keys that toggle a lock instead of acting while held: useless for reaching
// a shift level, because pressing them changes state that outlives the stroke.
inline constexpr std::array kLockingKeysyms{XK_Caps_Lock, XK_Shift_Lock,      XK_Num_Lock,       XK_Scroll_Lock,
                                            XK_ISO_Lock,  XK_ISO_Level3_Lock, XK_ISO_Level5_Lock};

// A key and the modifiers to hold so that it produces the wanted keysym.
struct KeyChoice {
    KeyCode keycode;
    unsigned modifiers;
};

struct KeymapDeleter {
    void operator()(XkbDescPtr keymap) const { XkbFreeKeyboard(keymap, 0, True); }
};

// A snapshot of the server's keymap, read once and asked many times.
class Keymap {
public:
    explicit Keymap(Display* display) : display_(display) {}

    bool reload() {
        found_.clear();
        desc_.reset(XkbGetMap(display_, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd));
        // The keys' names tell the physical keys apart whatever keycodes the server uses.
        // Without them (a failed request) no key follows the layout; typing by symbol still works.
        if (desc_) XkbGetNames(display_, XkbKeyNamesMask, desc_.get());
        return loaded();
    }
    bool loaded() const { return desc_ && desc_->map; }
    // Forces the next lookup to read the server's keymap again.
    void invalidate() {
        found_.clear();
        desc_.reset();
    }

    // The cheapest way to type `keysym` in `group`: fewest modifiers held.
    // Answers are kept until the keymap is read again: a click then costs no
    // walk over every key.
    std::optional<KeyChoice> find(KeySym keysym, int group) const {
        if (!loaded() || keysym == NoSymbol) return std::nullopt;
        const std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(group)} << 32) | (keysym & 0xffffffffu);
        if (const auto known = found_.find(key); known != found_.end()) return known->second;
        const auto choice = search(keysym, group);
        if (choice) found_.emplace(key, *choice);
        return choice;
    }

    // A key that sets `modifier` while it is held down.
    std::optional<KeyCode> keyForModifier(unsigned modifier) const {
        if (!loaded()) return std::nullopt;
        for (int code = desc_->min_key_code; code <= desc_->max_key_code; ++code) {
            const auto keycode = static_cast<KeyCode>(code);
            if ((desc_->map->modmap[keycode] & modifier) == 0) continue;
            if (XkbKeyNumSyms(desc_.get(), keycode) == 0) continue;
            const KeySym first = XkbKeySymEntry(desc_.get(), keycode, 0, 0);
            if (first == NoSymbol || std::ranges::find(kLockingKeysyms, first) != kLockingKeysyms.end()) {
                continue;
            }
            return keycode;
        }
        return std::nullopt;
    }

    // The key of that XKB name ("AD01"); nothing when the keymap has none.
    std::optional<KeyCode> keycodeNamed(const PhysicalKeyName& name) const;
    // What the key types in `group` with nothing, Shift, the third level's
    // modifier and both held; all 0 for a key without symbols.
    KeySymbols symbolsOf(KeyCode keycode, int group) const;

    unsigned modifiersOf(KeyCode keycode) const { return loaded() ? desc_->map->modmap[keycode] : 0; }

    KeySym firstSymbolOf(KeyCode keycode) const {
        if (!loaded() || keycode < desc_->min_key_code || keycode > desc_->max_key_code) return NoSymbol;
        return XkbKeyNumSyms(desc_.get(), keycode) > 0 ? XkbKeySymEntry(desc_.get(), keycode, 0, 0) : NoSymbol;
    }

    // A keycode no key uses, to bind a symbol the keymap lacks. The highest
    // one is least likely to belong to a real key plugged in later.
    std::optional<KeyCode> spareKeycode(const std::vector<KeyCode>& taken) const {
        if (!loaded()) return std::nullopt;
        for (int code = desc_->max_key_code; code >= desc_->min_key_code; --code) {
            const auto keycode = static_cast<KeyCode>(code);
            if (XkbKeyNumSyms(desc_.get(), keycode) == 0 && desc_->map->modmap[keycode] == 0 &&
                std::ranges::find(taken, keycode) == taken.end()) {
                return keycode;
            }
        }
        return std::nullopt;
    }

private:
    std::optional<KeyChoice> search(KeySym keysym, int group) const {
        std::optional<KeyChoice> best;
        for (int code = desc_->min_key_code; code <= desc_->max_key_code; ++code) {
            const auto keycode = static_cast<KeyCode>(code);
            const int keyGroup = effectiveGroup(keycode, group);
            if (keyGroup < 0) continue;
            const XkbKeyTypePtr type = XkbKeyKeyType(desc_.get(), keycode, keyGroup);
            const int width = XkbKeyGroupWidth(desc_.get(), keycode, keyGroup);
            for (int level = 0; level < width; ++level) {
                if (XkbKeySymEntry(desc_.get(), keycode, level, keyGroup) != keysym) continue;
                const auto modifiers = holdableModifiersFor(*type, level);
                if (!modifiers) continue;
                if (!best || std::popcount(*modifiers) < std::popcount(best->modifiers)) {
                    best = KeyChoice{keycode, *modifiers};
                }
            }
        }
        return best;
    }

public:
    // Which of the key's groups is in effect when the keyboard is in `group`;
    // -1 for a key without symbols.
    int effectiveGroup(KeyCode keycode, int group) const {
        const int groups = XkbKeyNumGroups(desc_.get(), keycode);
        if (groups <= 0) return -1;
        if (group < groups) return group;
        const unsigned char info = XkbKeyGroupInfo(desc_.get(), keycode);
        switch (XkbOutOfRangeGroupAction(info)) {
        case XkbClampIntoRange: return groups - 1;
        case XkbRedirectIntoRange: {
            const int target = XkbOutOfRangeGroupNumber(info);
            return target < groups ? target : 0;
        }
        default: return group % groups;
        }
    }

    // The modifier set, reachable by holding keys, that selects `level` of a
    // key of this type; sets with Lock do not count, Caps Lock is kept off
    // while characters go out.
    std::optional<unsigned> holdableModifiersFor(const XkbKeyTypeRec& type, int level) const {
        std::optional<unsigned> cheapest;
        const auto consider = [&](unsigned modifiers) {
            if (levelFor(type, modifiers) != level) return;
            if ((modifiers & LockMask) != 0 || !everyModifierHoldable(modifiers)) return;
            if (!cheapest || std::popcount(modifiers) < std::popcount(*cheapest)) cheapest = modifiers;
        };
        consider(0);
        for (int i = 0; i < type.map_count; ++i) {
            if (type.map[i].active) consider(type.map[i].mods.mask);
        }
        return cheapest;
    }

public:
    static int levelFor(const XkbKeyTypeRec& type, unsigned modifiers) {
        const unsigned relevant = modifiers & type.mods.mask;
        for (int i = 0; i < type.map_count; ++i) {
            const XkbKTMapEntryRec& entry = type.map[i];
            if (entry.active && entry.mods.mask == relevant) return entry.level;
        }
        return 0;
    }

private:
    bool everyModifierHoldable(unsigned modifiers) const {
        for (unsigned bit = 1; bit != 0 && bit <= modifiers; bit <<= 1) {
            if ((modifiers & bit) != 0 && !keyForModifier(bit)) return false;
        }
        return true;
    }

    Display* display_;
    std::unique_ptr<XkbDescRec, KeymapDeleter> desc_;
    // (group << 32 | keysym) to the key found for it in this snapshot.
    mutable std::unordered_map<std::uint64_t, KeyChoice> found_;
};

// Follows the keyboard among the XKB events Qt already reads on its
// connection (it selects every state and keymap notification), so a click
// asks the server nothing before its keys go out: the cached keymap is read
// again only after a change, and the lock state is the last one announced.
// Events arrive in order with the pointer events, so by the time a click is
// handled every change before it has been seen.
class XkbEventWatcher final : public QAbstractNativeEventFilter {
public:
    explicit XkbEventWatcher(int xkbEventBase) : xkbEventBase_(xkbEventBase) {}

    // Called from the event filter when the keymap or the group changed.
    void setChangeHandler(std::function<void()> changed) { changed_ = std::move(changed); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7f;
        if (type == XCB_MAPPING_NOTIFY) markKeymapChanged();
        if (type != xkbEventBase_) return false;
        // XKB events carry their own kind in the byte after the type.
        switch (event->pad0) {
        case XCB_XKB_NEW_KEYBOARD_NOTIFY:
            // Another device's state may come with it; ask rather than guess.
            lockState_.reset();
            markKeymapChanged();
            break;
        case XCB_XKB_MAP_NOTIFY: markKeymapChanged(); break;
        case XCB_XKB_STATE_NOTIFY: {
            const auto* notify = static_cast<const xcb_xkb_state_notify_event_t*>(message);
            const bool groupChanged = !lockState_ || lockState_->group != notify->group;
            lockState_ = KeyboardLocks{notify->lockedMods, notify->group};
            if (groupChanged && changed_) changed_();
            break;
        }
        default: break;
        }
        return false;
    }

    bool takeKeymapChanged() { return std::exchange(keymapChanged_, false); }
    void markKeymapChanged() {
        keymapChanged_ = true;
        if (changed_) changed_();
    }

    // Nothing until an event or the server told.
    const std::optional<KeyboardLocks>& lockState() const { return lockState_; }
    void setLockState(KeyboardLocks state) { lockState_ = state; }
    // The next stroke asks the server: our own keys changed the state, and
    // the events saying so are read only when Qt's event loop runs again.
    void forgetLockState() { lockState_.reset(); }

private:
    int xkbEventBase_;
    std::function<void()> changed_;
    bool keymapChanged_ = false;
    std::optional<KeyboardLocks> lockState_;
};

// The keymap snapshot and the watcher of its changes, as one object: the
// key sender asks it for keys, the legends for symbols, and a change of
// group or keymap is announced to the GUI once the server has gone quiet.
class XKeyboardMap final : public KeyboardLayout {
public:
    XKeyboardMap(Display* display, int xkbEventBase);
    ~XKeyboardMap() override;
    XKeyboardMap(const XKeyboardMap&) = delete;
    XKeyboardMap& operator=(const XKeyboardMap&) = delete;

    Display* display() const { return display_; }
    Keymap& keymap() { return keymap_; }
    XkbEventWatcher& watcher() { return watcher_; }
    // The lock state announced last, or asked of the server when none was.
    KeyboardLocks lockState();
    // Reads the keymap again when the server said it changed; true when it did now.
    bool refresh();

    KeySymbols symbolsOf(const PhysicalKeyName& key) override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    Display* display_;
    Keymap keymap_;
    XkbEventWatcher watcher_;
    std::function<void()> changeHandler_;
    QTimer settle_;
};

}  // namespace quorvane
