// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/access_controller.h"
#include "access/dwell_fill.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWindowStateChangeEvent>
#include <string>

#include "access/access_options.h"
#include "access/qt_time_source.h"
#include "access/zoom.h"
#include "access/zoom_fonts.h"
#include "keyboard/key_button.h"
#include "keyboard/key_pad.h"
#include "platform/server_auto_repeat.h"
#include "settings/settings_store.h"
#include "platform/qt_text.h"

namespace quorvane {

// Joins pointer events on the keys and added buttons to two timing objects, one that clicks a
// target after a rest and one that repeats a held key, and keeps the menu, the stored options and
// the zoom in step with them. Events come in through eventFilter; clicks, fills and repeats go out
// through the callbacks set in buildTiming. Setters apply and store a value, then refresh the
// menu, while load applies without storing. The timing objects are built before the filters are
// installed, as the event handlers use them without a null check.
AccessController::AccessController(KeyPad& keys, QAbstractButton* lockedOption, QWidget* window, QWidget* clientArea,
                                   SettingsStore* settings, std::function<void(int zoomPercent)> applyZoom)
    : QObject(window),
      keys_(&keys),
      lockedOption_(lockedOption),
      window_(window),
      clientArea_(clientArea),
      settings_(settings),
      applyZoom_(std::move(applyZoom)),
      ownTime_(std::make_unique<QtTimeSource>()),
      ownRates_(makeServerAutoRepeatSource()) {
    buildTiming(*ownTime_, *ownRates_);
    for (int index = 0; index <= kHighestKeyIndex; ++index)
        if (KeyButton* button = keys_->button(index)) button->installEventFilter(this);
    for (std::size_t i = 0; i < kExtraKeyCount; ++i) keys_->extraButton(i)->installEventFilter(this);
    window_->installEventFilter(this);
    connect(lockedOption_, &QAbstractButton::toggled, this, &AccessController::onLockedChanged);
}

// The run stops before the program ends: nothing may stay repeating.
AccessController::~AccessController() { cancel(); }

// Carries the delay and the repeat switch over from the old objects, or takes the defaults on the
// first call, when both pointers are null. The hover switch comes from hoverToType_ and the mode
// from lockedOption_, so a rebuild keeps the options but drops a running dwell or repeat.
void AccessController::buildTiming(TimeSource& time, AutoRepeatSource& rates) {
    const auto delay = hover_ ? hover_->delay() : kHoverDelayDefault;
    const bool repeating = repeat_ ? repeat_->isEnabled() : kRepeatKeysDefault;
    repeat_.reset();
    hover_.reset();
    hover_ = std::make_unique<HoverDwell>(
        time, HoverDwell::Callbacks{[this](HoverDwell::Target target) {
                                        // The same path as a click with the mouse.
                                        if (QAbstractButton* other = hoverButton(target))
                                            other->click();
                                        else if (KeyButton* button = keys_ ? keys_->button(target) : nullptr)
                                            button->click();
                                    },
                                    [this](HoverDwell::Target target, double fraction) {
                                        if (QAbstractButton* other = hoverButton(target)) {
                                            // Made at the first dwell: most users never hover to type.
                                            QPointer<QWidget>& fill = dwellFills_[target - kFirstButtonTarget];
                                            // A report of 0, sent at the start and end of a dwell,
                                            // creates nothing, and showDwellFill ignores the null
                                            // pointer that remains.
                                            if (!fill && fraction > 0) fill = makeDwellFill(other);
                                            showDwellFill(fill, fraction);
                                        } else if (KeyButton* button = keys_ ? keys_->button(target) : nullptr) {
                                            button->setDwellFraction(fraction);
                                        }
                                    }});
    hover_->setDelay(delay);
    hover_->setEnabled(hoverToType_);
    hover_->setLocked(lockedOption_->isChecked());
    // When sendRepeat answers false at the first timeout, KeyRepeat stops and the release still
    // counts as an ordinary click.
    repeat_ = std::make_unique<KeyRepeat>(time, rates,
                                          [this](KeyIndex key) { return keys_ == nullptr || keys_->sendRepeat(key); });
    repeat_->setEnabled(repeating);
}

// Both objects are kept by reference, so they must outlive this controller or stay alive until the
// next call.
void AccessController::useTime(TimeSource& time, AutoRepeatSource& rates) { buildTiming(time, rates); }

bool AccessController::hoverToType() const { return hoverToType_; }

// Items are connected through triggered, which Qt emits on activation but not on setChecked, so
// syncMenuItems can tick them without calling the setters again.
void AccessController::makeMenuItems(QMenu* options) {
    hoverToTypeItem_ = new QAction(QStringLiteral("Hover to Type"), options);
    hoverToTypeItem_->setCheckable(true);
    connect(hoverToTypeItem_, &QAction::triggered, this, &AccessController::setHoverToType);

    hoverDelayMenu_ = new QMenu(QStringLiteral("Hover Delay"), options);
    hoverDelayGroup_ = new QActionGroup(hoverDelayMenu_);
    for (const HoverDelayChoice& choice : kHoverDelayChoices) {
        QAction* item = hoverDelayMenu_->addAction(toQString(choice.caption));
        item->setCheckable(true);
        item->setData(static_cast<int>(choice.delay.count()));
        hoverDelayGroup_->addAction(item);
        connect(item, &QAction::triggered, this, [this, delay = choice.delay] { setHoverDelay(delay); });
    }

    repeatKeysItem_ = new QAction(QStringLiteral("Repeat Held Keys"), options);
    repeatKeysItem_->setCheckable(true);
    connect(repeatKeysItem_, &QAction::triggered, this, &AccessController::setRepeatKeys);

    zoomMenu_ = new QMenu(QStringLiteral("Zoom"), options);
    zoomGroup_ = new QActionGroup(zoomMenu_);
    for (const int percent : kZoomChoices) {
        QAction* item = zoomMenu_->addAction(QStringLiteral("%1 %").arg(percent));
        item->setCheckable(true);
        item->setData(percent);
        zoomGroup_->addAction(item);
        connect(item, &QAction::triggered, this, [this, percent] { setZoom(percent); });
    }

    syncMenuItems();
}

void AccessController::syncMenuItems() {
    // load and the setters may run before the menu exists. One pointer stands for all the items,
    // since makeMenuItems creates them together before it calls here.
    if (!hoverToTypeItem_) return;
    hoverToTypeItem_->setChecked(hoverToType_);
    repeatKeysItem_->setChecked(repeat_->isEnabled());
    // A stored delay that is no menu choice (1200, say) leaves every choice unticked.
    for (QAction* item : hoverDelayGroup_->actions()) item->setChecked(item->data().toInt() == hover_->delay().count());
    for (QAction* item : zoomGroup_->actions()) item->setChecked(item->data().toInt() == zoom_);
}

// Goes past the setters so that reading does not write back. A stored delay of 150, for example,
// is below the shortest allowed and gives 1000 here, while the stored text stays as it was.
void AccessController::load() {
    auto read = [this](std::string_view key) {
        return settings_ ? settings_->read(kApplicationName, kOptionsSection, key, "") : std::string();
    };
    hoverToType_ = readSwitch(read(kHoverToTypeKey), kHoverToTypeDefault);
    hover_->setEnabled(hoverToType_);
    hover_->setDelay(readHoverDelay(read(kHoverDelayKey)));
    repeat_->setEnabled(readSwitch(read(kRepeatKeysKey), kRepeatKeysDefault));
    showZoom(readZoom(read(kZoomKey)));
    syncMenuItems();
}

void AccessController::write(std::string_view key, std::string_view value) const {
    if (settings_) settings_->write(kApplicationName, kOptionsSection, key, value);
}

void AccessController::setHoverToType(bool on) {
    // Kept here as well because HoverDwell only tells whether it is enabled and locked together,
    // which is false in Moveable mode whatever the option says.
    hoverToType_ = on;
    hover_->setEnabled(on);
    write(kHoverToTypeKey, switchText(on));
    syncMenuItems();
}

// Expects 200 to 5000 ms: the value is stored as given, and load would read one outside that range
// as 1000.
void AccessController::setHoverDelay(std::chrono::milliseconds delay) {
    hover_->setDelay(delay);
    write(kHoverDelayKey, std::to_string(delay.count()));
    syncMenuItems();
}

void AccessController::setRepeatKeys(bool on) {
    repeat_->setEnabled(on);
    write(kRepeatKeysKey, switchText(on));
    syncMenuItems();
}

void AccessController::setZoom(int percent) {
    // The same reading rule as for a stored zoom, so the percent written, shown and ticked is the
    // one load would give.
    percent = readZoom(std::to_string(percent));
    write(kZoomKey, std::to_string(percent));
    showZoom(percent);
    syncMenuItems();
}

void AccessController::showZoom(int percent) {
    // A key under the pointer moves away from it.
    cancel();
    // Needs the percent applied last as well as the new one, so zoom_ changes only afterwards: a
    // step from 100 to 150 passes both numbers.
    zoomFonts(clientArea_, zoom_, percent);
    zoom_ = percent;
    if (applyZoom_) applyZoom_(percent);
}

// Stops the timers but leaves heldKey_ and the followed press alone, so a later release can still
// tell whether repeats went out.
void AccessController::cancel() {
    hover_->cancel();
    repeat_->cancel();
}

void AccessController::onLockedChanged(bool locked) {
    // In Moveable mode a press is a drag: nothing dwells or repeats.
    hover_->setLocked(locked);
    // KeyRepeat knows nothing of the mode, so its run is stopped here; HoverDwell ends its own
    // dwell in setLocked.
    if (!locked) repeat_->cancel();
}

bool AccessController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        const bool minimized = event->type() == QEvent::WindowStateChange && window_->isMinimized();
        if (event->type() == QEvent::Hide || minimized) cancel();
        return false;
    }
    // keyEvent uses keys_ unchecked, so a key's event is dropped here once the pad is gone.
    if (auto* button = qobject_cast<KeyButton*>(watched); button && keys_) return keyEvent(button->index(), event);
    for (std::size_t i = 0; i < hoverButtons_.size(); ++i)
        if (hoverButtons_[i].data() == watched) hoverButtonEvent(kFirstButtonTarget + static_cast<int>(i), event);
    return false;
}

// Both lists grow together and never shrink, so a slot keeps its target for good: the third button
// added is 1002. A destroyed button leaves a null entry that matches no event.
void AccessController::addHoverButton(QAbstractButton* button) {
    hoverButtons_.emplace_back(button);
    dwellFills_.emplace_back();
    button->installEventFilter(this);
}

QAbstractButton* AccessController::hoverButton(HoverDwell::Target target) const {
    // For a key such as 5 the difference is negative and turns into a huge slot number; the test
    // against kFirstButtonTarget rejects it, and the null result sends callers on to the keys.
    const auto slot = static_cast<std::size_t>(target - kFirstButtonTarget);
    return target >= kFirstButtonTarget && slot < hoverButtons_.size()
               ? qobject_cast<QAbstractButton*>(hoverButtons_[slot].data())
               : nullptr;
}

void AccessController::hoverButtonEvent(HoverDwell::Target target, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter: hover_->pointerEntered(target); break;
    case QEvent::Leave: hover_->pointerLeft(target); break;
    // A press of any mouse button ends the dwell here, whereas keyEvent acts on the left one only.
    case QEvent::MouseButtonPress: hover_->pointerPressed(); break;
    default: break;
    }
}

// Returns true only for the release that ends a run; everything else goes on to the button, which
// makes the ordinary click itself.
bool AccessController::keyEvent(KeyIndex index, QEvent* event) {
    KeyButton* button = keys_->button(index);
    switch (event->type()) {
    case QEvent::Enter: hover_->pointerEntered(index); break;
    case QEvent::Leave: hover_->pointerLeft(index); break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        hover_->pointerPressed();
        if (lockedOption_->isChecked()) {
            // Ties the coming release to this press. In Moveable mode it is not set, so the
            // release passes through untouched.
            heldKey_ = index;
            repeat_->press(index);
        }
        break;
    // Sliding back on does not restart the run, as only a press arms one. heldKey_ stays set, so
    // the release is still matched.
    case QEvent::MouseMove:
        // Slid off the key: the button will not click, and the run stops.
        if (heldKey_ == index && !button->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            repeat_->cancel();
        break;
    // Without the grab the release may never reach this button, so the run cannot wait for it.
    case QEvent::UngrabMouse: repeat_->cancel(); break;
    case QEvent::Hide:
    case QEvent::EnabledChange:
        // The layout took the held key away (an extra key gone, a key left
        // blank): its run ends for good, even if the key comes back before
        // the release.
        if (heldKey_ == index && (button->isHidden() || !button->isEnabled())) repeat_->cancel();
        break;

    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || heldKey_ != index) break;
        heldKey_ = -1;
        // Let go before the first repeat, the outcome is Click and the button gets the event;
        // after it, RepeatEnded leads to the steps below.
        if (repeat_->release() != KeyRepeat::ReleaseOutcome::RepeatEnded) break;
        // The run typed already: the release must not click once more.
        button->setDown(false);
        keys_->finishRepeat(index);
        // Keeps the release from the button, which therefore cannot lift itself; setDown above did
        // that.
        return true;
    }
    default: break;
    }
    return false;
}

}  // namespace quorvane
