#pragma once

#include <functional>

namespace Skorvan {

// Somewhere to run a piece of work later: the UI dispatcher (normal priority) or the thread pool.
// `execute` may be called from any thread and never runs the work inline.
class executor {
public:
    virtual ~executor() = default;
    virtual void execute(std::function<void()> work) = 0;
};

}  // namespace Skorvan
