#pragma once

#include "clocks/fsk_timecode_interface.h"
#include "clocks/smpte_timecode_interface.h"
#include "clocks/timecode_snapshot.h"
#include "clocks/timecode_utils.h"
#include "model/time_source.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Skorvan::testing {

// A timecode interface unit as the timecode clocks see it: both source contracts over snapshots
// that the test sets. Like the unit model, it stamps a stored snapshot with the local time and
// hands out copies carried forward to now. Safe to drive from the test while a poller runs.
class fake_timecode_source final : public fsk_timecode_interface, public smpte_timecode_interface {
public:
    struct report {
        double time = 0.0;
        double quality = 100.0;
        bool time_valid = true;
        std::uint16_t ff_id = 0;
        double rate = 1.0;
        std::uint32_t time_update_ms = 0;
        std::uint32_t last_carrier_change_ms = 0;
    };

    fake_timecode_source(std::uint32_t serial, const monotonic_time_source& clock) : serial_(serial), clock_(clock)
    {
        stamp(fsk_);
        stamp(smpte_);
    }

    // Stores a new report on both inputs, its time current now. is_running turns on with the
    // first valid report and stays on, as the unit model keeps it.
    void set(const report& r)
    {
        const std::lock_guard lock(mutex_);
        apply(fsk_, r);
        apply(smpte_, r);
    }

    // The next update calls throw, to show that a failing source does not stop the polling.
    void fail_updates(bool fail)
    {
        const std::lock_guard lock(mutex_);
        fail_updates_ = fail;
    }

    int updates() const
    {
        const std::lock_guard lock(mutex_);
        return updates_;
    }

    // Waits (bounded) until the source was asked for a status at least `count` times in all.
    bool wait_for_updates(int count, std::chrono::seconds limit = std::chrono::seconds(10)) const
    {
        std::unique_lock lock(mutex_);
        return updated_.wait_for(lock, limit, [&] { return updates_ >= count; });
    }

    std::uint32_t get_tiu_serial() const override { return serial_; }
    void fsk_update() override { count_update(); }
    void smpte_update() override { count_update(); }
    std::unique_ptr<timecode_snapshot> fsk_snapshot_get() override { return carried_copy(fsk_); }
    std::unique_ptr<timecode_snapshot> smpte_snapshot_get() override { return carried_copy(smpte_); }

private:
    void stamp(timecode_snapshot& s) const
    {
        s.tiu_serial = serial_;
        s.local_timebase_ticks = timecode_utils::local_ticks(clock_);
    }

    void apply(timecode_snapshot& s, const report& r) const
    {
        stamp(s);
        s.time = r.time;
        s.time_interpolated = r.time;
        s.rate = r.rate;
        s.frame_rate = 25.0;
        s.time_valid = r.time_valid;
        s.is_running = s.is_running || r.time_valid;
        s.carrier_present = r.time_valid;
        s.quality = r.quality;
        s.ff_id = r.ff_id;
        s.time_update_ms = r.time_update_ms;
        s.last_carrier_change_ms = r.last_carrier_change_ms;
    }

    std::unique_ptr<timecode_snapshot> carried_copy(const timecode_snapshot& stored) const
    {
        std::unique_ptr<timecode_snapshot> copy;
        {
            const std::lock_guard lock(mutex_);
            copy = stored.copy();
        }
        timecode_utils::update_time(*copy, clock_);
        return copy;
    }

    void count_update()
    {
        {
            const std::lock_guard lock(mutex_);
            ++updates_;
            if (fail_updates_) {
                updated_.notify_all();
                throw std::runtime_error("status request could not be queued");
            }
        }
        updated_.notify_all();
    }

    const std::uint32_t serial_;
    const monotonic_time_source& clock_;
    mutable std::mutex mutex_;  // guards the two snapshots and the update count
    mutable std::condition_variable updated_;
    timecode_snapshot fsk_;
    smpte_timecode_snapshot smpte_;
    int updates_ = 0;
    bool fail_updates_ = false;
};

}  // namespace Skorvan::testing
