#pragma once

// A transmit path of a multiplexer that records every transmission on the worker thread itself,
// stamped with a test clock, and can hold the worker inside `tx` so a test can arrange races
// (the world changes while a transmission is on its way).
//
//     recorded_tx_log sent(clock);
//     recording_tx_path path(sent);
//     mux.add_tx_interface(path);          // before another path: a held frame reaches none
//     path.hold();
//     mux.txAsync(...);                    // the worker records it, then waits inside tx
//     ASSERT_TRUE(path.wait_until_held());
//     ...                                  // change what the next frames will carry
//     path.release();                      // the held transmission goes on, the rest follow
//
// `respond` may answer on the spot, as an interface unit's reader thread would, and `fail` may
// throw as a broken port does; set both only while no transmission runs. Several paths may share
// one log, so their order of transmission shows. Real-time limits only bound a broken test.

#include "devices/unit_protocol_mux.h"
#include "model/time_source.h"
#include "support/unit_simulator/sim_frames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Skorvan::testing {

struct recorded_tx {
    int path = 0;
    monotonic_time_source::time_point at;
    std::uint16_t address = 0;
    comms_packet_types packet_type = COMMS_PACKET_TYPE_STATUS_GET;
    std::uint8_t id = 0;
    byte_vector payload;
    bool urgent = false;  // the transaction overtook ordinary ones in the queue
};

class recorded_tx_log {
public:
    explicit recorded_tx_log(const monotonic_time_source& clock) : clock_(clock) {}

    void record(recorded_tx tx)
    {
        {
            const std::lock_guard lock(mutex_);
            tx.at = clock_.now();
            sent_.push_back(std::move(tx));
        }
        changed_.notify_all();
    }

    // Every transmission so far, once at least `count` were made.
    std::vector<recorded_tx> wait_for(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock lock(mutex_);
        EXPECT_TRUE(changed_.wait_for(lock, limit, [&] { return sent_.size() >= count; }))
            << "only " << sent_.size() << " of " << count << " transmissions";
        return sent_;
    }

    std::vector<recorded_tx> frames() const
    {
        const std::lock_guard lock(mutex_);
        return sent_;
    }

private:
    const monotonic_time_source& clock_;
    mutable std::mutex mutex_;  // guards sent_
    std::condition_variable changed_;
    std::vector<recorded_tx> sent_;
};

class recording_tx_path final : public unit_protocol_mux_tx_interface {
public:
    explicit recording_tx_path(recorded_tx_log& log, int number = 1) : log_(log), number_(number) {}

    ~recording_tx_path() override { release(); }

    std::function<void(unit_protocol_mux&, const recorded_tx&)> respond;
    std::function<void()> fail;

    // The next transmission, once recorded, waits inside tx until release().
    void hold()
    {
        const std::lock_guard lock(hold_mutex_);
        hold_next_ = true;
    }

    // True once the worker waits inside tx.
    bool wait_until_held(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock lock(hold_mutex_);
        return hold_changed_.wait_for(lock, limit, [this] { return holding_; });
    }

    // Lets a held transmission go on, or cancels a hold not yet reached.
    void release()
    {
        {
            const std::lock_guard lock(hold_mutex_);
            hold_next_ = false;
            holding_ = false;
        }
        hold_changed_.notify_all();
    }

    void tx(unit_protocol_mux& mux, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload, bool urgent) override
    {
        EXPECT_FALSE(reply);
        if (fail) {
            fail();
        }
        const recorded_tx sent{number_, {}, address, packet_type, id, byte_vector(payload.begin(), payload.end()), urgent};
        log_.record(sent);
        wait_while_held();
        if (respond) {
            respond(mux, sent);
        }
    }

private:
    void wait_while_held()
    {
        std::unique_lock lock(hold_mutex_);
        if (!hold_next_) {
            return;
        }
        holding_ = true;
        hold_changed_.notify_all();
        hold_changed_.wait(lock, [this] { return !holding_; });
    }

    recorded_tx_log& log_;
    const int number_;
    std::mutex hold_mutex_;  // guards hold_next_ and holding_
    std::condition_variable hold_changed_;
    bool hold_next_ = false;
    bool holding_ = false;
};

}  // namespace Skorvan::testing
