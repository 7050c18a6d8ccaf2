// The 100 ms transmit tick and the broadcasts it and the page send: ARM every second while armed,
// DISARM every second while not, three ARM at every show-clock change, the master overrides
// every five seconds.

#include "firing/comms_arm_payload.h"
#include "firing/comms_master_overrides_payload.h"
#include "firing/firing_page.h"
#include "firing/firing_page_brushes.h"
#include "firing/firing_page_format.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace Skorvan {
namespace {

using DataModels::fire_timer_state;

// Both periods are counted in ticks, so they stretch or shrink with the timer: at 100 ms, 10 ticks
// are one second and 50 are five.
constexpr std::int32_t ticks_per_arm_or_disarm = 10;
constexpr std::int32_t ticks_per_overrides = 50;

std::tm local_time(std::int64_t wall_ms)
{
    const std::time_t seconds = static_cast<std::time_t>(wall_ms / 1000);
    std::tm local{};
    // localtime_r fills the caller's struct, where localtime would share one static buffer between
    // threads.
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace

void FiringPage::tx_timer_handler()
{
    tx_timer_sync_tick_->count_tick();
    // The lambda holds its own copy of the tick pointer and does not touch the page.
    post(ui_dispatcher::priority::normal, [tick = tx_timer_sync_tick_] { tick->announce_ticks(); });
    bool armed = false;
    bool script_set_up = false;
    bool clock_changed = false;
    fire_timer_state start_reading;
    fire_timer_state reading;
    {
        // One lock covers the armed flag and both clock readings, so the rest of the tick works
        // from a state that disarming cannot change halfway. It is released before any send,
        // because send_arm_command takes it itself.
        const std::lock_guard lock(script_state_lock_);
        armed = system_armed_;
        start_reading = manual_firing_start_clock_.time_get();
        script_set_up = script_armed_ && script_firing_clock_ != nullptr;
        if (script_set_up) {
            reading = script_firing_clock_->time_get();
            clock_changed = reading.clock_changes != script_firing_clock_changes_last_;
            script_firing_clock_changes_last_ = reading.clock_changes;
        }
    }
    // Runs with the lock released, between the snapshot and its use, so a test can change the
    // armed state at the point where the snapshot goes stale.
    if (tick_after_snapshot_for_test) {
        tick_after_snapshot_for_test();
    }
    if (clock_changed) {
        post(ui_dispatcher::priority::normal, [this, reading] { clock_change_display(reading); });
        // The empty state makes arm_tx_handler read the clock afresh for each packet, so the three
        // ARMs carry their own transmit-time readings and not this tick's.
        for (int i = 0; i < 3; ++i) {
            send_arm_command({});
        }
    }
    // ARM and DISARM share one counter, so arming does not restart the rhythm: one of them falls
    // due on ticks 10, 20, 30 and so on. A stale armed snapshot needs no second check here, since
    // send_arm_command tests the flags under the lock.
    if (++arm_disarm_command_rate_limit_ % ticks_per_arm_or_disarm == 0) {
        if (armed) {
            send_arm_command({});
        } else {
            // Checked again under the lock: a DISARM from a snapshot taken before arming completed
            // must not follow the completion's ARM.
            const std::lock_guard lock(script_state_lock_);
            if (!system_armed_) {
                send_disarm_command();
            }
        }
    }
    if (++overrides_rate_limit_ % ticks_per_overrides == 0) {
        broadcast_overrides();
    }
    // Read once and handed to both displays, so the time of day and the countdown come from the
    // same instant.
    const auto wall_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(services_.wall.now().time_since_epoch()).count();
    post(ui_dispatcher::priority::low, [this, wall_ms, start_reading] { low_priority_display(wall_ms, start_reading); });
    post(ui_dispatcher::priority::high,
         [this, wall_ms, script_set_up, reading] { high_priority_display(wall_ms, script_set_up, reading); });
}

void FiringPage::clock_change_display(DataModels::fire_timer_state reading)
{
    // A rate above zero counts as running; a paused clock therefore sets the controls as stopped.
    ui_controls_state_set(reading.rate > 0.0);
    script_pause_points_set(reading.pause_points);
}

void FiringPage::script_pause_points_set(DataModels::fire_timer_pause_point_list points)
{
    // The new list is stored before the view is told, because the view shows the points afresh on
    // that call.
    script_pause_points_ = std::move(points);
    if (view_) {
        view_->pause_points_changed();
    }
}

void FiringPage::low_priority_display(std::int64_t wall_ms, DataModels::fire_timer_state start_reading)
{
    if (!view_) {
        return;
    }
    const auto local = local_time(wall_ms);
    char now[16];
    std::snprintf(now, sizeof now, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    view_->set_text("time_now_textbox", now);
    // A start clock at rate zero shows both fields as zero. Otherwise the second field is the time
    // since manual_firing_last_clock_: a start clock at 95.0 with a last value of 80.0 shows 15.0.
    if (start_reading.rate == 0.0) {
        view_->set_text("manual_firing_start_clock_textbox", four_digit_seconds(0.0));
        view_->set_text("manual_firing_last_clock_textbox", four_digit_seconds(0.0));
    } else {
        view_->set_text("manual_firing_start_clock_textbox", four_digit_seconds(start_reading.time));
        view_->set_text("manual_firing_last_clock_textbox",
                        four_digit_seconds(start_reading.time - manual_firing_last_clock_));
    }
}

void FiringPage::high_priority_display(std::int64_t wall_ms, bool script_set_up, DataModels::fire_timer_state reading)
{
    // Comes before the early return, so the timecode is updated even with no view or no script set
    // up.
    timecode_display_update();
    if (!view_ || !script_set_up) {
        return;
    }
    view_->set_text("script_clock_textbox", firing_clock_text(reading.time));
    if (reading.rate > 0.0) {
        view_->set_text("starts_in_text_box", "00:00:00:00");
        timer_update_active_firing_list(reading.time);
        // Held at zero once the lift has passed: a first lift at 10.0 and a reading of 12.5 give
        // 0.0, not -2.5.
        view_->set_text("first_lift_in_textbox", firing_clock_text(std::max(0.0, script_first_lift_time_ - reading.time)));
        view_->set_text("final_lift_in_textbox", firing_clock_text(std::max(0.0, script_final_lift_time_ - reading.time)));
        return;
    }
    // Only the pause point at the front decides. If the clock is stopped for another reason, the
    // start texts keep what they last showed.
    if (reading.pause_points.empty() ||
        reading.pause_points.front()->reason != DataModels::fire_timer_pause_reason_initial_date_time_start) {
        return;
    }
    const auto& start = *reading.pause_points.front();
    view_->set_text("script_clock_starts_at_textbox", start.pause_time_str);
    const auto start_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(start.date_time_start.time_since_epoch()).count();
    const std::int64_t now_s = wall_ms / 1000;  // the fraction of a second is dropped
    // The test is in milliseconds but the span is in whole seconds, so the countdown can show zero
    // just before the start: 100500 against 100200 gives 100 - 100. The text is days, hours,
    // minutes and seconds, so a span of 90061 reads 01:01:01:01.
    if (start_ms > wall_ms) {
        const std::int64_t span = start_ms / 1000 - now_s;
        char text[48];
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", static_cast<long long>(span / 86400),
                      static_cast<long long>(span / 3600 % 24), static_cast<long long>(span / 60 % 60),
                      static_cast<long long>(span % 60));
        view_->set_text("starts_in_text_box", text);
    }
}

void FiringPage::send_arm_command(std::any state)
{
    // Queued under the lock that disarming holds while it clears the flags, so an ARM is either
    // ahead of the DISARMs in the urgent queue (and withdrawn at transmit time) or never queued.
    const std::lock_guard lock(script_state_lock_);
    if (!system_armed_ || !system_armed_arm_packets_allowed_) {
        return;
    }
    dbg_log.log("send_arm_command()");
    // No payload is built here; the callback fills it when the packet comes up for transmission.
    // It captures the gate and not the page, because the packet can outlive the page.
    firing_units_mux.txAsync(comms_constants::COMMS_ADDRESS_BROADCAST, COMMS_PACKET_TYPE_ARM, false, 0, 1,
                             [gate = tx_gate_](unit_protocol_mux&, tx_state& ts) {
                                 // The page may be gone when an ARM it queued comes up.
                                 const std::lock_guard gate_lock(gate->mutex);
                                 // The gate's mutex stays held while arm_tx_handler takes
                                 // script_state_lock_. Code that already holds script_state_lock_
                                 // must therefore not take the gate's mutex, or the two could
                                 // deadlock.
                                 if (gate->page) {
                                     gate->page->arm_tx_handler(ts);
                                 } else {
                                     ts.withdrawn = true;
                                 }
                             },
                             std::move(state), true);
}

void FiringPage::arm_tx_handler(tx_state& ts)
{
    const std::lock_guard lock(script_state_lock_);
    if (!system_armed_ || !system_armed_arm_packets_allowed_) {
        ts.withdrawn = true;  // disarmed while it waited: it must not follow the DISARMs
        return;
    }
    const double manual = manual_firing_clock_.time_get().time;
    std::optional<fire_timer_state> reading;
    if (script_armed_ && script_firing_clock_) {
        // The pointer form of any_cast gives null for an empty or differently typed state, which
        // leads to a live reading. With no script armed, reading stays empty and build gets a null
        // pointer.
        if (const auto* given = std::any_cast<fire_timer_state>(&ts.tx_handler_data_context)) {
            reading = *given;
        } else {
            reading = script_firing_clock_->time_get();
        }
    }
    const auto payload = comms_arm_payload::build(manual, material_flags_.load(), position_flags_.load(),
                                                  reading ? &*reading : nullptr)
                             .encode();
    ts.payload.assign(payload.begin(), payload.end());
}

// Neither takes the lock nor checks the flags, so the tick can call it while holding
// script_state_lock_.
void FiringPage::send_disarm_command()
{
    firing_units_mux.txAsync(comms_constants::COMMS_ADDRESS_BROADCAST, COMMS_PACKET_TYPE_DISARM, {}, false, 0, 1, true);
}

void FiringPage::broadcast_overrides()
{
    // One local copy feeds both the log line and the payload, so the log shows what was sent even
    // if a mode changes meanwhile.
    const comms_master_overrides_payload modes{master_logging_mode_.load(), master_discreet_mode_.load(),
                                               master_adaptive_mode_.load()};
    dbg_log.log("Broadcasting overrides, master_logging_mode: " + std::to_string(modes.master_logging_mode) +
                ", master_discreet_mode: " + std::to_string(modes.master_discreet_mode) +
                ", master_adaptive_mode: " + std::to_string(modes.master_adaptive_mode));
    const auto payload = modes.encode();
    firing_units_mux.txAsync(comms_constants::COMMS_ADDRESS_BROADCAST, COMMS_PACKET_TYPE_MASTER_OVERRIDES,
                             std::vector<std::uint8_t>(payload.begin(), payload.end()), false, 0, 1, false);
}

void FiringPage::send_override_press(std::atomic<std::uint8_t>& mode, std::string_view text,
                                     const std::array<std::uint32_t, 3>& colours)
{
    const auto next = comms_master_overrides_payload::next_mode(mode.load());
    // Stored before the broadcast, which reads the modes back from the members. The mode also
    // indexes the three colours, so it must stay within 0 to 2.
    mode = next;
    if (view_) {
        view_->set_foreground(text, colours[next]);
    }
    broadcast_overrides();
}

void FiringPage::on_logging_override_button_pressed()
{
    namespace b = firing_page_brushes;
    // The colours are in mode order: 0 is black, 1 gray, 2 orange.
    send_override_press(master_logging_mode_, "logging_override_textblock", {b::black, b::gray, b::orange});
}

void FiringPage::on_adaptive_override_button_pressed()
{
    namespace b = firing_page_brushes;
    send_override_press(master_adaptive_mode_, "adaptive_override_textblock", {b::black, b::gray, b::orange});
}

void FiringPage::on_discreet_override_button_pressed()
{
    namespace b = firing_page_brushes;
    // The order is reversed for this button: mode 0 is orange and mode 2 black.
    send_override_press(master_discreet_mode_, "discreet_override_textblock", {b::orange, b::gray, b::black});
}

}  // namespace Skorvan
