// The script clock: the show clock chosen when script firing is set up, its pause points, the
// show audio that follows it, and the timecode boxes.

#include "firing/firing_page.h"
#include "firing/firing_page_brushes.h"
#include "firing/firing_page_format.h"
#include "firing/firing_unit_schedule.h"
#include "clocks/fsk_timecode_mux.h"
#include "clocks/smpte_timecode_mux.h"
#include "clocks/timecode_snapshot.h"
#include "clocks/timecode_utils.h"

#include <ctime>
#include <limits>

namespace Skorvan {
namespace {

using DataModels::fire_timer_pause_point;

// Runs the script clock from the setup dialog to disarming. Arming picks one of three clocks,
// gives it a start point and the show's pause points, works out the first and final lift times and
// ties the audio to the clock. The page keeps a plain pointer to the chosen clock, which is used
// here only with script_state_lock_ held; view updates and arm commands come after the lock is
// released, working from values read under it. Disarming stops the clock and audio and blanks the
// boxes. The timecode boxes are drawn from snapshots, whether or not a script is armed.
std::string local_date_time_text(std::chrono::system_clock::time_point at)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
    return text;
}

// A quality above 100 outranks everything else and gives blue. Otherwise a running timecode is
// black when its time is valid and orange when not, and one that is not running keeps the colour
// the box already has.
void colour_timecode_box(firing_page_view_interface& view, std::string_view box, const timecode_snapshot& snapshot)
{
    if (snapshot.quality > 100.0) {
        view.set_foreground(box, firing_page_brushes::blue);
    } else if (snapshot.is_running) {
        view.set_foreground(box, snapshot.time_valid ? firing_page_brushes::black : firing_page_brushes::orange);
    }
}

}  // namespace

completion<void> FiringPage::on_script_arm_disarm_button_pressed()
{
    // One button serves both ways: disarming acts at once, while arming first waits for the setup
    // dialog.
    if (script_armed_) {
        script_disarm();
        co_return;
    }
    if (!services_.script_setup) {
        co_return;
    }
    const liveness page_alive = alive();
    const auto setup = co_await services_.script_setup().resume_on(ui_);
    // The liveness flag is read before any member, because the page may have gone while the dialog
    // was open. An empty setup arms nothing.
    if (*page_alive && setup) {
        script_arm(*setup);
    }
}

void FiringPage::on_script_arm_disarm_button_enable_toggled()
{
    bool running = false;
    {
        const std::lock_guard lock(script_state_lock_);
        running = script_firing_clock_ && script_firing_clock_->time_get().rate > 0.0;
    }
    ui_controls_state_set(running);
}

void FiringPage::script_arm(const script_arm_setup& setup)
{
    // Checked again after the dialog: the system may have been disarmed while it was open.
    if (!system_armed_ || !firing_file_ || script_armed_) {
        return;
    }
    // Filled under the lock and written to the view after it, so that no view call is made with
    // the lock held.
    std::string starts_at_clock;
    std::string starts_at;
    DataModels::fire_timer_state reading;
    {
        const std::lock_guard lock(script_state_lock_);
        script_firing_clock_changes_last_ = 0;
        DataModels::fire_timer_pause_point_ptr first;
        switch (setup.clock_type) {
        case SCRIPT_ARM_CLOCK_TYPE_FSK:
            // The muxes outlive a single arming and could still carry an earlier script's pause
            // points. The computer clock is created new each time and needs no clearing.
            fsk_mux.clear_pause_points();
            fsk_mux.configure(setup.fsk_pause_on_timecode_loss, setup.fsk_resume_on_timecode_presence, firing_file_->ff_id);
            script_firing_clock_ = &fsk_mux;
            // Each clock gets its start as a first pause point. Here it lies at 0.0, and its
            // reason tells whether timecode or the operator ends the wait.
            first = setup.fsk_start_on_timecode
                        ? std::make_shared<const fire_timer_pause_point>("FSK auto start on timecode", 0.0,
                                                                         DataModels::fire_timer_pause_reason_initial_auto_start)
                        : std::make_shared<const fire_timer_pause_point>(
                              "FSK manual start needed", 0.0, DataModels::fire_timer_pause_reason_initial_manual_start);
            starts_at_clock = "----.---";
            starts_at = "##/##/#### ##:##:##:##";
            break;
        case SCRIPT_ARM_CLOCK_TYPE_SMPTE: {
            smpte_mux.clear_pause_points();
            smpte_mux.configure(setup.smpte_pause_on_timecode_loss, setup.smpte_resume_on_timecode_presence,
                                setup.smpte_fire_clock_align_to);
            script_firing_clock_ = &smpte_mux;
            const auto align = timecode_utils::seconds_to_hhmmssnnn(setup.smpte_fire_clock_align_to, false);
            first = setup.smpte_start_on_timecode
                        ? std::make_shared<const fire_timer_pause_point>(
                              "SMPTE auto start @ " + align, 0.0, DataModels::fire_timer_pause_reason_initial_auto_start)
                        : std::make_shared<const fire_timer_pause_point>(
                              "SMPTE manual start needed", 0.0, DataModels::fire_timer_pause_reason_initial_manual_start);
            starts_at_clock = "0000.000";
            starts_at = align;
            break;
        }
        case SCRIPT_ARM_CLOCK_TYPE_COMPUTER:
        default:
            // The page owns this clock, while the two muxes exist apart from it;
            // script_firing_clock_ merely points at whichever is in use.
            script_computer_clock_ = std::make_unique<computer_fire_timer>(dbg_log, services_.monotonic, services_.wall);
            script_firing_clock_ = script_computer_clock_.get();
            // This start point carries both a script time and a wall clock time, so a show can
            // begin part of the way in. A start at 12.5 s appears as "0012.500" in the box.
            first = std::make_shared<const fire_timer_pause_point>("Auto starting at " + local_date_time_text(setup.start_at),
                                                                   setup.script_clock_start_at, setup.start_at);
            starts_at_clock = firing_clock_text(setup.script_clock_start_at);
            starts_at = local_date_time_text(setup.start_at);
            break;
        }
        script_firing_clock_->add_pause_point(first);
        if (firing_file_->pause_points) {
            for (const auto& point : *firing_file_->pause_points) {
                // Pause points before the starting time are left out, and one exactly at it is
                // kept: starting at 30 s drops a pause at 10 and keeps those at 30 and 45.
                if (point.pause_point >= setup.script_clock_start_at) {
                    script_firing_clock_->add_pause_point(std::make_shared<const fire_timer_pause_point>(
                        point.hint.value_or(""), point.pause_point,
                        DataModels::fire_timer_pause_reason_script_manual_resume));
                }
            }
        }
        // The extremes are crossed on purpose, so the first cue counted replaces both. Fire times
        // of 4.0, 2.5 and 9.0 s leave 2.5 and 9.0. The lower extreme is the negated maximum
        // because min() of a double is a tiny positive number.
        script_first_lift_time_ = std::numeric_limits<double>::max();
        script_final_lift_time_ = -std::numeric_limits<double>::max();
        if (firing_file_->cues()) {
            for (const auto& cue : *firing_file_->cues()) {
                // Empty slots, cues without changes and material switches do not lift anything, so
                // they must not stretch the first and final times.
                if (!cue || !cue->changes() || cue->changes()->material_is_switch) {
                    continue;
                }
                const double at = cue_fire_time(*cue->changes(), firing_file_->firing_pulse);
                script_first_lift_time_ = std::min(script_first_lift_time_, at);
                script_final_lift_time_ = std::max(script_final_lift_time_, at);
            }
        }
        if (script_first_lift_time_ > script_final_lift_time_) {
            // Nothing lifts: the boxes count down from nothing rather than from the largest double.
            script_first_lift_time_ = 0.0;
            script_final_lift_time_ = 0.0;
        }
        // Set only after the clock and lift times are in place, under the same lock, so code that
        // takes the lock does not see an armed script without its clock.
        script_armed_ = true;
        reading = script_firing_clock_->time_get();
        if (services_.audio) {
            std::vector<audio_sample_array> waveforms;
            if (firing_file_->audio_waveforms) {
                for (const auto& channel : *firing_file_->audio_waveforms) {
                    // Each channel is copied into an array of its own, so the player's samples do
                    // not depend on the show staying loaded.
                    waveforms.push_back(std::make_shared<const std::vector<std::int16_t>>(channel));
                }
            }
            audio_playback_ = std::make_unique<audio_player>(dbg_log, *script_firing_clock_, firing_file_->audio_cue_in,
                                                             firing_file_->audio_frames_per_second,
                                                             firing_file_->audio_duration, std::move(waveforms),
                                                             *services_.audio);
        }
    }
    if (view_) {
        view_->set_text("script_clock_starts_at_textbox", starts_at_clock);
        view_->set_text("starts_at_text_box", starts_at);
    }
    // All three sends carry the same reading, taken under the lock above, and not a fresh one each
    // time.
    for (int i = 0; i < 3; ++i) {
        send_arm_command(reading);
    }
    bool runs = false;
    {
        // The clock is asked again because the earlier reading dates from before the sends; the
        // pointer is tested again too, as the lock was released in between.
        const std::lock_guard lock(script_state_lock_);
        runs = script_firing_clock_ && script_firing_clock_->time_get().rate > 0.0;
    }
    ui_controls_state_set(runs);
}

void FiringPage::script_disarm()
{
    // Declared outside the locked block, so the player's destructor runs at the end of the method,
    // after the lock has been released.
    std::unique_ptr<audio_player> audio;
    {
        const std::lock_guard lock(script_state_lock_);
        script_armed_ = false;
        // There may be no clock, as nothing here requires an armed script. A mux is stopped
        // explicitly because it lives on after the script lets go of it.
        if (script_firing_clock_) {
            script_firing_clock_->stop();
        }
        script_firing_clock_ = nullptr;
        script_computer_clock_.reset();
        audio = std::move(audio_playback_);
        if (audio) {
            audio->destroy();
        }
    }
    script_pause_points_set({});
    for (int i = 0; i < 3; ++i) {
        send_arm_command({});
    }
    if (view_) {
        view_->set_text("starts_at_text_box", "##/##/#### ##:##:##:##");
        view_->set_text("starts_in_text_box", "##:##:##:##");
        view_->set_text("script_clock_starts_at_textbox", "0000.000");
        timecode_display_update();
        for (const auto* box : {"script_clock_textbox", "first_lift_in_textbox", "final_lift_in_textbox"}) {
            view_->set_text(box, "0000.000");
        }
    }
    ui_controls_state_set(false);
}

void FiringPage::script_pause_resume_button_pressed()
{
    DataModels::fire_timer_state after;
    {
        const std::lock_guard lock(script_state_lock_);
        if (!script_firing_clock_) {
            return;
        }
        // A rate above zero counts as running, so the same press stops a running clock and starts
        // a halted one.
        if (script_firing_clock_->time_get().rate > 0.0) {
            script_firing_clock_->stop();
        } else {
            script_firing_clock_->start();
        }
        // Read back under the same lock: the controls follow the rate the clock reports after the
        // press, not the one that was asked for.
        after = script_firing_clock_->time_get();
    }
    for (int i = 0; i < 3; ++i) {
        send_arm_command({});
    }
    ui_controls_state_set(after.rate > 0.0);
}

void FiringPage::timecode_display_update()
{
    if (!view_ || !firing_file_) {
        return;
    }
    const auto show = [this](std::string_view box, const std::unique_ptr<timecode_snapshot>& snapshot,
                             const char* none) {
        if (!snapshot) {
            // Black is set here explicitly because the box may still have the colour of an earlier
            // timecode.
            view_->set_foreground(box, firing_page_brushes::black);
            view_->set_text(box, none);
            return;
        }
        // The time is brought up to date on a copy, leaving the snapshot that was handed in
        // unchanged.
        const auto now = snapshot->copy();
        timecode_utils::update_time(*now, services_.monotonic);
        colour_timecode_box(*view_, box, *now);
        view_->set_text(box, now->to_string());
    };
    // Each box has its own placeholder, shaped like the timecode it otherwise shows.
    show("fsk_timecode_clock_textbox", fsk_mux.timecode_snapshot_get(), "----.---");
    show("smpte_timecode_clock_textbox", smpte_mux.timecode_snapshot_get(), "--:--:--.----");
}

}  // namespace Skorvan
