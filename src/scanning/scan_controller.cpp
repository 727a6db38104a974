// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanning/scan_controller.h"
#include "scanning/scan_order.h"
#include "widgets/caption_widgets.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "keyboard/key_button.h"
#include "keyboard/key_pad.h"
#include "layout/layout_panel.h"
#include "platform/switch_keys.h"
#include "settings/settings_store.h"
#include "platform/qt_text.h"

namespace quorvane {
namespace {

constexpr std::string_view kOptionsSection = "Options";

struct ModeChoice {
    const char* caption;
    ScanMode mode;
};
constexpr std::array<ModeChoice, 3> kModeChoices{{
    {"Off", ScanMode::Off},
    {"Automatic", ScanMode::Automatic},
    {"Step", ScanMode::Step},
}};

}  // namespace

ScanController::ScanController(QWidget* window, QWidget* area, KeyPad& keyPad, LayoutPanel& layoutPanel,
                               SettingsStore* settings, ShowMessage showMessage)
    : QObject(window),
      window_(window),
      area_(area),
      keyPad_(keyPad),
      layoutPanel_(layoutPanel),
      settings_(settings),
      showMessage_(std::move(showMessage)) {
    machine_.onHighlightChanged = [this](const ScanHighlight&) { onHighlightChanged(); };
    machine_.onKeyChosen = [this](KeyIndex target) { choose(target); };
    moveTimer_.setSingleShot(true);
    connect(&moveTimer_, &QTimer::timeout, this, [this] {
        machine_.tick();
        scheduleMove();
    });
    connect(layoutPanel_.moveableOption(), &QRadioButton::toggled, this, [this] { updateState(); });
    connect(&keyPad_, &KeyPad::extraKeysChanged, this, &ScanController::extraKeysChanged);
    window_->installEventFilter(this);
    setSwitchKeys(makeX11SwitchKeys());
    updateState();
}

ScanController::~ScanController() {
    // The grab must not outlive the keyboard.
    if (switchKeys_) switchKeys_->stop();
}

void ScanController::setSwitchKeys(std::unique_ptr<SwitchKeys> switchKeys) {
    if (switchKeys_) switchKeys_->stop();
    switchKeys_ = std::move(switchKeys);
    grabbedFor_.reset();
    if (switchKeys_) {
        switchKeys_->onSelectPressed = [this] { machine_.select(); };
        switchKeys_->onNextPressed = [this] { machine_.next(); };
    }
    updateState();
}

void ScanController::makeMenuItems(QMenu* options) {
    scanningMenu_ = new QMenu(QStringLiteral("Scanning"), options);
    modeItems_ = new QActionGroup(scanningMenu_);
    for (const ModeChoice& choice : kModeChoices) {
        QAction* item = scanningMenu_->addAction(QString::fromUtf8(choice.caption));
        item->setCheckable(true);
        modeItems_->addAction(item);
        connect(item, &QAction::triggered, this, [this, mode = choice.mode] { chooseMode(mode); });
    }

    speedMenu_ = new QMenu(QStringLiteral("Scan Speed"), options);
    speedItems_ = new QActionGroup(speedMenu_);
    // A stored interval the menu does not offer leaves every item unticked.
    speedItems_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const ScanSpeedChoice& choice : kScanSpeedChoices) {
        QAction* item = speedMenu_->addAction(toQString(choice.caption));
        item->setCheckable(true);
        speedItems_->addAction(item);
        connect(item, &QAction::triggered, this, [this, interval = choice.interval] { chooseInterval(interval); });
    }

    syncMenus();
}

QAction* ScanController::modeMenuItem(ScanMode mode) const {
    if (!modeItems_) return nullptr;
    const QList<QAction*> items = modeItems_->actions();
    return items.value(static_cast<int>(mode));
}

void ScanController::load() {
    if (settings_) {
        mode_ = scanModeFromSetting(settings_->read(kApplicationName, kOptionsSection, kScanningSettingKey, "0"));
        interval_ =
            scanIntervalFromSetting(settings_->read(kApplicationName, kOptionsSection, kScanIntervalSettingKey, ""));
    }
    machine_.setInterval(interval_);
    syncMenus();
    updateState();
}

void ScanController::chooseMode(ScanMode mode) {
    mode_ = mode;
    if (settings_) settings_->write(kApplicationName, kOptionsSection, kScanningSettingKey, scanModeSetting(mode));
    syncMenus();
    updateState();
}

std::string ScanController::switchKey(SwitchRole role) const {
    const bool select = role == SwitchRole::Select;
    const std::string_view settingKey = select ? kScanSelectKeySettingKey : kScanNextKeySettingKey;
    const std::string stored = settings_ ? settings_->read(kApplicationName, kOptionsSection, settingKey, "") : "";
    return scanKeyFromSetting(stored, select ? kDefaultScanSelectKey : kDefaultScanNextKey);
}

std::string ScanController::chooseSwitchKey(SwitchRole role, std::string_view keyName) {
    const SwitchRole other = role == SwitchRole::Select ? SwitchRole::Next : SwitchRole::Select;
    const SwitchKeyVerdict verdict = judgeSwitchKey(keyName, switchKey(other));
    if (verdict != SwitchKeyVerdict::Accepted) return switchKeyRefusalText(verdict, keyName);
    if (settings_) {
        settings_->write(kApplicationName, kOptionsSection,
                         role == SwitchRole::Select ? kScanSelectKeySettingKey : kScanNextKeySettingKey, keyName);
    }
    // Grabbed again with the new key; a key another program holds turns scanning off with a message.
    if (grabbedFor_) {
        grabbedFor_.reset();
        updateState();
    }
    return {};
}

void ScanController::chooseInterval(std::chrono::milliseconds interval) {
    interval_ = interval;
    if (settings_)
        settings_->write(kApplicationName, kOptionsSection, kScanIntervalSettingKey, scanIntervalSetting(interval));
    machine_.setInterval(interval);
    syncMenus();
    scheduleMove();
}

bool ScanController::windowShown() const { return window_->isVisible() && !window_->isMinimized(); }

bool ScanController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Hide:
            // At once: the program may be ending, and the switch keys are
            // every other application's again as soon as we are out of sight.
            if (switchKeys_) switchKeys_->stop();
            grabbedFor_.reset();
            machine_.setPaused(true);
            scheduleMove();
            break;
        case QEvent::Show:
        case QEvent::WindowStateChange:
            // Queued: a failed grab shows a message box, which must not run
            // inside the window's own show.
            QMetaObject::invokeMethod(this, &ScanController::updateState, Qt::QueuedConnection);
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ScanController::updateState() {
    const bool wanted = mode_ != ScanMode::Off && windowShown();
    if (!wanted) {
        if (switchKeys_) switchKeys_->stop();
        grabbedFor_.reset();
    } else if (grabbedFor_ != mode_ && !startSwitches()) {
        return;
    }
    if (wanted) machine_.setRows(currentRows());
    machine_.setMode(wanted ? mode_ : ScanMode::Off);
    machine_.setPaused(!wanted || layoutPanel_.moveableOption()->isChecked());
    scheduleMove();
}

bool ScanController::startSwitches() {
    std::optional<SwitchKeyError> error;
    std::string select;
    if (settings_) select = settings_->read(kApplicationName, kOptionsSection, kScanSelectKeySettingKey, "");
    select = scanKeyFromSetting(select, kDefaultScanSelectKey);
    if (!switchKeys_) {
        error = SwitchKeyError{SwitchKeyError::Reason::NoDisplay, select};
    } else {
        // Automatic scanning needs the one switch; the other key stays with
        // the applications.
        std::string next;
        if (mode_ == ScanMode::Step) {
            if (settings_) next = settings_->read(kApplicationName, kOptionsSection, kScanNextKeySettingKey, "");
            next = scanKeyFromSetting(next, kDefaultScanNextKey);
        }
        error = switchKeys_->start(select, next);
    }
    if (!error) {
        grabbedFor_ = mode_;
        return true;
    }
    // Said once: scanning is left off, and so stored, until the user turns it on again.
    chooseMode(ScanMode::Off);
    if (showMessage_) showMessage_(toQString(switchKeyErrorText(*error)));
    return false;
}

void ScanController::setLeadingRow(std::vector<FittedButton*> buttons) {
    leadingRow_ = std::move(buttons);
    leadingRowChanged();
}

bool ScanController::atPassStart() const {
    const ScanHighlight& highlight = machine_.highlight();
    return highlight.level == ScanLevel::Row && highlight.row == 0;
}

void ScanController::leadingRowChanged() {
    if (!machine_.isActive() || !atPassStart()) return;
    machine_.setRows(currentRows());
    showHighlight(machine_.highlight());
    scheduleMove();
}

void ScanController::extraKeysChanged() {
    // At once, unlike keys moved or hidden by hand: the layout changes
    // under a scan the user cannot pause, and a key that went must not stay
    // a target. Paused or stopped, the rows are taken when scanning resumes.
    if (!machine_.isActive()) return;
    machine_.updateRows(currentRows());
    scheduleMove();
}

void ScanController::choose(KeyIndex target) {
    if (!isLeadingTarget(target)) {
        // Exactly what a click on the key does.
        keyPad_.onKeyClicked(target);
        return;
    }
    const auto slot = static_cast<std::size_t>(leadingSlot(target));
    // Exactly what a click on the button does; an emptied one does nothing.
    if (slot < leadingRow_.size() && leadingRow_[slot]->isEnabled()) leadingRow_[slot]->click();
}

QWidget* ScanController::targetWidget(KeyIndex target) const {
    if (!isLeadingTarget(target)) return keyPad_.button(target);
    const auto slot = static_cast<std::size_t>(leadingSlot(target));
    return slot < leadingRow_.size() ? leadingRow_[slot] : nullptr;
}

ScanRows ScanController::currentRows() const {
    std::vector<bool> slotsFilled;
    for (const FittedButton* button : leadingRow_)
        slotsFilled.push_back(button->isVisibleTo(window_) && button->isEnabled());
    std::vector<ScanKeyRect> keys;
    for (int index = 0; index <= kHighestKeyIndex; ++index) {
        const PlacedWidget* key = keyPad_.control(index);
        if (!key || !*key) continue;
        keys.push_back(
            {static_cast<KeyIndex>(index), key->left(), key->top(), key->width(), key->height(), key->isVisible()});
    }
    // The layout's extra keys, while shown, join the rows they sit in.
    for (std::size_t position = 0; position < kExtraKeyCount; ++position) {
        const PlacedWidget& key = keyPad_.extraControl(position);
        keys.push_back(
            {extraLayoutKeys()[position].key.index, key.left(), key.top(), key.width(), key.height(), key.isVisible()});
    }
    return withLeadingRow(slotsFilled, groupIntoRows(keys));
}

void ScanController::onHighlightChanged() {
    // The inner call, from the row refresh below: the outer one shows the result.
    if (refreshingRows_) return;
    if (atPassStart()) {
        // Each pass starts from where the keys are now (they may have been
        // moved, resized or hidden since the last one) and from what the
        // leading row offers now.
        refreshingRows_ = true;
        machine_.setRows(currentRows());
        refreshingRows_ = false;
    }
    showHighlight(machine_.highlight());
    scheduleMove();
}

void ScanController::showHighlight(const ScanHighlight& highlight) {
    // Each target draws its own outline; those outlined before are cleared first.
    std::vector<KeyIndex> outlined;
    for (KeyIndex target : highlight.keys) {
        const QWidget* widget = targetWidget(target);
        if (widget && widget->isVisibleTo(window_)) outlined.push_back(target);
    }
    for (KeyIndex target : outlinedKeys_) setOutlined(target, false);
    for (KeyIndex target : outlined) setOutlined(target, true);
    outlinedKeys_ = std::move(outlined);
    // Screen readers follow the focus: the highlighted target, or a row's first one.
    if (!highlight.keys.empty()) {
        if (QWidget* widget = targetWidget(highlight.keys.front())) {
            QAccessibleEvent event(widget, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void ScanController::setOutlined(KeyIndex target, bool outlined) {
    if (!isLeadingTarget(target)) {
        if (KeyButton* button = keyPad_.button(target)) button->setScanHighlighted(outlined);
    } else if (auto* button = static_cast<FittedButton*>(targetWidget(target))) {
        button->setScanHighlighted(outlined);
    }
}

void ScanController::scheduleMove() {
    if (const auto wait = machine_.timeUntilNextMove()) {
        moveTimer_.start(*wait);
    } else {
        moveTimer_.stop();
    }
}

void ScanController::syncMenus() {
    if (QAction* item = modeMenuItem(mode_)) item->setChecked(true);
    if (speedItems_) {
        const ScanSpeedChoice* choice = scanSpeedChoiceFor(interval_);
        const QList<QAction*> items = speedItems_->actions();
        for (int i = 0; i < items.size(); ++i)
            items[i]->setChecked(choice && choice == &kScanSpeedChoices[static_cast<std::size_t>(i)]);
    }
}

}  // namespace quorvane
