// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/text_field_follower.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>

#include "access/access_options.h"
#include "placement/auto_show_option.h"
#include "placement/field_avoidance.h"
#include "platform/accessibility/accessibility_focus.h"
#include "platform/qt_text.h"
#include "settings/settings_store.h"

namespace quorvane {
namespace {

// Turns focus reports from the accessibility watcher into window actions and signals. Each report
// first updates the password state and announces text fields, whether or not the option is on;
// with it on, the report goes to the rule, which shows the window or later sends it back, and a
// visible window is then moved off the field. The event filter tells the rule when the user puts
// the window away, while acting_ marks the changes made here.
const char* const kNoSupport = "No accessibility bus on this desktop";

ScreenRect toScreenRect(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

}  // namespace

// The rule asks time_ for its timer while being constructed, so time_ must be initialised before
// rule_.
TextFieldFollower::TextFieldFollower(QWidget* window, WindowActions actions, AccessibilityFocusWatcher* watcher,
                                     SettingsStore* settings, QObject* parent)
    : QObject(parent),
      window_(window),
      actions_(std::move(actions)),
      watcher_(watcher),
      settings_(settings),
      rule_(time_, {[this] { show(); }, [this](WindowPlace to) { goBack(to); }}) {
    window_->installEventFilter(this);
    if (watcher_) {
        connect(watcher_, &AccessibilityFocusWatcher::focusChanged, this, &TextFieldFollower::onFocusChanged);
        connect(watcher_, &AccessibilityFocusWatcher::availabilityChanged, this,
                &TextFieldFollower::onAvailabilityChanged);
    }
}

TextFieldFollower::~TextFieldFollower() = default;

void TextFieldFollower::makeMenuItem(QMenu* options) {
    item_ = new QAction(toQString(kAutoShowCaption), options);
    item_->setCheckable(true);
    item_->setChecked(on_);
    // QAction emits triggered for the user's choice but not for setChecked, so load() can tick the
    // item without writing the setting back.
    connect(item_, &QAction::triggered, this, &TextFieldFollower::setOn);
    // Qt menus hide their items' tooltips by default, and the reason for a disabled item is given
    // in one.
    options->setToolTipsVisible(true);
    if (!watcher_)
        onAvailabilityChanged(false, QString::fromUtf8(kNoSupport));
    else if (watcher_->status() == AccessibilityFocusWatcher::Status::Unavailable)
        onAvailabilityChanged(false, watcher_->reason());
}

void TextFieldFollower::load() {
    const std::string stored =
        settings_ ? settings_->read(kApplicationName, kOptionsSection, kAutoShowKey, "") : std::string();
    on_ = readSwitch(stored, kAutoShowDefault);
    if (item_) item_->setChecked(on_);
    if (on_ && watcher_) watcher_->requestAccessibility();
}

void TextFieldFollower::setOn(bool on) {
    on_ = on;
    if (settings_) settings_->write(kApplicationName, kOptionsSection, kAutoShowKey, switchText(on));
    if (item_) item_->setChecked(on_);
    if (on_ && watcher_) watcher_->requestAccessibility();
    // Cancels a pending return, so a keyboard the rule has shown stays on screen.
    if (!on_) rule_.stop();
}

void TextFieldFollower::onAvailabilityChanged(bool available, const QString& reason) {
    if (!item_) return;
    // The stored choice stays as it is; it takes effect again once there is a bus.
    item_->setEnabled(available);
    item_->setToolTip(available ? QString() : reason);
    if (!available) {
        rule_.stop();
        // Private state must not outlast the reports that would end it, so losing the bus ends it
        // here.
        if (inPasswordField_) {
            inPasswordField_ = false;
            emit privateFieldChanged(false);
        }
    }
}

void TextFieldFollower::onFocusChanged(const FocusReport& focus) {
    // The keyboard's own menus do not take the user out of the field.
    if (!focus.ownProcess && focus.password != inPasswordField_) {
        inPasswordField_ = focus.password;
        emit privateFieldChanged(inPasswordField_);
    }
    if (focus.editableText && !focus.ownProcess) emit textFieldFocused();
    if (!on_) return;
    // The rule runs first because it may restore the window at once; the check below then sees the
    // new state and can move it in the same report.
    rule_.focusChanged(focus, placeNow());
    if (focus.editableText && !focus.ownProcess && focus.extents && window_->isVisible() && !window_->isMinimized())
        moveOffField(*focus.extents);
}

WindowPlace TextFieldFollower::placeNow() const {
    // Visibility is tested first, so a window both hidden and minimised counts as in the
    // notification area.
    if (!window_->isVisible()) return WindowPlace::NotificationArea;
    return window_->isMinimized() ? WindowPlace::Minimized : WindowPlace::Shown;
}

void TextFieldFollower::show() {
    // Without this mark, a hide or minimise event sent during the call would count as the user's
    // own.
    acting_ = true;
    if (actions_.restore) actions_.restore();
    acting_ = false;
}

void TextFieldFollower::goBack(WindowPlace to) {
    // Put away by the user meanwhile: it stays where they put it.
    if (placeNow() != WindowPlace::Shown) return;
    acting_ = true;
    if (to == WindowPlace::Minimized)
        window_->showMinimized();
    else if (actions_.putAway)
        actions_.putAway();
    acting_ = false;
}

void TextFieldFollower::moveOffField(const ScreenRect& field) {
    if (actions_.mayMove && !actions_.mayMove()) return;
    const QPoint centre(field.x + field.width / 2, field.y + field.height / 2);
    QScreen* screen = QGuiApplication::screenAt(centre);
    // A field whose centre lies on no screen is judged against the keyboard's own screen.
    if (!screen) screen = window_->screen();
    if (!screen) return;
    const QRect frame = window_->frameGeometry();
    // The outer frame is used because move() also places the frame's corner. With the frame at y
    // 700 and 300 high, a field from 800 to 830 and a screen ending at 1080, only 250 pixels
    // remain below, so it goes to y 500.
    const auto to = placeAwayFromField(toScreenRect(frame), field, toScreenRect(screen->availableGeometry()));
    if (to) window_->move(to->x, to->y);
}

bool TextFieldFollower::eventFilter(QObject* watched, QEvent* event) {
    // Hidden or minimised by the user: the window is theirs, nothing of it goes back.
    if (watched == window_ && !acting_) {
        const bool hidden = event->type() == QEvent::Hide;
        // This event also comes on restoring, so the present state has to be checked as well.
        const bool minimized = event->type() == QEvent::WindowStateChange && window_->isMinimized();
        if (hidden || minimized) rule_.windowMovedByUser();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvane
