#pragma once

// A repeating timer whose ticks run on the UI thread (device pages' status polls, keep-awake,
// detection time-outs). Made by ui_dispatcher::create_timer; use it on the UI thread only.
//
//     auto poll = dispatcher.create_timer();
//     poll->start(std::chrono::milliseconds(500), [this] { poll_status(); });
//     ...
//     poll->stop();   // no tick starts after this returns; destroying the timer stops it too

#include <chrono>
#include <functional>

namespace Skorvan {

class ui_timer {
public:
    virtual ~ui_timer() = default;

    // (Re)starts: the first tick comes one interval from now, then every interval.
    virtual void start(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool is_running() const = 0;
};

}  // namespace Skorvan
