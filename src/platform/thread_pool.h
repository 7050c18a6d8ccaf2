#pragma once

// Background workers for short tasks and for continuations that must not run on the thread that
// completed them (a clock's poller awaiting a transaction continues here).
//
//     thread_pool::shared().execute([] { ... });

#include "platform/executor.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Skorvan {

class thread_pool final : public executor {
public:
    explicit thread_pool(std::size_t threads);
    ~thread_pool() override;  // finishes the queued work, then joins

    thread_pool(const thread_pool&) = delete;
    thread_pool& operator=(const thread_pool&) = delete;

    void execute(std::function<void()> work) override;

    static thread_pool& shared();

private:
    void worker_main(std::stop_token stop);

    std::mutex mutex_;  // guards queue_
    std::condition_variable_any queued_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::jthread> workers_;
};

}  // namespace Skorvan
