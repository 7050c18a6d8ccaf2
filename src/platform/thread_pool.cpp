/*
 * Runs queued functions on a fixed set of threads that share one queue under one mutex. Each
 * worker takes the oldest item and runs it with the mutex released, so work may itself call
 * execute.
 */
#include "platform/thread_pool.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace Skorvan {

namespace {

constexpr std::size_t shared_pool_threads_max = 8;

}  // namespace

thread_pool::thread_pool(std::size_t threads)
{
    workers_.reserve(threads);
    // At least one worker is made even for 0 threads, since queued work would otherwise never run.
    for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
        workers_.emplace_back([this](std::stop_token stop) { worker_main(stop); });
    }
}

thread_pool::~thread_pool()
{
    // All workers are told to stop before the first join, so they drain the queue together.
    for (auto& worker : workers_) {
        worker.request_stop();
    }
    workers_.clear();  // joins
}

void thread_pool::execute(std::function<void()> work)
{
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    queued_.notify_one();
}

void thread_pool::worker_main(std::stop_token stop)
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            // Work queued before the stop still runs, so awaiting callers are not stranded.
            queued_.wait(lock, stop, [this] { return !queue_.empty(); });
            if (queue_.empty()) {
                return;
            }
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        // An exception leaving a thread's function would end the process, so it stops here.
        try {
            work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "thread_pool: task failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "thread_pool: task failed\n");
        }
    }
}

thread_pool& thread_pool::shared()
{
    // hardware_concurrency may report 0, which becomes 2; 16 becomes 8.
    static thread_pool pool(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, shared_pool_threads_max));
    return pool;
}

}  // namespace Skorvan
