#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

namespace Skorvan {

// Lets an object that hands work to other threads (pool tasks, continuations of awaited requests)
// end safely: each piece of work holds a pass while it may touch the object; `close` refuses new
// passes and `wait_idle` returns once every pass given out has been released. Passes keep the
// gate itself alive, so releasing one never touches freed memory.
//
//     auto pass = background_work_gate::enter(gate_);
//     if (!pass) return;                 // the owner is ending
//     pool.execute([this, p = std::make_shared<background_work_gate::pass>(std::move(pass))] { ... });
class background_work_gate {
public:
    class pass {
    public:
        pass() = default;
        pass(pass&& other) noexcept : gate_(std::move(other.gate_)) {}
        pass& operator=(pass&& other) noexcept
        {
            release();
            gate_ = std::move(other.gate_);
            return *this;
        }
        pass(const pass&) = delete;
        pass& operator=(const pass&) = delete;
        ~pass() { release(); }

        explicit operator bool() const { return gate_ != nullptr; }

    private:
        friend class background_work_gate;
        explicit pass(std::shared_ptr<background_work_gate> gate) : gate_(std::move(gate)) {}

        void release()
        {
            if (gate_) {
                gate_->leave();
                gate_.reset();
            }
        }

        std::shared_ptr<background_work_gate> gate_;
    };

    // An empty pass once the gate is closed.
    static pass enter(const std::shared_ptr<background_work_gate>& gate)
    {
        const std::lock_guard lock(gate->mutex_);
        if (gate->closed_) {
            return pass();
        }
        ++gate->active_;
        return pass(gate);
    }

    void close()
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }

    // Never call it from work that holds a pass of this gate.
    void wait_idle()
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return active_ == 0; });
    }

private:
    void leave()
    {
        const std::lock_guard lock(mutex_);
        --active_;
        idle_.notify_all();
    }

    std::mutex mutex_;  // guards closed_ and active_
    std::condition_variable idle_;
    bool closed_ = false;
    int active_ = 0;
};

}  // namespace Skorvan
