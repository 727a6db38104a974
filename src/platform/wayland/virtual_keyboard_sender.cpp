// SPDX-License-Identifier: GPL-3.0-or-later
// Every stroke goes out whole: modifiers set, key pressed and released,
// modifiers cleared, in one write to the compositor. No key is ever left
// down between two writes, so nothing stays held if the program dies.
#include "platform/wayland/virtual_keyboard_sender.h"

#include <QTimer>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "common/key_sequence.h"
#include "platform/wayland/keymap_text.h"
#include "platform/wayland/virtual_keyboard_protocol.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/xkb_key_finder.h"
#include "platform/wayland/xkb_layout.h"

namespace quorvane::wayland {
namespace {

// How long a keymap extended by characters outside the layout stays after its last use.
constexpr std::chrono::milliseconds kExtensionLifetime{1000};

// evdev numbers keys 8 below XKB.
constexpr xkb_keycode_t kEvdevOffset = 8;

class VirtualKeyboardSender final : public KeySender {
public:
    VirtualKeyboardSender(std::shared_ptr<WaylandConnection> connection, std::shared_ptr<XkbLayout> layout,
                          std::unique_ptr<KeySender> fallback, std::function<void(const std::string&)> onLost)
        : connection_(std::move(connection)),
          layout_(std::move(layout)),
          fallback_(std::move(fallback)),
          onLost_(std::move(onLost)),
          masks_(ModifierMasks::of(layout_->keymap())),
          state_(xkb_state_new(layout_->keymap())) {
        // The connection may outlive the sender (the dock's reservation shares it): the
        // handlers are bound to the timer, which goes with the sender.
        QObject::connect(connection_.get(), &WaylandConnection::lost, &restoreTimer_, [this] { reportLost(); });
        restoreTimer_.setSingleShot(true);
        restoreTimer_.setInterval(kExtensionLifetime);
        QObject::connect(&restoreTimer_, &QTimer::timeout, &restoreTimer_, [this] { restoreLayout(); });
    }

    ~VirtualKeyboardSender() override {
        if (keyboard_ != nullptr && !connection_->isLost()) {
            destroyVirtualKeyboard(keyboard_);
            connection_->flush();
        }
    }

    // Creates the keyboard for the program's lifetime: the first key after
    // a seat gains a keyboard can be lost while clients set theirs up.
    bool start() {
        wl_proxy* manager = connection_->virtualKeyboardManager();
        if (manager == nullptr || connection_->seat() == nullptr) return false;
        keyboard_ = createVirtualKeyboard(manager, connection_->seat());
        // Refused (the manager's "unauthorized" error) shows here as a lost connection.
        if (keyboard_ == nullptr || wl_display_roundtrip(connection_->display()) < 0) return false;
        adoptCompositorLayout();
        if (!state_ || !upload(layout_->text())) return false;
        sendModifiers(keyboard_, 0, 0, 0, layout_->group());
        if (wl_display_roundtrip(connection_->display()) < 0) return false;
        return !connection_->isLost();
    }

    void sendKeys(std::string_view text, bool /*wait*/) override {
        if (connection_->isLost()) {
            if (fallback_) fallback_->sendKeys(text, true);
            return;
        }
        parseKeySequence(text, strokes_);
        xkb_keymap* keymap = keymapHolding(strokes_);
        for (const KeyStroke& stroke : strokes_) type(stroke, keymap);
        if (extendedActive_) restoreTimer_.start();
        // The write is the wait: the compositor handles requests in order, and
        // waiting for its answer would stall the GUI on a busy compositor.
        connection_->flush();
    }

private:
    // A compositor with keyboard settings of its own (sway's "input
    // type:keyboard") gives them to a new keyboard, ours included, before it
    // has a keymap of its own: that is the user's layout, and what the seat
    // announces. Where a real keyboard was used last, the seat announces its.
    void adoptCompositorLayout() {
        const std::string announced = connection_->readSeatKeymap();
        if (announced.empty()) return;
        XkbKeymapPtr keymap = keymapFromText(layout_->context(), announced);
        if (!keymap || keymapAsText(keymap.get()) == layout_->text()) return;
        layout_->setKeymap(std::move(keymap));
        masks_ = ModifierMasks::of(layout_->keymap());
        state_.reset(xkb_state_new(layout_->keymap()));
        extendedFor_.clear();
        extended_.reset();
        extendedActive_ = false;
    }

    // The keymap the compositor holds, able to type every stroke: the
    // layout, or the layout with symbols it lacks added. An extension stays
    // for a second after its last use (keys typed right after two keymap
    // changes in a row were lost on sway, and picked words come in runs),
    // and grows by what the next texts lack until it goes.
    xkb_keymap* keymapHolding(const std::vector<KeyStroke>& strokes) {
        missing_.clear();
        for (const KeyStroke& stroke : strokes) {
            const xkb_keysym_t keysym = keysymOf(stroke);
            if (keysym == XKB_KEY_NoSymbol || std::ranges::find(missing_, keysym) != missing_.end()) continue;
            if (!findKeyFor(layout_->keymap(), layout_->group(), keysym)) missing_.push_back(keysym);
        }
        const auto held = [this](xkb_keysym_t keysym) {
            return std::ranges::find(extendedFor_, keysym) != extendedFor_.end();
        };
        if (std::ranges::all_of(missing_, held)) return extendedActive_ ? extended_.get() : layout_->keymap();

        std::vector<xkb_keysym_t> wanted = extendedActive_ ? extendedFor_ : std::vector<xkb_keysym_t>{};
        for (const xkb_keysym_t keysym : missing_)
            if (!held(keysym)) wanted.push_back(keysym);
        auto extension = extendKeymap(layout_->keymap(), wanted);
        // Too many for the free keys: this text's own alone.
        if (!extension && wanted != missing_) extension = extendKeymap(layout_->keymap(), wanted = missing_);
        XkbKeymapPtr keymap = extension ? keymapFromText(layout_->context(), extension->text) : nullptr;
        if (!keymap || !upload(extension->text)) {
            std::fprintf(stderr, "quorvane: no free key for %zu characters outside the layout\n", missing_.size());
            return extendedActive_ ? extended_.get() : layout_->keymap();
        }
        extended_ = std::move(keymap);
        extendedFor_ = std::move(wanted);
        extendedActive_ = true;
        return extended_.get();
    }

    // Back to the user's layout, once no extension has been used for a while.
    void restoreLayout() {
        if (!extendedActive_ || connection_->isLost()) return;
        extendedActive_ = false;
        extendedFor_.clear();
        extended_.reset();
        upload(layout_->text());
        connection_->flush();
    }

    void type(const KeyStroke& stroke, xkb_keymap* keymap) {
        XkbKey key;
        if (stroke.kind == KeyStroke::Kind::Physical) {
            key.keycode = xkb_keymap_key_by_name(keymap, std::string(textOf(stroke.physicalKey)).c_str());
            if (key.keycode == XKB_KEYCODE_INVALID || xkb_keymap_num_layouts_for_key(keymap, key.keycode) == 0) return;
        } else {
            const auto found = findKeyFor(keymap, layout_->group(), keysymOf(stroke));
            if (!found) return;
            key = *found;
        }
        const xkb_mod_mask_t locked = lockedModifiers();
        // Caps Lock would change a character's case; a key pressed by name keeps it, as a real key would.
        const xkb_mod_mask_t lockedForKey = stroke.kind == KeyStroke::Kind::Character ? locked & ~masks_.lock : locked;
        const std::uint32_t time = now();
        sendModifiers(keyboard_, masks_.forPrefixes(stroke) | key.modifiers, 0, lockedForKey, layout_->group());
        press(time, key.keycode, true);
        press(time, key.keycode, false);
        sendModifiers(keyboard_, 0, 0, lockedModifiers(), layout_->group());
    }

    void press(std::uint32_t time, xkb_keycode_t keycode, bool down) {
        sendKey(keyboard_, time, keycode - kEvdevOffset, down ? kKeyPressed : kKeyReleased);
        // Our own record of the locks: a lock key's press toggles them here as in the compositor.
        xkb_state_update_key(state_.get(), keycode, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    }

    xkb_mod_mask_t lockedModifiers() const { return xkb_state_serialize_mods(state_.get(), XKB_STATE_MODS_LOCKED); }

    bool upload(const std::string& text) {
        const int fd = memfd_create("quorvane-keymap", MFD_CLOEXEC);
        if (fd < 0) return false;
        // The compositor maps size bytes and expects the text's NUL among them.
        const std::size_t size = text.size() + 1;
        bool written = ftruncate(fd, static_cast<off_t>(size)) == 0;
        std::size_t done = 0;
        while (written && done < text.size()) {
            const ssize_t count = write(fd, text.data() + done, text.size() - done);
            if (count <= 0)
                written = false;
            else
                done += static_cast<std::size_t>(count);
        }
        // libwayland duplicates the descriptor as it queues the request.
        if (written) uploadKeymap(keyboard_, fd, static_cast<std::uint32_t>(size));
        close(fd);
        return written;
    }

    static std::uint32_t now() {
        using namespace std::chrono;
        return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    void reportLost() {
        keyboard_ = nullptr;
        if (onLost_)
            onLost_(fallback_ ? "the Wayland compositor closed our connection: keys reach only X11 programs"
                              : "the Wayland compositor closed our connection: keys reach no program");
    }

    std::shared_ptr<WaylandConnection> connection_;
    std::shared_ptr<XkbLayout> layout_;
    std::unique_ptr<KeySender> fallback_;
    std::function<void(const std::string&)> onLost_;
    ModifierMasks masks_;
    XkbStatePtr state_;
    wl_proxy* keyboard_ = nullptr;
    // Kept between sends: a click allocates nothing for its strokes.
    std::vector<KeyStroke> strokes_;
    std::vector<xkb_keysym_t> missing_;
    // The last layout extension, kept for a word picked again.
    std::vector<xkb_keysym_t> extendedFor_;
    XkbKeymapPtr extended_;
    bool extendedActive_ = false;
    QTimer restoreTimer_;
};

}  // namespace

std::unique_ptr<KeySender> makeVirtualKeyboardSender(std::shared_ptr<WaylandConnection> connection,
                                                     std::shared_ptr<XkbLayout> layout,
                                                     std::unique_ptr<KeySender> fallback,
                                                     std::function<void(const std::string&)> onLost) {
    if (!connection || !layout || layout->keymap() == nullptr) return nullptr;
    auto sender = std::make_unique<VirtualKeyboardSender>(std::move(connection), std::move(layout), std::move(fallback),
                                                          std::move(onLost));
    if (!sender->start()) return nullptr;
    return sender;
}

}  // namespace quorvane::wayland
