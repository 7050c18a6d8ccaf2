#include "platform/qt/qt_ui_timer.h"

#include "platform/qt/exception_boundary.h"

#include <utility>

namespace Skorvan {

qt_ui_timer::qt_ui_timer()
{
    timer_.setSingleShot(false);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        // A copy, so a tick that restarts the timer with new work keeps running its own.
        const auto tick = tick_;
        if (tick) {
            run_guarded("ui timer tick", tick);
        }
    });
}

void qt_ui_timer::start(std::chrono::milliseconds interval, std::function<void()> tick)
{
    tick_ = std::move(tick);
    timer_.start(interval);
}

void qt_ui_timer::stop()
{
    timer_.stop();
}

bool qt_ui_timer::is_running() const
{
    return timer_.isActive();
}

}  // namespace Skorvan
