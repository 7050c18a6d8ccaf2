#pragma once

#include "platform/ui_timer.h"

#include <QTimer>

namespace Skorvan {

// A UI timer on QTimer. Ticks run inside the exception boundary; a tick may stop, restart or
// destroy its own timer.
class qt_ui_timer final : public ui_timer {
public:
    qt_ui_timer();

    void start(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stop() override;
    bool is_running() const override;

private:
    QTimer timer_;
    std::function<void()> tick_;
};

}  // namespace Skorvan
