// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/early_click_rule.h"

#include <algorithm>
#include <array>

#include "common/ascii.h"

namespace quorvane {

bool earlyKeysWanted(std::string_view setting) {
    constexpr std::string_view kSpaces = " \t\r\n";
    const auto first = setting.find_first_not_of(kSpaces);
    setting = first == std::string_view::npos ? std::string_view{} : setting.substr(first);
    setting = setting.substr(0, setting.find_last_not_of(kSpaces) + 1);
    constexpr std::array<std::string_view, 4> kOff{"0", "off", "no", "false"};
    return std::ranges::none_of(kOff,
                                [setting](std::string_view off) { return equalsIgnoringAsciiCase(setting, off); });
}

void EarlyClickRule::buttonPressed(std::uint32_t time, bool emulated) {
    ++buttonsDown_;
    // Two presses stamped the same millisecond cannot be told apart by the
    // window's press event: neither goes early.
    const bool ambiguous = pressSeen_ && time == pressTime_;
    pressSeen_ = true;
    pressTime_ = time;
    pressCanClickEarly_ = buttonsDown_ == 1 && !emulated && !ambiguous;
    // A second button while one is down: the window sees both.
    if (stage_ == Stage::Armed) stage_ = Stage::Idle;
}

EarlyClickRule::AtRelease EarlyClickRule::buttonReleased(bool emulated) {
    if (buttonsDown_ > 0) --buttonsDown_;
    const bool clean = stage_ == Stage::Armed && pressCanClickEarly_ && buttonsDown_ == 0 && !emulated;
    pressCanClickEarly_ = false;
    if (!clean) {
        if (stage_ == Stage::Armed) stage_ = Stage::Idle;
        return AtRelease::Hold;
    }
    stage_ = Stage::Checking;
    return AtRelease::CheckPointer;
}

void EarlyClickRule::keyboardActivity() {
    pressCanClickEarly_ = false;
    if (stage_ == Stage::Armed) stage_ = Stage::Idle;
}

void EarlyClickRule::keymapChanged() { keyboardActivity(); }

void EarlyClickRule::locksChanged(KeyboardLocks locks) {
    locks_ = locks;
    keyboardActivity();
}

bool EarlyClickRule::arm(const ClickPress& press, KeyboardLocks plannedWith) {
    // A click already out is the window's to collect first.
    if (stage_ == Stage::Sending || stage_ == Stage::Sent) return false;
    const bool thatPressIsDown =
        pressSeen_ && pressCanClickEarly_ && buttonsDown_ == 1 && press.time == pressTime_ && press.window != 0;
    if (!thatPressIsDown || plannedWith != locks_) {
        stage_ = Stage::Idle;
        return false;
    }
    armed_ = press;
    stage_ = Stage::Armed;
    return true;
}

bool EarlyClickRule::pointerChecked(const PointerCheck& check) {
    if (stage_ != Stage::Checking) return false;
    // Where the button went down, in a window still shown: the window's own
    // release lands on the same key. Anywhere else the window decides.
    const bool samePlace =
        check.answered && check.viewable && check.sameScreen && check.x == armed_.x && check.y == armed_.y;
    stage_ = samePlace ? Stage::Sending : Stage::Idle;
    return samePlace;
}

void EarlyClickRule::sent() {
    if (stage_ == Stage::Sending) stage_ = Stage::Sent;
}

bool EarlyClickRule::collect() {
    const bool wentOut = stage_ == Stage::Sent;
    stage_ = Stage::Idle;
    return wentOut;
}

}  // namespace quorvane
