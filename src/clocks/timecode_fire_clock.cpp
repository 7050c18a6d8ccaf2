/*
 * Polls the registered timecode units on its own thread and turns the best snapshot among them
 * into a fire time. The poller only refreshes the units: starts, losses and reached pause points
 * are noticed in time_get, so the clock changes state there or in start, stop and configure_clock.
 * A standing clock leaves through private_start, which uses up the front pause point and picks a
 * snapshot, or a synthetic one that runs on the monotonic source. The followed snapshot, the pause
 * points and the running flag are shared under mutex_, which the private helpers expect to be held
 * already.
 */
#include "clocks/timecode_fire_clock.h"

#include "clocks/timecode_utils.h"
#include "model/show_time_text.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace Skorvan {

using DataModels::fire_timer_pause_point;
using DataModels::fire_timer_pause_reasons;
using DataModels::fire_timer_state;

namespace {

// Above any quality a unit reports, so a clock that started without timecode stays free-running
// until it is configured again.
constexpr double synthetic_quality = 101.0;
constexpr double synthetic_frame_rate = 1000.0;

// Both loss reasons count, because a start out of either one must not be stopped again by the same
// loss; see private_start.
bool is_loss_reason(fire_timer_pause_reasons reason)
{
    return reason == DataModels::fire_timer_pause_reason_loss_manual_resume ||
           reason == DataModels::fire_timer_pause_reason_loss_auto_resume;
}

// A unit whose timecode has dropped out keeps is_running but loses time_valid, so both are needed.
bool usable(const timecode_snapshot& s) { return s.time_valid && s.is_running; }

}  // namespace

// Neither time source may be null, and both must outlive the clock, as must the variant: only
// references are kept.
timecode_fire_clock::timecode_fire_clock(const timecode_clock_variant& variant, const debug_log& dbg_log,
                                         const timecode_clock_options& options)
    : dbg_log_(dbg_log),
      variant_(variant),
      monotonic_(*options.monotonic),
      wall_(*options.wall),
      poll_period_(options.poll_period)
{
    // Started in the body, when all fields of this class are ready. The derived part does not
    // exist yet, so the loop must not depend on it.
    if (options.start_poller) {
        poller_ = std::jthread([this](std::stop_token stop) { poller_loop(std::move(stop)); });
    }
}

timecode_fire_clock::~timecode_fire_clock() { shutdown(); }

// ---- polling ------------------------------------------------------------------------------

void timecode_fire_clock::poller_loop(std::stop_token stop)
{
    // The waits are scheduling, not show time, so they use the real steady clock; every time
    // computation of the clock uses the injected monotonic source.
    auto next = std::chrono::steady_clock::now();
    // Held for the whole round and released only while waiting, so a reading may have to wait for
    // a slow unit.
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        poll_sources_locked();
        // Counted from the last deadline, not from now, so the length of a round does not add up:
        // at 250 ms, a 40 ms round is followed by a 210 ms wait.
        next += poll_period_;
        if (const auto now = std::chrono::steady_clock::now(); next < now) {
            next = now;  // ran late (a slow source or a suspended process): skip, don't catch up
        }
        // The predicate is always false, so a spurious wakeup goes back to waiting; a stop request
        // ends the wait early.
        poll_wait_.wait_until(lock, stop, next, [] { return false; });
    }
    dbg_log_.log(std::string(variant_.cancelled_log) + "stop requested");
}

void timecode_fire_clock::poll_once()
{
    const std::lock_guard lock(mutex_);
    poll_sources_locked();
}

void timecode_fire_clock::poll_sources_locked()
{
    for (const auto& s : sources_) {
        // Caught per source, so a unit that fails does not keep the ones after it from being
        // updated.
        try {
            s->update();
        } catch (const std::exception& e) {
            dbg_log_.log(std::string(variant_.exception_log) + e.what());
        }
    }
}

// Takes no lock, so it does not wait for a round in progress. Without a started poller it has no
// effect.
void timecode_fire_clock::destroy() { poller_.request_stop(); }

void timecode_fire_clock::shutdown()
{
    // Lets one caller join at a time; a second one then finds the poller no longer joinable.
    // mutex_ must not be held here, since the poller needs it to finish and the join would
    // deadlock.
    const std::lock_guard lock(shutdown_mutex_);
    poller_.request_stop();
    // A thread cannot join itself, so a call from the poller only requests the stop.
    if (poller_.joinable() && poller_.get_id() != std::this_thread::get_id()) {
        poller_.join();
    }
}

// ---- registration and configuration ---------------------------------------------------------

void timecode_fire_clock::add_source(std::unique_ptr<source> added)
{
    const std::lock_guard lock(mutex_);
    sources_.push_back(std::move(added));
    ++clock_changes_;
}

void timecode_fire_clock::remove_source(const void* identity)
{
    const std::lock_guard lock(mutex_);
    const auto found = std::find_if(sources_.begin(), sources_.end(),
                                    [identity](const auto& s) { return s->identity() == identity; });
    if (found == sources_.end()) {
        return;
    }
    // The snapshot is kept, only marked invalid: the next choice can then go to any unit with
    // valid time, and failing that running_time_get sees a loss.
    if (current_snapshot_ && (*found)->serial() == current_snapshot_->tiu_serial) {
        current_snapshot_->time_valid = false;  // the followed unit is gone: its timecode is lost
    }
    sources_.erase(found);
    ++clock_changes_;
}

void timecode_fire_clock::configure_clock(bool auto_stop, bool auto_resume, double align_to, std::uint16_t ff_id)
{
    const std::lock_guard lock(mutex_);
    auto_stop_ = auto_stop;
    auto_resume_ = auto_resume;
    fire_clock_align_to_ = align_to;
    ff_id_ = ff_id;
    // Also drops a synthetic snapshot, which no unit could replace by quality. Until another is
    // followed, the fire time reads 0.
    current_snapshot_.reset();
    clock_loss_overridden_ = false;
    is_running_ = false;
    ++clock_changes_;
    if (variant_.follows_ff_id_only) {
        dbg_log_.log("ff_id set to: " + std::to_string(ff_id));
    }
}

// Unlike configure_clock this leaves a running clock running; the new id takes effect at the next
// choice of a snapshot.
void timecode_fire_clock::replace_ff_id(std::uint16_t ff_id)
{
    const std::lock_guard lock(mutex_);
    ff_id_ = ff_id;
    ++clock_changes_;
}

// ---- choosing the snapshot to follow --------------------------------------------------------

std::unique_ptr<timecode_snapshot> timecode_fire_clock::best_snapshot_locked()
{
    // Valid time beats invalid, then higher quality wins: valid at 40 beats invalid at 90. On a
    // full tie the source registered first stays.
    std::unique_ptr<timecode_snapshot> best;
    for (const auto& s : sources_) {
        std::unique_ptr<timecode_snapshot> candidate = s->snapshot();
        if (!candidate || !candidate->is_running) {
            continue;
        }
        if (variant_.follows_ff_id_only && candidate->ff_id != ff_id_) {
            continue;
        }
        const bool replaces = !best || (candidate->time_valid && !best->time_valid) ||
                              (candidate->time_valid == best->time_valid && candidate->quality > best->quality);
        if (replaces) {
            best = std::move(candidate);
        }
    }
    // With no candidate the clock goes on from what it followed last; the result is null only when
    // it follows nothing.
    if (!best) {
        return current_snapshot_ ? current_snapshot_->copy() : nullptr;
    }
    // The followed unit's newer snapshot is taken even when it is worse, which is how a loss
    // reaches the clock.
    if (!current_snapshot_ || best->tiu_serial == current_snapshot_->tiu_serial) {
        return best;
    }
    // Another unit: the clock stays with its own until the other is strictly better.
    if (best->time_valid != current_snapshot_->time_valid) {
        return best->time_valid ? std::move(best) : current_snapshot_->copy();
    }
    // Equal quality keeps the current unit, so the clock does not flip between two equals: at 80
    // it stays against 80 and leaves for 81.
    return best->quality > current_snapshot_->quality ? std::move(best) : current_snapshot_->copy();
}

std::unique_ptr<timecode_snapshot> timecode_fire_clock::timecode_snapshot_get()
{
    const std::lock_guard lock(mutex_);
    return best_snapshot_locked();
}

// Begins at the alignment point, so the fire time begins at 0: aligned to 3600, it reads 3602 two
// seconds later, which is fire time 2.
std::unique_ptr<timecode_snapshot> timecode_fire_clock::synthetic_snapshot() const
{
    std::unique_ptr<timecode_snapshot> s =
        variant_.measured_from_alignment ? std::make_unique<smpte_timecode_snapshot>() : std::make_unique<timecode_snapshot>();
    s->tiu_serial = timecode_snapshot::synthetic_serial;
    s->local_timebase_ticks = timecode_utils::local_ticks(monotonic_);
    s->rate = 1.0;
    s->frame_rate = synthetic_frame_rate;
    s->time_valid = true;
    s->is_running = true;
    s->carrier_present = true;
    s->time = alignment();
    s->updates_total = 1;
    s->good_total = 1;
    s->ff_id = variant_.follows_ff_id_only ? ff_id_ : 0;
    s->quality = synthetic_quality;
    return s;
}

// ---- readings -------------------------------------------------------------------------------

double timecode_fire_clock::alignment() const { return variant_.measured_from_alignment ? fire_clock_align_to_ : 0.0; }

// Also writes time_interpolated in the snapshot, which get_time_lost and a standing clock read
// later. Timecode 3605.5 aligned to 3600 gives 5.5; a negative result lies before the alignment
// point.
double timecode_fire_clock::carried_fire_time(timecode_snapshot& s) const
{
    return timecode_utils::update_time(s, monotonic_) - alignment();
}

bool timecode_fire_clock::before_alignment(timecode_snapshot& s) const
{
    return variant_.measured_from_alignment && carried_fire_time(s) < 0.0;
}

double timecode_fire_clock::fire_time_get()
{
    if (!current_snapshot_) {
        return 0.0;
    }
    if (is_running_) {
        return carried_fire_time(*current_snapshot_);
    }
    return current_snapshot_->time_interpolated - alignment();  // stands where it stopped
}

void timecode_fire_clock::private_start()
{
    is_running_ = true;
    ++clock_changes_;
    if (!pause_points_.empty()) {
        // The timecode may still be missing, so auto stop is suspended until running_time_get sees
        // a usable snapshot again.
        if (is_loss_reason(pause_points_.front()->reason)) {
            clock_loss_overridden_ = true;
        }
        pause_points_.erase(pause_points_.begin());
    }
    current_snapshot_ = best_snapshot_locked();
    // Timecode at 3590 aligned to 3600 would give -10, so the clock runs free from 0 instead.
    if (!current_snapshot_ || before_alignment(*current_snapshot_)) {
        current_snapshot_ = synthetic_snapshot();
    }
}

bool timecode_fire_clock::auto_start_due(fire_timer_pause_reasons reason)
{
    switch (reason) {
    case DataModels::fire_timer_pause_reason_initial_date_time_start:
        // Depends on the wall clock alone; whether there is timecode to follow is settled in
        // private_start.
        return !pause_points_.empty() && pause_points_.front()->date_time_start <= wall_.now();
    case DataModels::fire_timer_pause_reason_initial_auto_start:
    case DataModels::fire_timer_pause_reason_loss_auto_resume: {
        std::unique_ptr<timecode_snapshot> best = best_snapshot_locked();
        if (!best || !usable(*best)) {
            return false;
        }
        // Keeps waiting until the timecode reaches the alignment point.
        if (before_alignment(*best)) {
            return false;
        }
        // private_start chooses once more, and now weighs the units against this snapshot instead
        // of the lost one.
        current_snapshot_ = std::move(best);
        return true;
    }
    // The remaining reasons wait for a call of start().
    default:
        return false;
    }
}

void timecode_fire_clock::start()
{
    double started_at = 0.0;
    bool started = false;
    {
        const std::lock_guard lock(mutex_);
        // A pending pause point decides, not is_running_: without one there is nothing to start
        // from.
        if (!pause_points_.empty()) {
            private_start();
            started_at = fire_time_get();
            started = true;
        }
    }
    if (started) {
        dbg_log_.log(std::string(variant_.start_log_prefix) + DataModels::show_time_text(started_at));
    } else {
        dbg_log_.log(std::string(variant_.start_log_prefix) + "ignored, no pause point pending");
    }
}

fire_timer_state timecode_fire_clock::time_get()
{
    const std::lock_guard lock(mutex_);
    if (is_running_) {
        return running_time_get();
    }
    // The reading itself performs the automatic start, and only the front pause point is
    // considered.
    if (!pause_points_.empty() && auto_start_due(pause_points_.front()->reason)) {
        private_start();
        const double time = fire_time_get();
        return reading(current_snapshot_->rate, time);
    }
    return reading(0.0, fire_time_get());
}

bool timecode_fire_clock::counts_as_lost(const timecode_snapshot& s) const { return !usable(s); }

fire_timer_state timecode_fire_clock::running_time_get()
{
    std::unique_ptr<timecode_snapshot> s = best_snapshot_locked();
    if (!s) {
        return reading(0.0, fire_time_get());
    }
    // Carried forward for both variants: a loss below is read against the snapshot's present.
    const double from_alignment = carried_fire_time(*s);
    // Such a snapshot is not adopted, so the fire time keeps coming from the last one followed and
    // does not turn negative.
    const bool is_before_alignment = variant_.measured_from_alignment && from_alignment < 0.0;
    if (!is_before_alignment) {
        current_snapshot_ = s->copy();
    }
    double time = fire_time_get();
    stop_cause cause = stop_cause::none;
    if (auto_stop_ && !clock_loss_overridden_) {
        if (counts_as_lost(*s)) {
            // Relies on carried_fire_time above having set time_interpolated, the upper limit of
            // the result. At rate 1, time 3620 with a carrier change 400 ms before the update and
            // alignment 3600 gives 19.6.
            time = timecode_utils::get_time_lost(*s) - alignment();  // fire time at the carrier change
            cause = stop_cause::loss;
        } else if (is_before_alignment) {
            cause = stop_cause::loss;  // timecode went back before the alignment point
        }
    }
    // Usable timecode ends the override, so the next loss stops the clock again.
    if (clock_loss_overridden_ && usable(*s)) {
        clock_loss_overridden_ = false;
    }
    // A late reading is pulled back to the point: 30.18 against a point at 30 reports 30. The
    // point stays pending until private_start removes it.
    if (!pause_points_.empty() && time >= pause_points_.front()->pause_time) {
        cause = stop_cause::pause_point;  // wins over a loss seen in the same poll
        time = pause_points_.front()->pause_time;
    }
    if (cause == stop_cause::none) {
        return reading(current_snapshot_ ? current_snapshot_->rate : 0.0, time);
    }
    is_running_ = false;
    ++clock_changes_;
    if (cause == stop_cause::loss) {
        // The reason decides how the clock leaves this point: by itself once timecode is usable,
        // or through start().
        const auto reason = auto_resume_ ? DataModels::fire_timer_pause_reason_loss_auto_resume
                                         : DataModels::fire_timer_pause_reason_loss_manual_resume;
        insert_pause_point_locked(std::make_shared<const fire_timer_pause_point>(variant_.loss_hint, time, reason));
    }
    // A standing clock reads time_interpolated less the alignment, so this makes later readings
    // repeat the same time.
    if (current_snapshot_) {
        current_snapshot_->time_interpolated = time + alignment();
    }
    return reading(0.0, time);
}

void timecode_fire_clock::stop()
{
    const std::lock_guard lock(mutex_);
    // Must come before is_running_ is cleared: only a running clock is carried forward to now, and
    // that value is what stays standing.
    double time = fire_time_get();
    is_running_ = false;
    // The new point never lies after the one already in front: a stop at 42.3 with a point at 40
    // is placed at 40.
    if (!pause_points_.empty() && time > pause_points_.front()->pause_time) {
        time = pause_points_.front()->pause_time;
    }
    insert_pause_point_locked(std::make_shared<const fire_timer_pause_point>(
        "Manually stopped", time, DataModels::fire_timer_pause_reason_stopped_manual_resume));
    ++clock_changes_;
    // The followed snapshot is left as it is: the standing reading is the moment of the stop,
    // even when the point went to an earlier pause point's time.
    dbg_log_.log(std::string(variant_.stop_log_prefix) + DataModels::show_time_text(fire_time_get()));
}

}  // namespace Skorvan
