// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time from Qt: QElapsedTimer for the clock, precise QTimers on the calling
// thread's event loop for the timers.
#include <QElapsedTimer>

#include "access/time_source.h"

namespace quorvane {

class QtTimeSource final : public TimeSource {
public:
    QtTimeSource();
    std::chrono::milliseconds now() const override;
    std::unique_ptr<Timer> makeTimer(std::function<void()> onTimeout) override;

private:
    QElapsedTimer clock_;
};

}  // namespace quorvane
