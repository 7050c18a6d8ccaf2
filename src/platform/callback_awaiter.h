#pragma once

// Lets a coroutine co_await an operation that reports its result once through a callback, such as
// a dialog or a file picker. The callback may run before the start function returns (a scripted
// fake answers at once) or later on the UI thread (a real dialog); both resume the coroutine.
//
//     content_dialog_result choice = co_await dialogs.show_async(request);

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Skorvan {

template <class T>
class callback_awaiter {
public:
    using completion = std::function<void(T)>;
    using starter = std::function<void(completion)>;

    explicit callback_awaiter(starter start) : start_(std::move(start)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        // The result lives in shared state, not in the awaiter: once the coroutine has resumed,
        // the awaiter may already be gone when the operation's callback returns.
        auto state = state_;
        start_([state, waiting](T value) {
            if (state->result) {
                return;  // a second report of one operation is ignored
            }
            state->result.emplace(std::move(value));
            waiting.resume();
        });
    }

    T await_resume() { return std::move(*state_->result); }

private:
    struct shared_result {
        std::optional<T> result;
    };
    starter start_;
    std::shared_ptr<shared_result> state_ = std::make_shared<shared_result>();
};

}  // namespace Skorvan
