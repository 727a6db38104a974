// SPDX-License-Identifier: GPL-3.0-or-later
// Types key strokes through the XTest extension on the display Qt already
// has open, using the user's own keymap: a character goes out as the key
// (and shift level) that produces it, so the target sees ordinary typing.
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/key_plan.h"
#include "platform/key_sender.h"
#include "platform/x11/release_sender.h"
#include "platform/switch_keys.h"
#include "common/key_sequence.h"
#include "common/named_keysyms.h"
// Brings in X11, after every Qt header.
#include "platform/x11/x_keyboard_map.h"

#include <X11/extensions/XTest.h>

namespace quorvane {
namespace {

constexpr KeySym kUnicodeKeysymBase = 0x01000000;
// How long a keycode bound to a missing symbol keeps it after its last use.
// Plain Xlib clients translate a keycode with the mapping they hold when
// they read the event from the socket, so a restore right after the key went
// out can make a busy client see no symbol at all.
constexpr std::chrono::milliseconds kTemporaryBindingLifetime{1000};
// The same margin when the sender goes away with bindings still in place;
// shorter, as it holds up the program's exit.
constexpr std::chrono::milliseconds kTemporaryBindingExitSettle{250};

// The keys held for a "+", "^", "%", "#" prefix, in order of preference.
struct PrefixKeys {
    bool KeyStroke::*flag;
    std::array<KeySym, 2> keysyms;
    unsigned fallbackModifier;  // any key bound to this modifier will do
};
constexpr std::array kPrefixKeys{
    PrefixKeys{&KeyStroke::shift, {XK_Shift_L, XK_Shift_R}, ShiftMask},
    PrefixKeys{&KeyStroke::ctrl, {XK_Control_L, XK_Control_R}, ControlMask},
    PrefixKeys{&KeyStroke::alt, {XK_Alt_L, XK_Alt_R}, Mod1Mask},
    PrefixKeys{&KeyStroke::super, {XK_Super_L, XK_Super_R}, Mod4Mask},
};

KeySym keysymForCharacter(char32_t character) {
    // Latin-1 keysyms equal their code points; everything else has a Unicode keysym.
    return character < 0x100 ? KeySym{character} : kUnicodeKeysymBase | KeySym{character};
}

KeySym keysymFor(const KeyStroke& stroke) {
    if (stroke.kind == KeyStroke::Kind::Character) return keysymForCharacter(stroke.character);
    return keysymOf(stroke.key);
}

// Holds the GUI thread back, as it reads a pointer button's release, until
// the release thread has dealt with that release: Qt's handling of it would
// otherwise compete for the processor with the X server typing our keys.
class ReleaseWait final : public QAbstractNativeEventFilter {
public:
    explicit ReleaseWait(ReleaseSender& sender) : xinputOpcode_(sender.xinputOpcode()), sender_(sender) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7f;
        // Qt reads the pointer through XInput 2 where the server has it, else through core events.
        const bool release = type == XCB_BUTTON_RELEASE ||
                             (type == XCB_GE_GENERIC &&
                              static_cast<const xcb_ge_generic_event_t*>(message)->extension == xinputOpcode_ &&
                              static_cast<const xcb_ge_generic_event_t*>(message)->event_type == kXInputButtonRelease);
        if (release) sender_.awaitRelease();
        return false;
    }

private:
    static constexpr std::uint16_t kXInputButtonRelease = 5;
    std::uint8_t xinputOpcode_;
    ReleaseSender& sender_;
};

// Keys held for one stroke, written into a plan: each is released again, in
// reverse order so modifiers outlast the key they modify.
class HeldKeys {
public:
    // The prefix keys, one key per modifier bit, and the key itself.
    static constexpr std::size_t kCapacity = kPrefixKeys.size() + 8 + 1;

    explicit HeldKeys(std::vector<KeyAction>& actions) : actions_(actions) {}
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

    void hold(KeyCode keycode, unsigned modifiersItSets) {
        const auto held = std::span(held_).first(count_);
        if (count_ == held_.size() || std::ranges::find(held, keycode) != held.end()) return;
        actions_.push_back({KeyAction::Kind::Press, keycode});
        held_[count_++] = keycode;
        modifiers_ |= modifiersItSets;
    }

    unsigned modifiers() const { return modifiers_; }

    void releaseAll() {
        while (count_ > 0) actions_.push_back({KeyAction::Kind::Release, held_[--count_]});
        modifiers_ = 0;
    }

private:
    std::vector<KeyAction>& actions_;
    // A fixed array: a click allocates nothing for its keys.
    std::array<KeyCode, kCapacity> held_{};
    std::size_t count_ = 0;
    unsigned modifiers_ = 0;
};

// Symbols the keymap lacks, each bound to a keycode no key uses. Bindings
// are kept for a while after their last use and then all restored at once.
class TemporaryBindings {
public:
    TemporaryBindings(Display* display, Keymap& keymap) : display_(display), keymap_(keymap) {
        restoreTimer_.setSingleShot(true);
        restoreTimer_.setInterval(kTemporaryBindingLifetime);
        QObject::connect(&restoreTimer_, &QTimer::timeout, [this] { restoreAll(); });
    }
    TemporaryBindings(const TemporaryBindings&) = delete;
    TemporaryBindings& operator=(const TemporaryBindings&) = delete;
    ~TemporaryBindings() {
        if (bound_.empty()) return;
        XSync(display_, False);
        std::this_thread::sleep_for(kTemporaryBindingExitSettle);
        restoreAll();
    }

    bool isBound(KeyCode keycode) const {
        return std::ranges::find(bound_, keycode, &Binding::keycode) != bound_.end();
    }

    // Call when a key is typed: using one of our bindings pushes the restore back.
    void noteUse(KeyCode keycode) {
        if (isBound(keycode)) restoreTimer_.start();
    }

    // Binds `keysym` to a free keycode; nothing when no keycode is free.
    std::optional<KeyCode> bind(KeySym keysym) {
        // A binding of ours the keymap no longer shows was undone by a keymap change.
        std::erase_if(bound_, [keysym](const Binding& binding) { return binding.keysym == keysym; });
        if (!keymap_.loaded()) keymap_.reload();
        std::vector<KeyCode> taken;
        for (const Binding& binding : bound_) taken.push_back(binding.keycode);
        const auto spare = keymap_.spareKeycode(taken);
        if (!spare) return std::nullopt;
        // The symbol on both levels, so a held Shift still types it.
        std::array<KeySym, 2> symbols{keysym, keysym};
        XChangeKeyboardMapping(display_, *spare, static_cast<int>(symbols.size()), symbols.data(), 1);
        bound_.push_back({keysym, *spare});
        keymap_.invalidate();
        restoreTimer_.start();
        return spare;
    }

private:
    struct Binding {
        KeySym keysym;
        KeyCode keycode;
    };

    void restoreAll() {
        // Only keycodes still showing our symbol: a new keymap loaded since
        // may have given them to a real key.
        keymap_.reload();
        KeySym nothing = NoSymbol;
        for (const Binding& binding : bound_) {
            if (keymap_.firstSymbolOf(binding.keycode) == binding.keysym) {
                XChangeKeyboardMapping(display_, binding.keycode, 1, &nothing, 1);
            }
        }
        bound_.clear();
        keymap_.invalidate();
        XFlush(display_);
    }

    Display* display_;
    Keymap& keymap_;
    std::vector<Binding> bound_;
    QTimer restoreTimer_;
};

class XTestKeySender final : public KeySender {
public:
    XTestKeySender(std::shared_ptr<XKeyboardMap> keyboard, std::unique_ptr<ReleaseSender> releaseSender)
        : keyboard_(std::move(keyboard)),
          display_(keyboard_->display()),
          keymap_(keyboard_->keymap()),
          watcher_(keyboard_->watcher()),
          temporaryBindings_(display_, keymap_),
          releaseSender_(std::move(releaseSender)) {
        auto* app = QCoreApplication::instance();
        if (app == nullptr) return;
        if (releaseSender_) {
            releaseWait_.emplace(*releaseSender_);
            app->installNativeEventFilter(&*releaseWait_);
        }
    }

    void sendKeys(std::string_view text, bool wait) override {
        // Whatever goes out now follows, never overtakes, an early click.
        callOffEarlyClick();
        send(text, wait);
    }

    void sendClick(std::string_view text) override {
        callOffEarlyClick();
        const bool sentEarly = std::exchange(expectedClickSent_, false);
        const bool same = text == expectedClick_;
        expectedClick_.clear();
        if (sentEarly && same) return;
        // Cannot happen by design; said aloud, never with what was typed.
        if (sentEarly) qWarning("quorvane: a click went out early with other keys than the window's click");
        send(text, true);
    }

    void expectClick(std::string_view text, const ClickPress& press) override {
        forgetExpectedClick();
        if (!releaseSender_ || text.empty()) return;
        // Only a plan that needs nothing of the server at the release goes
        // early: no keymap change, no locking key, a known lock state.
        if (!watcher_.lockState()) return;
        plan_.clear();
        parseKeySequence(text, strokes_);
        for (const KeyStroke& stroke : strokes_) {
            if (!planStroke(stroke, Binding::Refused)) return;
        }
        // The early thread has its own connection, on which a switch key's
        // grab cannot be lifted in order: such a click goes out from here.
        for (const KeyAction& action : plan_.actions)
            if (action.kind == KeyAction::Kind::Press && isHeldAsSwitch(action.keycode)) return;
        expectedClick_.assign(text);
        releaseSender_->arm(plan_, press);
    }

    void callOffEarlyClick() override {
        if (releaseSender_ && releaseSender_->stop()) expectedClickSent_ = true;
    }

    OutsideInputWatch* outsideInput() override { return releaseSender_.get(); }

    bool clickWentOutEarly() override {
        callOffEarlyClick();
        return expectedClickSent_;
    }

    void forgetExpectedClick() override {
        callOffEarlyClick();
        if (expectedClickSent_) qWarning("quorvane: a click went out early that the window did not click");
        expectedClickSent_ = false;
        expectedClick_.clear();
    }

private:
    enum class Binding { Allowed, Refused };

    void send(std::string_view text, bool wait) {
        parseKeySequence(text, strokes_);
        // Stroke by stroke: a locking key's effect is asked of the server
        // before the next stroke is planned.
        for (const KeyStroke& stroke : strokes_) {
            plan_.clear();
            if (planStroke(stroke, Binding::Allowed)) execute(plan_.actions);
        }
        // The one wait for the server: when it returns, the keys were processed.
        if (wait) {
            XSync(display_, False);
        } else {
            XFlush(display_);
        }
    }

    KeyboardLocks lockState() { return keyboard_->lockState(); }

    // Adds the stroke's requests to plan_; false when it cannot be typed, or
    // (with bindings refused) not without changing the keymap or the locks.
    bool planStroke(const KeyStroke& stroke, Binding binding) {
        if (stroke.kind == KeyStroke::Kind::Physical) return planPhysicalStroke(stroke);
        const KeySym keysym = keysymFor(stroke);
        if (keysym == NoSymbol) return false;

        const KeyboardLocks state = lockState();
        plan_.locks = state;
        if (std::ranges::find(kLockingKeysyms, keysym) != kLockingKeysyms.end()) {
            if (binding == Binding::Refused) return false;
            watcher_.forgetLockState();
        }

        std::optional<KeyChoice> choice = lookUp(keysym, state.group);
        if (choice) {
            if (temporaryBindings_.isBound(choice->keycode)) {
                if (binding == Binding::Refused) return false;
                temporaryBindings_.noteUse(choice->keycode);
            }
        } else {
            if (binding == Binding::Refused) return false;
            const auto spare = temporaryBindings_.bind(keysym);
            if (!spare) return false;
            choice = KeyChoice{*spare, 0};
        }

        // A fresh binding dropped the snapshot; the modifier keys come from it.
        if (!keymap_.loaded() && !keymap_.reload()) return false;

        // Caps Lock would turn a small letter capital (and Shift+letter
        // small), so it is unlocked while a character goes out.
        const bool pauseCapsLock = stroke.kind == KeyStroke::Kind::Character && (state.lockedModifiers & LockMask) != 0;
        std::vector<KeyAction>& actions = plan_.actions;
        if (pauseCapsLock) actions.push_back({KeyAction::Kind::UnlockCaps});
        HeldKeys held(actions);
        holdPrefixKeys(stroke, state.group, held);
        const unsigned missingModifiers = choice->modifiers & ~held.modifiers();
        for (unsigned bit = 1; bit != 0 && bit <= missingModifiers; bit <<= 1) {
            if ((missingModifiers & bit) == 0) continue;
            if (const auto key = keymap_.keyForModifier(bit)) held.hold(*key, keymap_.modifiersOf(*key));
        }
        held.hold(choice->keycode, 0);
        held.releaseAll();
        if (pauseCapsLock) actions.push_back({KeyAction::Kind::LockCaps});
        return true;
    }

    void holdPrefixKeys(const KeyStroke& stroke, int group, HeldKeys& held) {
        for (const PrefixKeys& prefix : kPrefixKeys) {
            if (!(stroke.*(prefix.flag))) continue;
            if (const auto key = prefixKey(prefix, group)) held.hold(*key, keymap_.modifiersOf(*key));
        }
        if (!stroke.altGr) return;
        if (const auto choice = lookUp(XK_ISO_Level3_Shift, group)) {
            held.hold(choice->keycode, keymap_.modifiersOf(choice->keycode));
        } else if (const auto key = keymap_.keyForModifier(Mod5Mask)) {
            held.hold(*key, keymap_.modifiersOf(*key));
        }
    }

    // A physical key goes out as its keycode with the stroke's modifiers and
    // the server's own locks, as a real keyboard's would: the layout in effect
    // when the server takes it decides the character, Caps Lock and dead keys
    // included. The keycode comes from the keymap read after any change.
    bool planPhysicalStroke(const KeyStroke& stroke) {
        const KeyboardLocks state = lockState();
        plan_.locks = state;
        keyboard_->refresh();
        const auto keycode = keymap_.keycodeNamed(stroke.physicalKey);
        if (!keycode || keymap_.symbolsOf(*keycode, state.group).isEmpty()) return false;
        HeldKeys held(plan_.actions);
        holdPrefixKeys(stroke, state.group, held);
        held.hold(*keycode, 0);
        held.releaseAll();
        return true;
    }

    void execute(const std::vector<KeyAction>& actions) {
        // Our own keystroke of a scanning switch key types, not switches.
        const SwitchKeyPassage passage(actions);
        for (const KeyAction& action : actions) {
            switch (action.kind) {
            case KeyAction::Kind::Press:
            case KeyAction::Kind::Release:
                XTestFakeKeyEvent(display_, action.keycode, action.kind == KeyAction::Kind::Press, CurrentTime);
                break;
            case KeyAction::Kind::LockCaps:
            case KeyAction::Kind::UnlockCaps:
                XkbLockModifiers(display_, XkbUseCoreKbd, LockMask,
                                 action.kind == KeyAction::Kind::LockCaps ? LockMask : 0);
                break;
            }
        }
    }

    std::optional<KeyChoice> lookUp(KeySym keysym, int group) {
        const bool fresh = keyboard_->refresh();
        if (auto choice = keymap_.find(keysym, group)) return choice;
        // A miss on an old snapshot may only mean the keymap changed unseen.
        if (!fresh && keymap_.reload()) return keymap_.find(keysym, group);
        return std::nullopt;
    }

    std::optional<KeyCode> prefixKey(const PrefixKeys& prefix, int group) {
        for (const KeySym keysym : prefix.keysyms) {
            if (const auto choice = lookUp(keysym, group)) return choice->keycode;
        }
        return keymap_.keyForModifier(prefix.fallbackModifier);
    }

    // First, so it outlives everything below that holds references into it.
    std::shared_ptr<XKeyboardMap> keyboard_;
    Display* display_;
    Keymap& keymap_;
    XkbEventWatcher& watcher_;
    TemporaryBindings temporaryBindings_;
    std::unique_ptr<ReleaseSender> releaseSender_;
    std::optional<ReleaseWait> releaseWait_;
    // Kept between sends, so a click allocates nothing for its strokes and requests.
    std::vector<KeyStroke> strokes_;
    KeyPlan plan_;
    // The click armed at the press, and whether it already went out early.
    std::string expectedClick_;
    bool expectedClickSent_ = false;
};

}  // namespace

XTestKeyboard makeXTestKeyboard(EarlyKeys early) {
    if (qGuiApp == nullptr) return {};
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) return {};

    int xtestEvent = 0, xtestError = 0, xtestMajor = 0, xtestMinor = 0;
    if (!XTestQueryExtension(display, &xtestEvent, &xtestError, &xtestMajor, &xtestMinor)) return {};
    int xkbOpcode = 0, xkbEvent = 0, xkbError = 0;
    int xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &xkbOpcode, &xkbEvent, &xkbError, &xkbMajor, &xkbMinor)) return {};
    std::unique_ptr<ReleaseSender> releaseSender;
    if (early == EarlyKeys::AsSet && earlyKeysWanted(qgetenv("QUORVANE_EARLY_KEYS").toStdString()))
        releaseSender = startReleaseSender(XDisplayString(display));
    auto keyboard = std::make_shared<XKeyboardMap>(display, xkbEvent);
    XTestKeyboard made;
    made.layout = keyboard;
    made.sender = std::make_unique<XTestKeySender>(std::move(keyboard), std::move(releaseSender));
    return made;
}

std::unique_ptr<KeySender> makeXTestKeySender(EarlyKeys early) { return makeXTestKeyboard(early).sender; }

}  // namespace quorvane
