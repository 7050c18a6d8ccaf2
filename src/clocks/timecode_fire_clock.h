#pragma once

#include "clocks/pause_point_clock.h"
#include "clocks/timecode_snapshot.h"
#include "model/debug_log.h"
#include "model/time_source.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace Skorvan {

// What tells the SMPTE clock from the FSK clock; each keeps one constexpr instance.
struct timecode_clock_variant {
    const char* stop_log_prefix;     // "... fire_timer: STOP called at: "
    const char* start_log_prefix;    // "... fire_timer: start at: "
    const char* loss_hint;           // hint of the pause point placed at a loss of timecode
    const char* cancelled_log;       // the poller's last line
    const char* exception_log;       // prefix of a failed poll's line
    bool measured_from_alignment;    // fire time = timecode - align point; earlier counts as a loss
    bool follows_ff_id_only;         // only snapshots carrying the clock's fire-file id count
};

// Where a timecode clock reads time and how it polls. The defaults are the application's; tests
// pass manual time sources and start_poller = false to drive the clock through poll_once.
struct timecode_clock_options {
    const monotonic_time_source* monotonic = &monotonic_time_source::system();
    const wall_time_source* wall = &wall_time_source::system();
    std::chrono::milliseconds poll_period{250};
    bool start_poller = true;
};

// The fire clock that follows timecode from registered timecode interface units: it polls them,
// follows the best snapshot and derives the fire time from it, stopping at pause points and,
// when asked to, at a loss of timecode. smpte_timecode_mux and fsk_timecode_mux are its two
// variants; they add only their source contract and configuration.
class timecode_fire_clock : public pause_point_clock {
public:
    ~timecode_fire_clock() override;

    void start() override;
    void stop() override;
    DataModels::fire_timer_state time_get() override;

    // A copy of the snapshot the clock would follow now, or null; for the timecode display.
    std::unique_ptr<timecode_snapshot> timecode_snapshot_get();

    // One round of the poller: asks every registered source for a fresh status.
    void poll_once();

    // Asks the poller to end at its next wait and returns at once.
    void destroy();

    // Ends the poller and waits for it, so no thread of the clock is left running. The clock
    // keeps working as a clock; only the polling has stopped.
    void shutdown();

    // A registered source seen through the clock's own calls; each variant wraps its contract.
    class source {
    public:
        virtual ~source() = default;
        virtual const void* identity() const = 0;
        virtual std::uint32_t serial() const = 0;
        virtual void update() = 0;
        virtual std::unique_ptr<timecode_snapshot> snapshot() = 0;
    };

protected:
    timecode_fire_clock(const timecode_clock_variant& variant, const debug_log& dbg_log, const timecode_clock_options& options);

    void add_source(std::unique_ptr<source> added);
    void remove_source(const void* identity);
    // Stores the configuration and forgets the followed snapshot; the clock stands afterwards.
    void configure_clock(bool auto_stop, bool auto_resume, double align_to, std::uint16_t ff_id);
    void replace_ff_id(std::uint16_t ff_id);

    const debug_log& dbg_log_;

private:
    enum class stop_cause { none, pause_point, loss };

    void poller_loop(std::stop_token stop);
    void poll_sources_locked();
    std::unique_ptr<timecode_snapshot> best_snapshot_locked();
    std::unique_ptr<timecode_snapshot> synthetic_snapshot() const;
    double alignment() const;
    double fire_time_get();
    double carried_fire_time(timecode_snapshot& s) const;
    // Carries the snapshot forward; true when its fire time is still before the alignment point.
    bool before_alignment(timecode_snapshot& s) const;
    bool counts_as_lost(const timecode_snapshot& s) const;
    void private_start();
    bool auto_start_due(DataModels::fire_timer_pause_reasons reason);
    DataModels::fire_timer_state running_time_get();

    const timecode_clock_variant& variant_;
    const monotonic_time_source& monotonic_;
    const wall_time_source& wall_;
    const std::chrono::milliseconds poll_period_;

    // Guarded by mutex_, which is taken before a source's own lock and before the debug log's lock.
    std::condition_variable_any poll_wait_;  // never notified: each wait runs to its deadline or a stop
    std::vector<std::unique_ptr<source>> sources_;
    bool auto_stop_ = false;
    bool auto_resume_ = false;
    double fire_clock_align_to_ = 0.0;
    std::uint16_t ff_id_ = 0;
    std::unique_ptr<timecode_snapshot> current_snapshot_;
    bool is_running_ = false;
    bool clock_loss_overridden_ = false;

    std::mutex shutdown_mutex_;  // guards joining the poller
    std::jthread poller_;        // last: it stops and joins before the fields above go
};

}  // namespace Skorvan
