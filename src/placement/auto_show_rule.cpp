// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/auto_show_rule.h"

namespace quorvane {

AutoShowRule::AutoShowRule(TimeSource& time, Actions actions)
    : actions_(std::move(actions)), timer_(time.makeTimer([this] { onDelayPassed(); })) {}

void AutoShowRule::focusChanged(const FocusReport& focus, WindowPlace placeNow) {
    // The keyboard's own menus and boxes take the focus while the user works them.
    if (focus.ownProcess) return;
    if (focus.editableText) {
        timer_->stop();
        if (placeNow == WindowPlace::Shown) return;
        origin_ = placeNow;
        shownByRule_ = true;
        if (actions_.show) actions_.show();
        return;
    }
    // A second non-editable focus does not push the going back further out.
    if (shownByRule_ && !timer_->isActive()) timer_->start(kGoBackDelay);
}

void AutoShowRule::windowMovedByUser() {
    timer_->stop();
    shownByRule_ = false;
}

void AutoShowRule::stop() { windowMovedByUser(); }

void AutoShowRule::onDelayPassed() {
    timer_->stop();
    if (!shownByRule_) return;
    shownByRule_ = false;
    if (actions_.goBack) actions_.goBack(origin_);
}

}  // namespace quorvane
