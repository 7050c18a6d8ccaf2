#pragma once

// event<Args...>: a list of subscribers called synchronously, in subscription order, on the
// thread that raises it. Subscribing and unsubscribing are safe from any thread and cost O(1)
// amortised however many subscribers one event has, so thousands of records may hook one object.
//
//     event<int> changed;
//     subscription hook = changed.subscribe([](int value) { ... });
//     changed.raise(42);   // calls the handler
//     hook.reset();        // or let `hook` go out of scope: the handler is never started again
//
// A subscriber added while a raise is being delivered is not called by that raise. A subscriber
// removed during delivery (for example by a handler that destroys another record's hook) is not
// called after its removal; a call already running on another thread may still finish.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Skorvan {

namespace detail {

// What a subscription token can cancel without knowing the event's argument types.
class event_slot_base {
public:
    virtual ~event_slot_base() = default;
    bool live() const { return live_.load(std::memory_order_acquire); }
    void kill() { live_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> live_{true};
};

class event_state_base {
public:
    virtual ~event_state_base() = default;
    virtual void unsubscribe(const std::shared_ptr<event_slot_base>& slot) = 0;
};

}  // namespace detail

// RAII token of one subscription: destroying or resetting it unsubscribes. Move-only. Outliving
// the event is harmless.
class subscription {
public:
    subscription() = default;
    subscription(std::weak_ptr<detail::event_state_base> state, std::shared_ptr<detail::event_slot_base> slot)
        : state_(std::move(state)), slot_(std::move(slot))
    {
    }
    subscription(const subscription&) = delete;
    subscription& operator=(const subscription&) = delete;
    subscription(subscription&& other) noexcept = default;
    subscription& operator=(subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            state_ = std::move(other.state_);
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    ~subscription() { reset(); }

    void reset()
    {
        if (!slot_) {
            return;
        }
        if (auto state = state_.lock()) {
            state->unsubscribe(slot_);
        } else {
            slot_->kill();
        }
        slot_.reset();
        state_.reset();
    }

    bool active() const { return slot_ && slot_->live(); }

private:
    std::weak_ptr<detail::event_state_base> state_;
    std::shared_ptr<detail::event_slot_base> slot_;
};

template <class... Args>
class event {
public:
    using handler = std::function<void(Args...)>;

    event() = default;
    // A copied or moved-from object's copy is a new object: nobody has subscribed to it yet.
    event(const event&) : state_(std::make_shared<state>()) {}
    event& operator=(const event&) { return *this; }

    [[nodiscard]] subscription subscribe(handler fn) const
    {
        auto slot = std::make_shared<slot_type>(std::move(fn));
        {
            std::lock_guard lock(state_->mutex);
            state_->slots.push_back(slot);
        }
        return subscription(state_, slot);
    }

    void raise(Args... args) const
    {
        // Held for the whole delivery, so a handler may even destroy the object that raised.
        const std::shared_ptr<state> s = state_;
        std::size_t count = 0;
        {
            std::lock_guard lock(s->mutex);
            count = s->slots.size();
            if (count == 0) {
                return;
            }
            ++s->raising;
        }
        // Keeps the count balanced even when a handler throws.
        struct raise_guard {
            state& s;
            ~raise_guard() { s.finish_raise(); }
        } guard{*s};
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<slot_type> slot;
            {
                std::lock_guard lock(s->mutex);
                slot = s->slots[i];
            }
            if (slot->live()) {
                slot->fn(args...);
            }
        }
    }

    bool empty() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->slots.size() == state_->dead;
    }

private:
    struct slot_type final : detail::event_slot_base {
        explicit slot_type(handler f) : fn(std::move(f)) {}
        handler fn;
    };

    struct state final : detail::event_state_base {
        std::mutex mutex;  // guards slots, raising and dead
        // Only appended to while a raise runs, so a raise's indexes stay valid; dead slots are
        // dropped once no raise runs and they make up half of the list.
        std::vector<std::shared_ptr<slot_type>> slots;
        std::size_t raising = 0;
        std::size_t dead = 0;

        void unsubscribe(const std::shared_ptr<detail::event_slot_base>& slot) override
        {
            std::lock_guard lock(mutex);
            if (slot->live()) {
                slot->kill();
                ++dead;
                compact_if_due();
            }
        }

        void finish_raise()
        {
            std::lock_guard lock(mutex);
            --raising;
            compact_if_due();
        }

        void compact_if_due()
        {
            if (raising != 0 || dead * 2 < slots.size()) {
                return;
            }
            std::erase_if(slots, [](const auto& slot) { return !slot->live(); });
            dead = 0;
        }
    };

    std::shared_ptr<state> state_ = std::make_shared<state>();
};

}  // namespace Skorvan
