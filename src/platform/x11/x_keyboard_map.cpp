// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <algorithm>

// Brings in X11, after every Qt header.
#include "platform/x11/x_keyboard_map.h"
#include <chrono>
#include <cstring>

namespace quorvane {
namespace {

// setxkbmap sends a burst of notifications; the legends are read once after it.
constexpr std::chrono::milliseconds kSettleTime{40};

}  // namespace

std::optional<KeyCode> Keymap::keycodeNamed(const PhysicalKeyName& name) const {
    if (!loaded() || desc_->names == nullptr || desc_->names->keys == nullptr) return std::nullopt;
    // The counter is an int because max_key_code can be 255: an 8-bit KeyCode would wrap to 0 and
    // the loop would not end.
    for (int code = desc_->min_key_code; code <= desc_->max_key_code; ++code) {
        // XKB names are four bytes without a terminating null, so the bytes are compared at fixed
        // length; a string comparison could run on into the next name.
        if (std::memcmp(desc_->names->keys[code].name, name.data(), XkbKeyNameLength) == 0) {
            return static_cast<KeyCode>(code);
        }
    }
    return std::nullopt;
}

KeySymbols Keymap::symbolsOf(KeyCode keycode, int group) const {
    if (!loaded() || keycode < desc_->min_key_code || keycode > desc_->max_key_code) return {};
    const int keyGroup = effectiveGroup(keycode, group);
    if (keyGroup < 0) return {};
    const XkbKeyTypePtr type = XkbKeyKeyType(desc_.get(), keycode, keyGroup);
    const int width = XkbKeyGroupWidth(desc_.get(), keycode, keyGroup);
    if (type == nullptr || width <= 0) return {};
    const auto symbolAt = [&](int level) -> std::uint32_t {
        return level >= 0 && level < width
                   ? static_cast<std::uint32_t>(XkbKeySymEntry(desc_.get(), keycode, level, keyGroup))
                   : 0;
    };
    KeySymbols symbols;
    // On a key whose type ignores Shift both lookups give the same level, so shifted repeats
    // plain.
    const int plainLevel = levelFor(*type, 0);
    const int shiftLevel = levelFor(*type, ShiftMask);
    symbols.plain = symbolAt(plainLevel);
    symbols.shifted = symbolAt(shiftLevel);
    // The third level's modifier is whatever the AltGr key of this group sets.
    const auto level3 = find(XK_ISO_Level3_Shift, group);
    const unsigned level3Modifier = level3 ? modifiersOf(level3->keycode) : 0;
    if (level3Modifier != 0) {
        // A key whose type ignores the modifier has no third level of its own.
        const int altGrLevel = levelFor(*type, level3Modifier);
        const int bothLevel = levelFor(*type, level3Modifier | ShiftMask);
        // With levels 0 to 3 for plain, Shift, AltGr and both, all four symbols are filled. A type
        // that knows only Shift gives 0 and 1 again here, so both fields stay unset.
        if (altGrLevel != plainLevel && altGrLevel != shiftLevel) symbols.altGr = symbolAt(altGrLevel);
        if (bothLevel != plainLevel && bothLevel != shiftLevel) symbols.shiftAltGr = symbolAt(bothLevel);
    }
    return symbols;
}

// Asks the server nothing yet: the keymap is read at the first refresh().
XKeyboardMap::XKeyboardMap(Display* display, int xkbEventBase)
    : display_(display), keymap_(display), watcher_(xkbEventBase) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleTime);
    QObject::connect(&settle_, &QTimer::timeout, [this] {
        if (changeHandler_) changeHandler_();
    });
    watcher_.setChangeHandler([this] {
        // Starting a running timer begins the wait again: changes at 0, 10 and 30 ms lead to one
        // call at about 70 ms.
        if (changeHandler_) settle_.start();
    });
    if (auto* app = QCoreApplication::instance()) app->installNativeEventFilter(&watcher_);
}

XKeyboardMap::~XKeyboardMap() {
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(&watcher_);
}

KeyboardLocks XKeyboardMap::lockState() {
    if (const auto& known = watcher_.lockState()) return *known;
    XkbStateRec state{};
    // A failed request counts as no locks and group 0, and that answer is kept like a real one
    // until the watcher replaces or forgets it.
    if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) state = {};
    const KeyboardLocks asked{state.locked_mods, state.group};
    watcher_.setLockState(asked);
    return asked;
}

bool XKeyboardMap::refresh() {
    // The flag is taken first so that the initial load clears it too; with the tests swapped, a
    // change noted before that load would cause a second read. After a failed reload the keymap is
    // not loaded, so the next call tries again.
    if (watcher_.takeKeymapChanged() || !keymap_.loaded()) return keymap_.reload();
    return false;
}

KeySymbols XKeyboardMap::symbolsOf(const PhysicalKeyName& key) {
    // Must come before the lookup: the keycode found for a name holds only within the snapshot it
    // was found in.
    refresh();
    const auto keycode = keymap_.keycodeNamed(key);
    return keycode ? keymap_.symbolsOf(*keycode, lockState().group) : KeySymbols{};
}

void XKeyboardMap::setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }

}  // namespace quorvane
