#pragma once

// Device pages on simulated units: each rig makes the unit model on the unit simulator, a
// recording view, scripted dialogs and pickers and a manual UI thread, and builds the page.
//
//     brannock_page_rig r;
//     r.poll();                                   // one 500 ms tick, answered and shown
//     EXPECT_EQ(r.view.lamp(), "Assets/green_200_200.png");

#include "devices/quellix.h"
#include "devices/vantor.h"
#include "model/debug_log.h"
#include "platform/random_source.h"
#include "unit_pages/calibration_activation.h"
#include "support/brannock_rig.h"
#include "support/manual_wait_clock.h"
#include "support/pumped_ui_dispatcher.h"
#include "support/scripted_content_dialog_service.h"
#include "support/scripted_file_picker_service.h"
#include "support/scripted_logic_dialog_service.h"
#include "support/temporary_folder.h"
#include "support/terrowin_rig.h"
#include "support/unit_simulator/simulated_firing_unit_model.h"
#include "unit_pages/brannock_page.h"
#include "unit_pages/firing_unit_page.h"
#include "unit_pages/recording_unit_page_view.h"
#include "unit_pages/terrowin_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace Skorvan::testing {

using namespace std::chrono_literals;

// Gives the bytes it was told to, or fails.
class fixed_random_source final : public random_source {
public:
    bool fill(std::span<std::uint8_t> bytes) override
    {
        ++draws;
        if (fails) {
            return false;
        }
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = next[i % next.size()];
        }
        return true;
    }

    std::vector<std::uint8_t> next{0x5A, 0x01, 0xC3, 0x7E, 0x10, 0x99, 0x42, 0xE8, 0x03, 0xB6, 0x2D, 0x71, 0xF0, 0x0C, 0x88, 0x64};
    bool fails = false;
    int draws = 0;
};

// Requests of one packet type among the frames a simulator received on `mask`.
inline std::size_t count_requests(const std::vector<sim_received_frame>& frames, std::uint16_t mask, std::uint8_t packet_type)
{
    std::size_t n = 0;
    for (const auto& frame : frames) {
        for (const auto& u : frame.units) {
            n += frame.mask == mask && !u.reply && u.packet_type == packet_type ? 1 : 0;
        }
    }
    return n;
}

// What every page rig shares: the user's side and the page's services.
struct page_test_bench {
    explicit page_test_bench(ui_dispatcher& ui) : services{ui, dialogs, pickers, logic_dialogs} {}

    unit_page_context context(const debug_log& log) { return {log, calib_activation, services, view}; }

    // The dialogs shown so far, as "title / text".
    std::vector<std::string> dialog_lines() const
    {
        std::vector<std::string> lines;
        for (const auto& d : dialogs.shown()) {
            lines.push_back(d.title + " / " + d.content);
        }
        return lines;
    }
    std::string last_dialog() const { return dialogs.shown().empty() ? std::string() : dialog_lines().back(); }

    temporary_folder folder;
    recording_unit_page_view view;
    scripted_content_dialog_service dialogs;
    scripted_file_picker_service pickers;
    scripted_logic_dialog_service logic_dialogs;
    DataModels::calibration_activation calib_activation;
    page_services services;
};

// Non-owning: the rigs own their units and outlive their pages.
template <class Model>
std::shared_ptr<Model> borrowed(Model& unit)
{
    return std::shared_ptr<Model>(&unit, [](Model*) {});
}

// A control interface unit page. The unit's requests time out on `link_clock`.
struct brannock_page_rig {
    brannock_page_rig()
    {
        rig.link_up();
        page = std::make_unique<brannock_page>(bench.context(log), borrowed(*rig.unit), random);
    }
    ~brannock_page_rig()
    {
        if (page) {
            page->destroy();
        }
        page.reset();
        rig.ui.run_until_idle();
    }

    simulated_brannock& sim_unit() { return rig.sim_unit(); }
    void set_sim_status(const std::function<void(sim_brannock_status&)>& change)
    {
        auto status = sim_unit().status();
        change(status);
        sim_unit().set_status(status);
    }

    std::size_t status_requests() const { return rig.sim.unit_frames(sim_interface::unit_comms, sim_packet::status_get).size(); }
    // Real time, bounded: until the simulator has received `count` requests of the type in all.
    bool wait_for_requests(std::uint8_t packet_type, std::size_t count)
    {
        return rig.sim.wait_until(
            [&](const auto& frames) { return count_requests(frames, sim_interface::unit_comms, packet_type) >= count; });
    }

    // Shows the page and lets one poll tick come and its answer be shown.
    void poll()
    {
        if (!shown) {
            page->becomes_active();
            shown = true;
        }
        const auto before = view.texts_of(unit_page_controls::serial_number_text_block).size();
        rig.ui.advance(unit_page::status_poll_interval);
        EXPECT_TRUE(rig.ui.run_until([&] { return view.texts_of(unit_page_controls::serial_number_text_block).size() > before; }))
            << "the poll was not answered";
    }

    // One poll tick that the silent unit never answers: its request times out on the link clock.
    void poll_unanswered()
    {
        if (!shown) {
            page->becomes_active();
            shown = true;
        }
        const auto before = view.lamps.size();
        rig.ui.advance(unit_page::status_poll_interval);
        time_out_until([&] { return view.lamps.size() > before + 1; });
    }

    // Moves the link clock on, one reply time-out at a time, until `done` holds on the UI thread.
    void time_out_until(const std::function<bool()>& done)
    {
        for (int step = 0; step < 50; ++step) {
            if (rig.ui.run_until(done, 20ms)) {
                return;
            }
            link_clock.advance(500ms);
        }
        ADD_FAILURE() << "never timed out";
    }

    void run_until(const std::function<bool()>& done) { EXPECT_TRUE(rig.ui.run_until(done)); }

    void silence()
    {
        auto faults = rig.sim.faults();
        faults.hold_replies = true;
        rig.sim.set_faults(faults);
    }
    void answer_again()
    {
        auto faults = rig.sim.faults();
        faults.hold_replies = false;
        rig.sim.set_faults(faults);
    }
    // Answers again and sends the `count` replies held meanwhile.
    void release(std::size_t count = 1)
    {
        EXPECT_TRUE(rig.sim.wait_for_held_replies(count));
        answer_again();
        rig.sim.release_held_replies();
    }

    debug_log log;
    manual_wait_clock link_clock;
    unit_protocol_mux firing_mux{log};
    brannock_rig rig{firing_mux, brannock_rig::unit_waits_on{link_clock}};
    page_test_bench bench{rig.ui};
    recording_unit_page_view& view = bench.view;
    fixed_random_source random;
    std::unique_ptr<brannock_page> page;
    bool shown = false;
};

// A firing-unit page: the unit sits behind the simulated control unit's radio.
template <class Page, class Model>
struct firing_unit_page_rig {
    explicit firing_unit_page_rig(std::uint16_t address = 4, const sim_firing_unit_kind& kind = std::is_same_v<Model, DataModels::quellix> ? sim_quellix : sim_vantor)
    {
        rig.link_up();
        sim = &dynamic_cast<simulated_firing_unit_model&>(
            rig.sim.add_firing_unit(std::make_unique<simulated_firing_unit_model>(address, kind, 0x00A1B2C3, 7)));
        unit = std::make_unique<Model>(log, address, firing_mux, rig.ui, rig.ui_clock);
        // The address scan passes the unit's first status before the page is made.
        EXPECT_TRUE(rig.run(unit->status_update()));
        page = std::make_unique<Page>(bench.context(log), borrowed(*unit));
    }
    ~firing_unit_page_rig()
    {
        if (page) {
            page->destroy();
        }
        page.reset();
        unit->destroy();
        rig.ui.run_until_idle();
    }

    void poll()
    {
        if (!shown) {
            page->becomes_active();
            shown = true;
        }
        const auto before = view.texts_of(unit_page_controls::serial_number_text_block).size();
        rig.ui.advance(unit_page::status_poll_interval);
        EXPECT_TRUE(rig.ui.run_until([&] { return view.texts_of(unit_page_controls::serial_number_text_block).size() > before; }))
            << "the poll was not answered";
    }

    void run_until(const std::function<bool()>& done) { EXPECT_TRUE(rig.ui.run_until(done)); }

    debug_log log;
    manual_wait_clock mux_clock;
    unit_protocol_mux firing_mux{log, mux_clock};
    brannock_rig rig{firing_mux};
    page_test_bench bench{rig.ui};
    recording_unit_page_view& view = bench.view;
    simulated_firing_unit_model* sim = nullptr;
    std::unique_ptr<Model> unit;
    std::unique_ptr<Page> page;
    bool shown = false;
};

using vantor_page_rig = firing_unit_page_rig<vantor_page, DataModels::vantor>;
using quellix_page_rig = firing_unit_page_rig<quellix_page, DataModels::quellix>;

// A timecode interface unit page. The unit continues on the thread pool; the page's UI thread is
// `ui`, on a clock of its own.
struct terrowin_page_rig {
    terrowin_page_rig()
    {
        rig.link_up();
        page = std::make_unique<terrowin_page>(bench.context(rig.log), borrowed(*rig.unit));
    }
    ~terrowin_page_rig()
    {
        if (page) {
            page->destroy();
        }
        page.reset();
        rig.unit->destroy();  // no report of its work may reach `ui` once it is gone
        ui.run_until_idle();
    }

    void set_sim_status(const std::function<void(sim_terrowin_status&)>& change)
    {
        auto status = rig.sim_unit().status();
        change(status);
        rig.sim_unit().set_status(status);
    }

    void poll()
    {
        if (!shown) {
            page->becomes_active();
            shown = true;
        }
        const auto before = view.texts_of(unit_page_controls::serial_number_text_block).size();
        ui.advance(unit_page::status_poll_interval);
        EXPECT_TRUE(ui.run_until([&] { return view.texts_of(unit_page_controls::serial_number_text_block).size() > before; }))
            << "the poll was not answered";
    }

    void run_until(const std::function<bool()>& done) { EXPECT_TRUE(ui.run_until(done)); }

    terrowin_rig rig;
    manual_wait_clock ui_clock;
    pumped_ui_dispatcher ui{ui_clock};
    page_test_bench bench{ui};
    recording_unit_page_view& view = bench.view;
    std::unique_ptr<terrowin_page> page;
    bool shown = false;
};

}  // namespace Skorvan::testing
