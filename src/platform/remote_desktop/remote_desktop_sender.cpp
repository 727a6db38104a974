// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote_desktop/remote_desktop_sender.h"

#include <QTimer>

#include <array>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include "common/key_sequence.h"
#include "platform/wayland/keycode_typing.h"
#include "platform/wayland/keymap_text.h"
#include "platform/x11/x_server_keymap.h"

namespace quorvane::remote_desktop {
namespace {

// evdev numbers keys 8 below XKB.
constexpr xkb_keycode_t kEvdevOffset = 8;
// Clicks kept while the user is asked: a page of typing, not an unbounded backlog.
constexpr std::size_t kMaxWaitingTexts = 256;

// Passes the X server's layout on to the legends, and marks the sender's
// keymap stale when it changes (a flag shared, as either may go first).
class ChangeSharingLayout final : public KeyboardLayout {
public:
    // The wrapper hooks itself into the inner layout on construction, so a change is noted even if
    // nobody registers a handler here.
    ChangeSharingLayout(std::shared_ptr<KeyboardLayout> inner, std::shared_ptr<bool> stale)
        : inner_(std::move(inner)), stale_(std::move(stale)) {
        inner_->setChangeHandler([this] {
            *stale_ = true;
            // The flag is already set at this point, so a handler that sends keys at once makes
            // type() read the new keymap first. Until setChangeHandler() has been called handler_
            // is empty, and a change only sets the flag.
            if (handler_) handler_();
        });
    }
    KeySymbols symbolsOf(const PhysicalKeyName& key) override { return inner_->symbolsOf(key); }
    void setChangeHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

private:
    std::shared_ptr<KeyboardLayout> inner_;
    std::shared_ptr<bool> stale_;
    std::function<void()> handler_;
};

// The state decides where a text goes: it is queued while Opening, typed through the session when
// Ready, and handed to the fallback once Closed. Nothing leads out of Closed, so the change to the
// fallback is final.
class RemoteDesktopSender final : public KeySender {
public:
    RemoteDesktopSender(std::unique_ptr<RemoteDesktopSession> session, std::shared_ptr<bool> keymapStale,
                        std::unique_ptr<KeySender> fallback, std::function<void(const std::string&)> onProblem)
        : session_(std::move(session)),
          keymapStale_(std::move(keymapStale)),
          fallback_(std::move(fallback)),
          onProblem_(std::move(onProblem)),
          context_(wayland::makeXkbContext()) {
        // The session is also the context object of both connections and of the timer below. They
        // end with the session, which session_ owns, so the captured this needs no guard of its
        // own.
        QObject::connect(session_.get(), &RemoteDesktopSession::started, session_.get(), [this] { onStarted(); });
        QObject::connect(session_.get(), &RemoteDesktopSession::closed, session_.get(),
                         [this](const QString& problem) { onClosed(problem.toStdString()); });
        // Read before the session can start, because onStarted() looks for the silent key in this
        // keymap.
        readKeymap();
        // From the event loop: the window is there by then to show that we wait.
        QTimer::singleShot(0, session_.get(), [this] {
            if (session_->asksPermission()) {
                waitingShown_ = true;
                tell("waiting for the permission to type into other programs (remote desktop portal)");
            }
            session_->open();
        });
    }

    // The caller's wait flag is not used: the session's events are sent without waiting, and the
    // fallback is told to wait whatever was asked.
    void sendKeys(std::string_view text, bool /*wait*/) override {
        switch (state_) {
        case State::Opening:
            // The view may not outlive the call, so the queue holds a copy. With 256 texts
            // waiting, a further one is dropped and the earlier ones are kept.
            if (waiting_.size() < kMaxWaitingTexts) waiting_.emplace_back(text);
            return;
        case State::Ready: return type(text);
        case State::Closed:
            if (fallback_) fallback_->sendKeys(text, true);
            return;
        }
    }

private:
    enum class State { Opening, Ready, Closed };

    void onStarted() {
        // A start reported after the session closed must not bring it back, and a second one must
        // not press the silent key again.
        if (state_ != State::Opening) return;
        state_ = State::Ready;
        // A fresh session loses its first key event: spend it on a key that types nothing.
        if (const auto silent = typing_.silentKey()) {
            // The keymap counts in XKB keycodes, the session in evdev numbers: keycode 38 goes out
            // as 30.
            session_->notifyKeycode(*silent - kEvdevOffset, true);
            session_->notifyKeycode(*silent - kEvdevOffset, false);
            session_->flush();
        }
        if (waitingShown_) {
            waitingShown_ = false;
            // Withdrawn before the waiting texts are typed: type() may report a key outside the
            // layout, and an empty text sent after that would wipe the report.
            tell({});
        }
        for (const std::string& text : waiting_) type(text);
        waiting_.clear();
    }

    // Serves a session that never began as well as one that ended. Texts still waiting are
    // dropped, not passed to the fallback; it gets only what is sent from now on.
    void onClosed(const std::string& problem) {
        state_ = State::Closed;
        waiting_.clear();
        tell(problem + (fallback_ ? ": keys reach only X11 programs" : ": keys reach no program"));
    }

    // Plans each stroke as key events of the keymap and, where that fails, sends its keysym
    // instead. The whole text is queued in order and flushed once at the end.
    void type(std::string_view text) {
        // A layout change only sets the flag, so several changes between two texts cost a single
        // reading here.
        if (*keymapStale_) readKeymap();
        parseKeySequence(text, strokes_);
        for (const KeyStroke& stroke : strokes_) {
            events_.clear();
            if (typing_.plan(stroke, events_)) {
                for (const wayland::KeyEvent& event : events_)
                    session_->notifyKeycode(event.keycode - kEvdevOffset, event.pressed);
                // The first stroke the layout holds withdraws the note. The flag keeps ordinary
                // typing from calling onProblem_ for every key.
                if (outsideLayoutShown_) {
                    outsideLayoutShown_ = false;
                    tell({});
                }
                continue;
            }
            // Not in the layout: the compositor may still find it (keys
            // beyond XWayland's 255); where it cannot, the user is told.
            const xkb_keysym_t keysym = wayland::keysymOf(stroke);
            // Without a keysym there is nothing the compositor could look up, so the stroke is
            // passed over without a note.
            if (keysym == XKB_KEY_NoSymbol) continue;
            session_->notifyKeysym(keysym, true);
            session_->notifyKeysym(keysym, false);
            outsideLayoutShown_ = true;
            // notifyKeysym() returns nothing, so whether the compositor found the key is unknown
            // here and the note is given either way.
            tell(outsideLayoutNote(stroke));
        }
        session_->flush();
    }

    static std::string outsideLayoutNote(const KeyStroke& stroke) {
        std::string what = "a key";
        if (stroke.kind == KeyStroke::Kind::Character) {
            std::array<char, 8> utf8{};
            // The length counts the closing NUL, and is 0 or negative when there is no text or no
            // room for it. So "é" gives 3, two bytes and the NUL, and anything above 1 is a
            // character that can be quoted.
            const int length = xkb_keysym_to_utf8(wayland::keysymOf(stroke), utf8.data(), utf8.size());
            if (length > 1) what = "\u201c" + std::string(utf8.data()) + "\u201d";
        }
        return what + " is not in the keyboard layout: the remote desktop types only what the layout holds";
    }

    // If the server yields no keymap, the previous one stays in use. The flag is cleared by then,
    // so the next attempt comes with the next layout change.
    void readKeymap() {
        *keymapStale_ = false;
        auto read = x11::readServerKeymap(context_.get());
        if (!read) return;
        // keymap_ owns the keymap while typing_ is handed a bare pointer. The two steps belong
        // together: replacing keymap_ releases the old one, so typing_ must be given the new one
        // before anything is typed.
        keymap_ = std::move(read->keymap);
        typing_.setKeymap(keymap_.get(), read->group);
    }

    void tell(const std::string& problem) {
        if (onProblem_) onProblem_(problem);
    }

    std::unique_ptr<RemoteDesktopSession> session_;
    // Shared with ChangeSharingLayout, which sets it; readKeymap() clears it.
    std::shared_ptr<bool> keymapStale_;
    std::unique_ptr<KeySender> fallback_;
    std::function<void(const std::string&)> onProblem_;
    wayland::XkbContextPtr context_;
    wayland::XkbKeymapPtr keymap_;
    wayland::KeycodeTyping typing_;
    State state_ = State::Opening;
    std::deque<std::string> waiting_;
    bool waitingShown_ = false;
    bool outsideLayoutShown_ = false;
    // Kept between sends: a click allocates nothing for its strokes.
    std::vector<KeyStroke> strokes_;
    std::vector<wayland::KeyEvent> events_;
};

}  // namespace

// Both members of the result stay null unless a session and an X layout are given. The fallback
// and onProblem may be empty.
RemoteDesktopKeyboard makeRemoteDesktopKeyboard(std::unique_ptr<RemoteDesktopSession> session,
                                                std::shared_ptr<KeyboardLayout> xLayout,
                                                std::unique_ptr<KeySender> fallback,
                                                std::function<void(const std::string&)> onProblem) {
    RemoteDesktopKeyboard made;
    if (!session || !xLayout) return made;
    auto stale = std::make_shared<bool>(false);
    // Wrapped before the sender exists, so the change handler is in place when the sender's
    // constructor reads the keymap, and a change after that reading is noticed.
    made.layout = std::make_shared<ChangeSharingLayout>(std::move(xLayout), stale);
    made.sender = std::make_unique<RemoteDesktopSender>(std::move(session), std::move(stale), std::move(fallback),
                                                        std::move(onProblem));
    return made;
}

}  // namespace quorvane::remote_desktop
