// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/layout_follower.h"

#include <QAction>
#include <QMenu>
#include <vector>

#include "access/access_options.h"
#include "keyboard/key_pad.h"
#include "keyboard/layout_keys.h"
#include "language/layout_option.h"
#include "platform/keyboard_layout.h"
#include "platform/qt_text.h"
#include "settings/settings_store.h"

namespace quorvane {

// Ties the stored option, its menu item and layout changes to the labels on the key pad. load(),
// setOn() and the change handler all end in refresh(), which either passes fresh symbols to the
// pad or stops the following.
LayoutFollower::LayoutFollower(KeyPad& keys, std::shared_ptr<KeyboardLayout> layout, SettingsStore* settings,
                               QObject* parent)
    : QObject(parent), keys_(keys), layout_(std::move(layout)), settings_(settings) {
    if (layout_) layout_->setChangeHandler([this] { refresh(); });
}

LayoutFollower::~LayoutFollower() {
    // The handler holds this, and the shared layout may outlive the object.
    if (layout_) layout_->setChangeHandler({});
}

void LayoutFollower::makeMenuItem(QMenu* options) {
    item_ = new QAction(toQString(kFollowLayoutCaption), options);
    item_->setCheckable(true);
    item_->setChecked(on_);
    // triggered comes from the user's action, not from setChecked(), so the setChecked() calls
    // below do not call setOn() again.
    connect(item_, &QAction::triggered, this, &LayoutFollower::setOn);
}

void LayoutFollower::load() {
    const std::string stored =
        settings_ ? settings_->read(kApplicationName, kOptionsSection, kFollowLayoutKey, "") : std::string();
    on_ = readSwitch(stored, kFollowLayoutDefault);
    if (item_) item_->setChecked(on_);
    refresh();
}

void LayoutFollower::setOn(bool on) {
    on_ = on;
    if (settings_) settings_->write(kApplicationName, kOptionsSection, kFollowLayoutKey, switchText(on));
    // Keeps the tick right when setOn() is called from code.
    if (item_) item_->setChecked(on_);
    refresh();
}

void LayoutFollower::refresh() {
    if (!on_ || !layout_) {
        keys_.stopFollowingLayout();
        return;
    }
    std::vector<KeySymbols> symbols;
    symbols.reserve(layoutKeys().size());
    // Symbols travel without indexes, so their order must stay that of layoutKeys().
    for (const LayoutKey& key : layoutKeys()) symbols.push_back(layout_->symbolsOf(physicalNameOf(key)));
    std::vector<KeySymbols> extraSymbols;
    for (const ExtraLayoutKey& extra : extraLayoutKeys())
        extraSymbols.push_back(layout_->symbolsOf(physicalNameOf(extra.key)));
    keys_.followLayout(symbols, extraSymbols);
}

}  // namespace quorvane
