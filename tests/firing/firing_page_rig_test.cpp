// The firing page arming real unit models over the firing bench: a control interface unit on a
// pseudo-terminal relaying to simulated firing units.

#include "firing/firing_page.h"
#include "clocks/fsk_timecode_mux.h"
#include "clocks/smpte_timecode_mux.h"
#include "support/firing_rig.h"
#include "support/recording_firing_page_view.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace Skorvan {
namespace {

using testing::firing_frame;
using testing::firing_rig;
namespace sim_fu_packet = testing::sim_fu_packet;
namespace sim_fu_state = testing::sim_fu_state;

std::shared_ptr<DataModels::fire_file> show_on(std::initializer_list<std::pair<std::uint16_t, std::int32_t>> cues)
{
    auto file = std::make_shared<DataModels::fire_file>();
    file->firing_pulse = 0.05;
    file->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    for (const auto& [address, cue] : cues) {
        auto content = std::make_shared<DataModels::fire_file_cue_content>();
        content->set_firing_address(address);
        content->set_cue(cue);
        content->cue_time = 20.0;
        file->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    }
    return file;
}

// A page on the rig whose control interface unit allows arming; the tests add the firing units.
struct page_on_rig {
    page_on_rig()
    {
        // The rig owns its control interface unit; the list only points at it.
        interface_units.add(
            std::shared_ptr<DataModels::interface_unit>(rig.ciu.unit.get(), [](DataModels::interface_unit*) {}));
        auto ciu_status = rig.ciu.sim_unit().status();
        ciu_status.arm_lock = 1;  // the control unit's key is turned
        rig.ciu.sim_unit().set_status(ciu_status);
    }

    firing_rig rig;
    testing::manual_wait_clock tick_clock;
    observable_collection<DataModels::interface_unit> interface_units;
    fsk_timecode_mux fsk{rig.log};
    smpte_timecode_mux smpte{rig.log};
    FiringPage page{{rig.log, rig.mux, rig.firing_units, interface_units, fsk, smpte, rig.ui(), rig.dialogs,
                     tick_clock, rig.monotonic, rig.wall, &rig.audio, nullptr, {}}};
};

TEST(firing_page_on_rig, until_completion_units_get_only_setup_traffic_then_three_arm_and_one_a_second)
{
    firing_rig rig;
    testing::manual_wait_clock tick_clock;
    observable_collection<DataModels::interface_unit> interface_units;
    // The rig owns its control interface unit; the list only points at it.
    interface_units.add(std::shared_ptr<DataModels::interface_unit>(rig.ciu.unit.get(), [](DataModels::interface_unit*) {}));
    fsk_timecode_mux fsk{rig.log};
    smpte_timecode_mux smpte{rig.log};
    testing::recording_firing_page_view view;
    FiringPage page({rig.log, rig.mux, rig.firing_units, interface_units, fsk, smpte, rig.ui(), rig.dialogs,
                     tick_clock, rig.monotonic, rig.wall, &rig.audio, nullptr, {}});
    page.attach_view(&view);
    rig.add_vantor(0, 0);
    rig.add_quellix(1, 1);
    auto ciu_status = rig.ciu.sim_unit().status();
    ciu_status.arm_lock = 1;  // the control unit's key is turned
    rig.ciu.sim_unit().set_status(ciu_status);
    ASSERT_TRUE(page.firing_file_install(show_on({{0, 0}, {1, 2}})));
    for (int i = 0; i < 10; ++i) {
        page.tx_timer_handler();  // a periodic DISARM while disarmed
    }
    rig.dialogs.script(content_dialog_result::none);  // untested cues count as failed: "Ignore"
    page.on_arm_disarm_button_pressed();
    ASSERT_TRUE(rig.ui().run_until([&] { return page.system_armed() || rig.dialogs.open_count() > 0; }));
    ASSERT_TRUE(page.system_armed()) << "a dialog is open: " << rig.dialogs.shown().back().title;
    for (int i = 0; i < 10; ++i) {
        page.tx_timer_handler();
    }
    ASSERT_TRUE(rig.barrier());
    rig.ui().run_until_idle();

    const auto frames = rig.frames();
    const std::set<std::uint8_t> setup{static_cast<std::uint8_t>(COMMS_PACKET_TYPE_STATUS_GET),
                                       sim_fu_packet::schedules_clear_all, sim_fu_packet::schedule_add,
                                       sim_fu_packet::groups, sim_fu_packet::disarm, sim_fu_packet::master_overrides};
    std::size_t first_arm = frames.frames().size();
    for (std::size_t i = 0; i < frames.frames().size(); ++i) {
        const auto& f = frames.frames()[i];
        if (f.packet_type == sim_fu_packet::arm) {
            first_arm = i;
            break;
        }
        EXPECT_TRUE(setup.contains(f.packet_type)) << "packet " << int(f.packet_type) << " before the first ARM";
    }
    ASSERT_LT(first_arm + 2, frames.frames().size());
    EXPECT_EQ(frames.frames()[first_arm + 1].packet_type, sim_fu_packet::arm);
    EXPECT_EQ(frames.frames()[first_arm + 2].packet_type, sim_fu_packet::arm);
    EXPECT_EQ(frames.count(sim_fu_packet::arm), 4U);
    EXPECT_EQ(frames.count(sim_fu_packet::schedule_add), 2U);
    EXPECT_EQ(frames.count(sim_fu_packet::disarm), 1U);
    EXPECT_EQ(rig.sim_unit(0).status().app_state, sim_fu_state::armed);
    EXPECT_EQ(rig.sim_unit(1).status().app_state, sim_fu_state::armed);

    page.system_disarm();
    ASSERT_TRUE(rig.barrier());
    EXPECT_EQ(rig.sim_unit(0).status().app_state, sim_fu_state::disarmed);
    EXPECT_TRUE(rig.frames().after_first(sim_fu_packet::disarm, sim_fu_packet::arm).size() >= 3U);
    // ARM and DISARM overtake ordinary traffic; the setup requests wait their turn.
    const auto after_disarm = rig.frames();
    for (const auto& f : after_disarm.frames()) {
        const bool arm_or_disarm = f.packet_type == sim_fu_packet::arm || f.packet_type == sim_fu_packet::disarm;
        EXPECT_EQ(f.urgent, arm_or_disarm) << "packet " << int(f.packet_type) << " to " << f.address;
    }
    rig.ui().run_until_idle();
}

TEST(firing_page_on_rig, a_silent_unit_asks_the_operator_and_the_disarm_queued_behind_its_poll_still_goes_out)
{
    using namespace std::chrono_literals;
    page_on_rig on;
    auto& rig = on.rig;
    auto& page = on.page;
    rig.add_vantor(4, 4);
    rig.sim_unit(4).set_faults(testing::sim_unit_faults::deaf());

    page.on_arm_disarm_button_pressed();
    const auto is_poll_of_unit = [](const firing_frame& f) {
        return f.packet_type == static_cast<std::uint8_t>(COMMS_PACKET_TYPE_STATUS_GET) && f.address == 4;
    };
    ASSERT_TRUE(rig.ui().run_until([&] { return rig.frames().count(is_poll_of_unit) >= 1; }));
    for (int i = 0; i < 10; ++i) {
        page.tx_timer_handler();  // its DISARM waits behind the poll's first reply wait
    }
    for (int step = 0; step < 200 && rig.dialogs.open_count() == 0; ++step) {
        rig.clock.advance(100ms);
        rig.ui().run_until([&] { return rig.dialogs.open_count() > 0; }, 20ms);
    }
    ASSERT_EQ(rig.dialogs.open_count(), 1U);
    EXPECT_EQ(rig.dialogs.shown().back().title, "Communication error.");
    EXPECT_EQ(rig.dialogs.shown().back().content, "Unit address (UA): 5 is not responding.");
    ASSERT_TRUE(rig.barrier());
    std::vector<std::uint8_t> order;
    const auto log = rig.frames();
    for (const auto& f : log.frames()) {
        if (is_poll_of_unit(f) || f.packet_type == sim_fu_packet::disarm) {
            order.push_back(f.packet_type);
        }
    }
    const auto poll = static_cast<std::uint8_t>(COMMS_PACKET_TYPE_STATUS_GET);
    EXPECT_EQ(order, (std::vector<std::uint8_t>{poll, sim_fu_packet::disarm, poll, poll}));
    rig.dialogs.answer_open(content_dialog_result::secondary);  // "Abort"
    rig.ui().run_until_idle();
    EXPECT_FALSE(page.system_armed());
    EXPECT_FALSE(page.arming());
}

// A disarm while a unit's schedule goes up: the DISARMs overtake, the units end disarmed, and
// after the first DISARM no unit gets an ARM or any setup beyond the transaction in flight.
TEST(firing_page_on_rig, a_disarm_during_the_upload_stops_arming_and_the_units_end_disarmed)
{
    page_on_rig on;
    auto& rig = on.rig;
    auto& page = on.page;
    rig.add_vantor(0, 0);
    rig.add_quellix(1, 1);
    ASSERT_TRUE(page.firing_file_install(show_on({{0, 0}, {1, 2}})));
    rig.dialogs.script(content_dialog_result::none);  // "Failed Cues": "Ignore"

    page.on_arm_disarm_button_pressed();
    const auto is_upload = [](const firing_frame& f) { return f.packet_type == sim_fu_packet::schedule_add; };
    // The unit records a request before it replies, so the upload's next step is still queued.
    ASSERT_TRUE(rig.ui().step_until([&] { return rig.frames().count(is_upload) >= 1; }));
    page.on_arm_disarm_button_pressed();  // while arming: disarms
    for (int i = 0; i < 20; ++i) {
        page.tx_timer_handler();
    }
    ASSERT_TRUE(rig.barrier());
    rig.ui().run_until_idle();
    ASSERT_TRUE(rig.barrier());

    EXPECT_FALSE(page.arming());
    EXPECT_FALSE(page.system_armed());
    const auto log = rig.frames();
    const auto& frames = log.frames();
    std::size_t first_disarm = frames.size();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].packet_type == sim_fu_packet::disarm) {
            first_disarm = i;
            break;
        }
    }
    ASSERT_LT(first_disarm + 2, frames.size());
    EXPECT_EQ(frames[first_disarm + 1].packet_type, sim_fu_packet::disarm);
    EXPECT_EQ(frames[first_disarm + 2].packet_type, sim_fu_packet::disarm);
    const std::set<std::uint8_t> setup{sim_fu_packet::schedules_clear_all, sim_fu_packet::schedule_add,
                                       sim_fu_packet::groups};
    // Only the request the upload had handed over when the disarm came may still go out (its
    // attempts overtaken by the DISARMs): at most one, and to the unit being set up.
    std::set<std::pair<std::uint8_t, std::uint16_t>> late;
    for (std::size_t i = first_disarm; i < frames.size(); ++i) {
        if (setup.contains(frames[i].packet_type)) {
            late.emplace(frames[i].packet_type, frames[i].address);
        }
    }
    EXPECT_LE(late.size(), 1U);
    for (const auto& [type, address] : late) {
        EXPECT_EQ(address, 0U) << "packet " << int(type);
    }
    EXPECT_EQ(log.count(sim_fu_packet::arm), 0U);
    // The second unit's turn never came.
    EXPECT_EQ(log.count([&](const firing_frame& f) { return f.address == 1 && setup.contains(f.packet_type); }), 0U);
    EXPECT_EQ(rig.sim_unit(0).status().app_state, sim_fu_state::disarmed);
    EXPECT_EQ(rig.sim_unit(1).status().app_state, sim_fu_state::disarmed);
}

}  // namespace
}  // namespace Skorvan
