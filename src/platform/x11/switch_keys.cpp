// SPDX-License-Identifier: GPL-3.0-or-later
// Passive key grabs on the root window of Qt's own X connection; the grabbed
// key events arrive among the events Qt reads and are taken out there.
#include "platform/switch_keys.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// X11 last: its macros (None, Bool, KeyPress...) would clash with Qt names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace quorvane {
namespace {

struct FreeDeleter {
    void operator()(void* data) const { std::free(data); }
};

struct ModifierMapDeleter {
    void operator()(XModifierKeymap* map) const {
        if (map != nullptr) XFreeModifiermap(map);
    }
};

enum class Switch { Select, Next };

struct GrabbedKey {
    Switch which;
    xcb_keycode_t keycode;
    bool down = false;
};

class X11SwitchKeys;
// The grabs in force, for the sender's passages; one scanning per program.
X11SwitchKeys* heldSwitches = nullptr;

class X11SwitchKeys final : public SwitchKeys, private QAbstractNativeEventFilter {
public:
    X11SwitchKeys(Display* display, xcb_connection_t* connection)
        : display_(display), connection_(connection), root_(DefaultRootWindow(display)) {
        // Holding a switch down must count once: with detectable auto-repeat
        // the server sends repeated presses without releases in between.
        Bool supported = False;
        XkbSetDetectableAutoRepeat(display_, True, &supported);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11SwitchKeys() override {
        stop();
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }

    std::optional<SwitchKeyError> start(std::string_view selectKey, std::string_view nextKey) override {
        stop();
        std::vector<GrabbedKey> wanted;
        const std::array<std::pair<Switch, std::string_view>, 2> names{
            {{Switch::Select, selectKey}, {Switch::Next, nextKey}}};
        for (const auto& [which, name] : names) {
            if (which == Switch::Next && name.empty()) continue;
            const xcb_keycode_t keycode = keycodeOf(name);
            if (keycode == 0) return SwitchKeyError{SwitchKeyError::Reason::UnknownKey, std::string(name)};
            if (!wanted.empty() && wanted.front().keycode == keycode) {
                return SwitchKeyError{SwitchKeyError::Reason::SameKeyTwice, std::string(name)};
            }
            wanted.push_back({which, keycode});
        }

        const std::vector<std::uint16_t> modifiers = lockCombinations();
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (!grab(wanted[i].keycode, modifiers)) {
                for (std::size_t j = 0; j <= i; ++j) ungrab(wanted[j].keycode, modifiers);
                xcb_flush(connection_);
                return SwitchKeyError{SwitchKeyError::Reason::HeldByAnotherProgram,
                                      std::string(wanted[i].which == Switch::Select ? selectKey : nextKey)};
            }
        }
        grabbed_ = std::move(wanted);
        modifiers_ = modifiers;
        heldSwitches = this;
        return std::nullopt;
    }

    void stop() override {
        if (heldSwitches == this) heldSwitches = nullptr;
        if (grabbed_.empty()) return;
        // Without the application the connection is gone, and the server has
        // dropped the grabs with it.
        if (QCoreApplication::instance() != nullptr) {
            for (const auto& key : grabbed_) ungrab(key.keycode, modifiers_);
            xcb_flush(connection_);
        }
        grabbed_.clear();
    }

    bool isActive() const override { return !grabbed_.empty(); }

    bool holds(xcb_keycode_t keycode) const {
        return std::ranges::any_of(grabbed_, [keycode](const GrabbedKey& key) { return key.keycode == keycode; });
    }
    // Unchecked both ways: the requests only queue behind the keystrokes,
    // and a grab another program took meanwhile is its to keep.
    void lift(xcb_keycode_t keycode) const { ungrab(keycode, modifiers_); }
    void restore(xcb_keycode_t keycode) const {
        for (const std::uint16_t modifier : modifiers_)
            xcb_grab_key(connection_, 0, root_, modifier, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_flush(connection_);
    }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (grabbed_.empty() || eventType != "xcb_generic_event_t" || message == nullptr) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7f;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
        // Press and release events share one layout.
        const auto* keyEvent = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (keyEvent->event != root_) return false;
        for (auto& key : grabbed_) {
            if (key.keycode != keyEvent->detail) continue;
            if (type == XCB_KEY_PRESS) {
                key.down = true;
            } else if (key.down) {
                key.down = false;
                // The callback may stop or restart the grabs; nothing here is
                // touched after it.
                const auto callback = key.which == Switch::Select ? onSelectPressed : onNextPressed;
                if (callback) callback();
            }
            return true;
        }
        return false;
    }

    xcb_keycode_t keycodeOf(std::string_view name) const {
        if (name.empty()) return 0;
        const KeySym keysym = XStringToKeysym(std::string(name).c_str());
        if (keysym == NoSymbol) return 0;
        return XKeysymToKeycode(display_, keysym);
    }

    // The modifier bit a key of this symbol is mapped to, or 0.
    std::uint16_t modifierOf(KeySym keysym) const {
        const KeyCode keycode = XKeysymToKeycode(display_, keysym);
        if (keycode == 0) return 0;
        const std::unique_ptr<XModifierKeymap, ModifierMapDeleter> map(XGetModifierMapping(display_));
        if (!map) return 0;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < map->max_keypermod; ++i) {
                if (map->modifiermap[modifier * map->max_keypermod + i] == keycode) {
                    return static_cast<std::uint16_t>(1u << modifier);
                }
            }
        }
        return 0;
    }

    // A grab matches only the exact modifier state, so the switches are
    // grabbed once for every on/off combination of the lock keys.
    std::vector<std::uint16_t> lockCombinations() const {
        const std::array<std::uint16_t, 3> locks{XCB_MOD_MASK_LOCK, modifierOf(XK_Num_Lock),
                                                 modifierOf(XK_Scroll_Lock)};
        std::vector<std::uint16_t> combinations{0};
        for (const std::uint16_t lock : locks) {
            if (lock == 0) continue;
            const std::size_t count = combinations.size();
            for (std::size_t i = 0; i < count; ++i) {
                const auto combined = static_cast<std::uint16_t>(combinations[i] | lock);
                if (std::ranges::find(combinations, combined) == combinations.end()) {
                    combinations.push_back(combined);
                }
            }
        }
        return combinations;
    }

    // Checked requests: another client's grab shows as BadAccess.
    bool grab(xcb_keycode_t keycode, const std::vector<std::uint16_t>& modifiers) const {
        std::vector<xcb_void_cookie_t> cookies;
        for (const std::uint16_t modifier : modifiers) {
            cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, modifier, keycode, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
        }
        bool granted = true;
        for (const auto cookie : cookies) {
            const std::unique_ptr<xcb_generic_error_t, FreeDeleter> error(xcb_request_check(connection_, cookie));
            if (error) granted = false;
        }
        return granted;
    }

    // Ungrabbing a combination held by another client leaves that grab alone.
    void ungrab(xcb_keycode_t keycode, const std::vector<std::uint16_t>& modifiers) const {
        for (const std::uint16_t modifier : modifiers) xcb_ungrab_key(connection_, keycode, root_, modifier);
    }

    Display* display_;
    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::vector<GrabbedKey> grabbed_;
    std::vector<std::uint16_t> modifiers_;
};

}  // namespace

SwitchKeyPassage::SwitchKeyPassage(std::span<const KeyAction> actions) {
    // Without scanning (nearly always) a keystroke costs nothing here.
    if (heldSwitches == nullptr) return;
    for (const KeyAction& action : actions) {
        const std::uint8_t keycode = action.keycode;
        if (action.kind != KeyAction::Kind::Press || !heldSwitches->holds(keycode) ||
            std::ranges::find(lifted_, keycode) != lifted_.end())
            continue;
        heldSwitches->lift(keycode);
        lifted_.push_back(keycode);
    }
}

SwitchKeyPassage::~SwitchKeyPassage() {
    // Scanning may have stopped meanwhile: then nothing is grabbed again.
    if (heldSwitches == nullptr) return;
    for (const std::uint8_t keycode : lifted_) heldSwitches->restore(keycode);
}

bool isHeldAsSwitch(std::uint8_t keycode) { return heldSwitches != nullptr && heldSwitches->holds(keycode); }

std::string keyNameOf(std::uint32_t keysym) {
    if (keysym == 0) return {};
    const char* name = XKeysymToString(static_cast<KeySym>(keysym));
    return name != nullptr ? std::string(name) : std::string();
}

std::string switchKeyErrorText(const SwitchKeyError& error) {
    const std::string key = "\"" + error.key + "\"";
    switch (error.reason) {
    case SwitchKeyError::Reason::NoDisplay: return "Scanning needs an X11 display; it stays off.";
    case SwitchKeyError::Reason::UnknownKey:
        return "There is no key named " + key + " for scanning; scanning stays off.";
    case SwitchKeyError::Reason::HeldByAnotherProgram:
        return "The scanning key " + key + " is in use by another program; scanning stays off.";
    case SwitchKeyError::Reason::SameKeyTwice:
        return "The scanning keys \"select\" and \"next\" are both " + key + "; scanning stays off.";
    }
    return "Scanning stays off.";
}

std::unique_ptr<SwitchKeys> makeX11SwitchKeys() {
    if (qGuiApp == nullptr) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr || x11->connection() == nullptr) return nullptr;
    return std::make_unique<X11SwitchKeys>(x11->display(), x11->connection());
}

}  // namespace quorvane
