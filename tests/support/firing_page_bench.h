#pragma once

// A firing page on fakes: scripted firing and interface units, a manual UI thread, scripted
// dialogs, manual clocks, and a real firing-unit multiplexer whose only transmit path records
// every broadcast (and can hold the worker). The tick's timer runs on a clock that never moves:
// tests call `page.tx_timer_handler()` themselves, one tick at a time. The timecode clocks run on
// the manual clocks and poll their sources only when a test calls `poll_once`.
//
//     firing_page_bench bench;
//     auto unit = bench.add_unit(0, 0);
//     bench.add_control_unit();
//     bench.arm();                                   // every step answers, no dialog
//     bench.tick(10);
//     EXPECT_EQ(bench.count(COMMS_PACKET_TYPE_ARM), 4U);   // three at completion, one periodic

#include "devices/comms_constants.h"
#include "firing/firing_page.h"
#include "clocks/fsk_timecode_mux.h"
#include "clocks/smpte_timecode_mux.h"
#include "model/debug_log.h"
#include "support/fake_audio_graph.h"
#include "support/manual_time_source.h"
#include "support/manual_executor.h"
#include "support/manual_ui_dispatcher.h"
#include "support/manual_wait_clock.h"
#include "support/recording_firing_page_view.h"
#include "support/recording_tx_path.h"
#include "support/scripted_content_dialog_service.h"
#include "support/scripted_file_picker_service.h"
#include "support/scripted_logic_dialog_service.h"
#include "support/scripted_firing_unit.h"
#include "support/scripted_interface_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <memory>
#include <optional>
#include <vector>

namespace Skorvan::testing {

// The address of the marker that tells the worker has sent everything queued before it.
inline constexpr std::uint16_t firing_page_bench_marker_address = 0x3FE;

// Every frame `mux` has sent through the path recording into `sent`, once everything queued before
// this call has gone: a marker is queued behind it and waited for. `markers` counts the markers
// sent so far, which are left out.
inline std::vector<recorded_tx> frames_sent_through(unit_protocol_mux& mux, const recorded_tx_log& sent,
                                                    std::size_t& markers)
{
    mux.txAsync(firing_page_bench_marker_address, COMMS_PACKET_TYPE_STATUS_GET, {}, false, 0, 1, false);
    ++markers;
    const auto is_marker = [](const recorded_tx& f) { return f.address == firing_page_bench_marker_address; };
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto all = sent.frames();
    while (static_cast<std::size_t>(std::count_if(all.begin(), all.end(), is_marker)) < markers) {
        if (std::chrono::steady_clock::now() > limit) {
            ADD_FAILURE() << "the multiplexer never sent its marker";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        all = sent.frames();
    }
    std::erase_if(all, is_marker);
    return all;
}

// What a firing page runs on in tests, whoever makes the page: the units, the manual UI thread
// and clocks, the multiplexer with its recording path, and the scripted pickers and dialogs.
// The one who makes the page destroys it, then calls `stop`, before these go.
struct firing_page_fakes {
    firing_page_fakes() { mux.add_tx_interface(path); }

    ~firing_page_fakes() { stop(); }

    // The multiplexer's worker ends and what it failed is reported on the UI thread.
    void stop()
    {
        mux.stop();
        ui.run_until_idle();
    }

    firing_page_fakes(const firing_page_fakes&) = delete;
    firing_page_fakes& operator=(const firing_page_fakes&) = delete;

    std::shared_ptr<scripted_firing_unit> add_unit(std::uint16_t unit_address, std::uint16_t firing_address,
                                                   bool supports_switch = false)
    {
        auto unit = std::make_shared<scripted_firing_unit>(unit_address, firing_address, supports_switch);
        unit->set_arm_lock_state(true);
        unit->set_app_state(static_cast<std::int32_t>(comms_vantor_app_states::APP_STATE_DISARMED));
        firing_units.add(unit);
        ui.run_until_idle();
        return unit;
    }

    std::shared_ptr<scripted_interface_unit> add_control_unit()
    {
        auto unit = std::make_shared<scripted_interface_unit>("BRANNOCK", true);
        interface_units.add(unit);
        return unit;
    }

    // Everything queued so far has gone out (or been withdrawn); the markers are left out.
    std::vector<recorded_tx> frames() { return frames_sent_through(mux, sent, markers_); }

    std::size_t count(comms_packet_types type)
    {
        const auto all = frames();
        return static_cast<std::size_t>(
            std::count_if(all.begin(), all.end(), [type](const auto& f) { return f.packet_type == type; }));
    }

    std::vector<comms_packet_types> types()
    {
        std::vector<comms_packet_types> result;
        for (const auto& f : frames()) {
            result.push_back(f.packet_type);
        }
        return result;
    }

    debug_log log;
    manual_wait_clock clock;       // the multiplexer's reply waits
    manual_wait_clock tick_clock;  // never moves
    manual_monotonic_time_source monotonic;
    manual_wall_time_source wall;
    recorded_tx_log sent{clock};
    recording_tx_path path{sent};
    unit_protocol_mux mux{log, clock};
    manual_ui_dispatcher ui{clock};
    scripted_file_picker_service pickers;
    scripted_logic_dialog_service logic_dialogs;
    manual_executor background;  // file reads and imports wait until the test runs them
    fake_audio_device audio;
    observable_collection<DataModels::firing_unit> firing_units;
    observable_collection<DataModels::interface_unit> interface_units;
    // The timecode clocks read the manual clocks and poll only when a test calls poll_once.
    fsk_timecode_mux fsk{log, manual_timecode_options()};
    smpte_timecode_mux smpte{log, manual_timecode_options()};
    std::optional<script_arm_setup> script_setup;  // what the setup dialog answers at once

private:
    timecode_clock_options manual_timecode_options() const
    {
        timecode_clock_options options;
        options.monotonic = &monotonic;
        options.wall = &wall;
        options.start_poller = false;
        return options;
    }

    std::size_t markers_ = 0;
};

struct firing_page_bench : firing_page_fakes {
    // `display` keeps the screen on while the page is shown; none by default.
    explicit firing_page_bench(display_request_factory* display = nullptr)
    {
        page = std::make_unique<FiringPage>(firing_page_services{
            log, mux, firing_units, interface_units, fsk, smpte, ui, dialogs, tick_clock, monotonic, wall, &audio,
            display,
            [this]() {
                return script_prompt ? script_prompt()
                                     : completion<std::optional<script_arm_setup>>::from_value(script_setup);
            },
            &pickers, &background, &logic_dialogs});
        page->attach_view(&view);
        // Units are followed from the page's construction on: the first addition makes entries.
    }

    ~firing_page_bench()
    {
        background.run_all();
        path.release();
        ui.run_until_idle();
        page.reset();
        stop();
    }

    // Presses the arm button and lets arming run as far as it can without an unanswered dialog.
    void press_arm()
    {
        page->on_arm_disarm_button_pressed();
        ui.run_until_idle();
    }

    void arm()
    {
        press_arm();
        ASSERT_TRUE(page->system_armed()) << "arming did not complete";
    }

    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            page->tx_timer_handler();
        }
        ui.run_until_idle();
    }

    scripted_content_dialog_service dialogs;
    script_arm_setup_prompt script_prompt;  // when set, the setup dialog instead
    recording_firing_page_view view;
    std::unique_ptr<FiringPage> page;
};

}  // namespace Skorvan::testing
