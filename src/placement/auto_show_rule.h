// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the keyboard shows itself for a text field and when it goes back.
// Editable text taking the focus shows a put-away keyboard; focus elsewhere
// sends it back where it came from after a short delay, so that moving
// between two fields does not make it flicker. A keyboard that was already
// shown (by the user) is never put away by this. Pure rules, timed by an
// injected time source.
#include <chrono>
#include <functional>
#include <memory>

#include "access/time_source.h"
#include "platform/focus_report.h"

namespace quorvane {

// Where the keyboard window is.
enum class WindowPlace { Shown, Minimized, NotificationArea };

class AutoShowRule {
public:
    static constexpr std::chrono::milliseconds kGoBackDelay{1000};

    struct Actions {
        std::function<void()> show;
        // Back to where it was before show(): minimised or the notification area.
        std::function<void(WindowPlace)> goBack;
    };

    AutoShowRule(TimeSource& time, Actions actions);

    // A focus change; `placeNow` is where the window is at this moment.
    void focusChanged(const FocusReport& focus, WindowPlace placeNow);
    // The user put the window somewhere by hand: it is theirs again, nothing goes back.
    void windowMovedByUser();
    // The option switched off: nothing pending is carried out.
    void stop();

    bool shownByRule() const { return shownByRule_; }
    bool goBackPending() const { return timer_->isActive(); }

private:
    void onDelayPassed();

    Actions actions_;
    std::unique_ptr<Timer> timer_;
    bool shownByRule_ = false;
    WindowPlace origin_ = WindowPlace::Shown;
};

}  // namespace quorvane
