// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/qt_time_source.h"

#include <QTimer>
#include <utility>

namespace quorvane {
namespace {

// Supplies the clock and timers of the time interfaces from Qt. The clock counts milliseconds from
// construction, and makeTimer hands its caller a new, stopped wrapper around one repeating QTimer.
class QtTimer final : public Timer {
public:
    explicit QtTimer(std::function<void()> onTimeout) {
        // Coarse timers may slip by 5 %, which a repeat rate would show.
        timer_.setTimerType(Qt::PreciseTimer);
        // The timer is its own context object, so the callback runs on its thread and the
        // connection ends with it.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(onTimeout));
    }
    void start(std::chrono::milliseconds interval) override { timer_.start(interval); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace

QtTimeSource::QtTimeSource() { clock_.start(); }

std::chrono::milliseconds QtTimeSource::now() const { return std::chrono::milliseconds(clock_.elapsed()); }

std::unique_ptr<Timer> QtTimeSource::makeTimer(std::function<void()> onTimeout) {
    return std::make_unique<QtTimer>(std::move(onTimeout));
}

}  // namespace quorvane
