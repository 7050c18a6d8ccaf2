#pragma once

// The result of an operation that finishes later (a multiplexer transaction, a unit request).
// One object serves every kind of caller:
//
//   - a background thread blocks on it:        auto r = mux.txAsync(...).wait();
//   - a UI-thread coroutine resumes on the UI:  auto r = co_await mux.txAsync(...).resume_on(dispatcher);
//   - a clock's poller, which must not block,
//     continues on the pool:                   co_await mux.txAsync(...).resume_on(thread_pool::shared());
//   - plain callback code:                     mux.txAsync(...).then(dispatcher, [](const auto& r) { ... });
//
// A function returning completion<T> may itself be a coroutine (`co_return value;`); it runs at once
// on the calling thread up to its first co_await. Continuations always run through the executor
// given, never inline on the thread that completes the result. An exception escaping such a
// coroutine is rethrown by `wait` and by the awaiting coroutine.

#include "platform/executor.h"

#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Skorvan {

template <class T>
class completion;

namespace detail {

template <class T>
using completion_value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
class completion_state {
public:
    using value_type = completion_value<T>;

    void set_value(value_type value) { finish([&] { value_ = std::move(value); }); }
    void set_exception(std::exception_ptr error) { finish([&] { error_ = std::move(error); }); }

    bool ready() const
    {
        const std::lock_guard lock(mutex_);
        return done_;
    }

    value_type wait() const
    {
        std::unique_lock lock(mutex_);
        done_cv_.wait(lock, [this] { return done_; });
        return get_locked();
    }

    value_type get() const
    {
        const std::lock_guard lock(mutex_);
        return get_locked();
    }

    // Runs `continuation` once the result is there: at once if it already is.
    void on_done(std::function<void()> continuation)
    {
        {
            const std::lock_guard lock(mutex_);
            if (!done_) {
                continuations_.push_back(std::move(continuation));
                return;
            }
        }
        continuation();
    }

private:
    template <class Store>
    void finish(Store store)
    {
        std::vector<std::function<void()>> continuations;
        {
            const std::lock_guard lock(mutex_);
            if (done_) {
                return;
            }
            store();
            done_ = true;
            continuations.swap(continuations_);
        }
        done_cv_.notify_all();
        for (auto& continuation : continuations) {
            continuation();
        }
    }

    value_type get_locked() const
    {
        if (error_) {
            std::rethrow_exception(error_);
        }
        return *value_;
    }

    mutable std::mutex mutex_;  // guards done_, value_, error_, continuations_
    mutable std::condition_variable done_cv_;
    bool done_ = false;
    std::optional<value_type> value_;
    std::exception_ptr error_;
    std::vector<std::function<void()>> continuations_;
};

template <class T>
struct completion_promise_base {
    std::shared_ptr<completion_state<T>> state = std::make_shared<completion_state<T>>();
    void return_value(T value) { state->set_value(std::move(value)); }
};

template <>
struct completion_promise_base<void> {
    std::shared_ptr<completion_state<void>> state = std::make_shared<completion_state<void>>();
    void return_void() { state->set_value({}); }
};

}  // namespace detail

// The producing side: whoever finishes the operation calls set_value exactly once (later calls
// are ignored).
template <class T>
class completion_source {
public:
    using value_type = detail::completion_value<T>;

    completion<T> get_completion() const { return completion<T>(state_); }
    void set_value(value_type value) const { state_->set_value(std::move(value)); }
    void set_exception(std::exception_ptr error) const { state_->set_exception(std::move(error)); }

private:
    std::shared_ptr<detail::completion_state<T>> state_ = std::make_shared<detail::completion_state<T>>();
};

template <class T>
class completion {
public:
    using value_type = detail::completion_value<T>;

    struct promise_type : detail::completion_promise_base<T> {
        completion get_return_object() { return completion(this->state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void unhandled_exception() { this->state->set_exception(std::current_exception()); }
    };

    // An already finished result.
    static completion from_value(value_type value)
    {
        completion_source<T> source;
        source.set_value(std::move(value));
        return source.get_completion();
    }

    bool ready() const { return state_->ready(); }

    // Blocks the calling thread; never call it on the thread that must finish the operation.
    value_type wait() const { return state_->wait(); }

    // Calls `handler(result)` through `where` once the result is there. A failed result is
    // rethrown inside that work instead, so give `then` only results that cannot fail (the
    // multiplexer's never do) or use a coroutine that catches.
    template <class Handler>
    void then(executor& where, Handler handler) const
    {
        auto state = state_;
        state_->on_done([state, &where, handler = std::move(handler)]() mutable {
            where.execute([state, handler = std::move(handler)]() mutable { handler(state->get()); });
        });
    }

    class awaiter {
    public:
        awaiter(std::shared_ptr<detail::completion_state<T>> state, executor& where) : state_(std::move(state)), where_(where) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            // The coroutine may resume on another thread before this returns, destroying this
            // awaiter: keep what is needed in locals.
            executor& where = where_;
            const auto state = state_;
            state->on_done([&where, handle] { where.execute([handle] { handle.resume(); }); });
        }
        value_type await_resume() const { return state_->get(); }

    private:
        std::shared_ptr<detail::completion_state<T>> state_;
        executor& where_;
    };

    // `co_await result.resume_on(where)` continues the coroutine through `where`.
    awaiter resume_on(executor& where) const { return awaiter(state_, where); }

private:
    template <class>
    friend class completion_source;

    explicit completion(std::shared_ptr<detail::completion_state<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::completion_state<T>> state_;
};

// Runs `work` through `where` and completes with what it returns, or with what it throws.
//
//     auto bytes = co_await run_on<std::vector<std::uint8_t>>(thread_pool::shared(), [=] { return read(path); })
//                      .resume_on(dispatcher);
template <class T, class Work>
completion<T> run_on(executor& where, Work work)
{
    completion_source<T> source;
    where.execute([source, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<T>) {
                work();
                source.set_value({});
            } else {
                source.set_value(work());
            }
        } catch (...) {
            source.set_exception(std::current_exception());
        }
    });
    return source.get_completion();
}

}  // namespace Skorvan
