// The script clock on the firing page.

#include "support/firing_page_bench.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::firing_page_bench;

std::shared_ptr<DataModels::fire_file> show_with_pause_points(std::vector<double> pause_points)
{
    auto file = std::make_shared<DataModels::fire_file>();
    file->firing_pulse = 0.05;
    file->ff_id = 77;
    file->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    auto content = std::make_shared<DataModels::fire_file_cue_content>();
    content->cue_time = 40.0;
    content->material_lift_time = 2.0;
    file->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    std::vector<DataModels::fire_file_pause_point> points;
    for (const double at : pause_points) {
        DataModels::fire_file_pause_point point;
        point.hint = "hold";
        point.pause_point = at;
        points.push_back(point);
    }
    file->pause_points = points;
    return file;
}

struct script_clock : ::testing::Test {
    script_clock()
    {
        bench.add_control_unit();
        bench.add_unit(0, 0);
        EXPECT_TRUE(bench.page->firing_file_install(show_with_pause_points({5.0, 30.0})));
        bench.dialogs.script(content_dialog_result::none);  // its untested cue: "Ignore"
        bench.arm();
        bench.frames();
    }

    std::size_t arms() { return bench.count(COMMS_PACKET_TYPE_ARM); }

    firing_page_bench bench;
};

TEST_F(script_clock, a_computer_clock_gets_its_dated_start_and_the_later_pause_points_only)
{
    script_arm_setup setup;
    setup.script_clock_start_at = 10.0;
    setup.start_at = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 60));
    bench.script_setup = setup;
    const auto before = arms();
    bench.page->on_script_arm_disarm_button_pressed();
    bench.ui.run_until_idle();
    ASSERT_TRUE(bench.page->script_armed());
    EXPECT_EQ(arms(), before + 3);
    const auto arm = bench.frames().back();
    EXPECT_EQ(arm.payload[12], 3);  // clock and a pending pause point
    EXPECT_EQ(comms_constants::comms_data_read_u32be(arm.payload, 17), 10000U);
    EXPECT_EQ(bench.view.texts["script_clock_starts_at_textbox"], "0010.000");
    // A tick sees the clock's changes once: three ARM, then only the periodic one.
    bench.tick();
    EXPECT_EQ(arms(), before + 6);
    bench.tick(9);
    EXPECT_EQ(arms(), before + 7);
}

TEST_F(script_clock, pause_and_resume_send_three_arm_at_once_and_three_at_the_next_tick)
{
    script_arm_setup setup;
    setup.clock_type = SCRIPT_ARM_CLOCK_TYPE_COMPUTER;
    setup.start_at = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 60));  // not yet
    bench.page->script_arm(setup);
    bench.tick();
    const auto before = arms();
    bench.page->script_pause_resume_button_pressed();  // starts it from its first pause point
    EXPECT_EQ(arms(), before + 3);
    bench.tick();
    EXPECT_EQ(arms(), before + 6);
    bench.monotonic.advance(1s);
    bench.tick();
    EXPECT_EQ(bench.view.texts["script_clock_textbox"], "0001.000");
    EXPECT_EQ(bench.view.texts["first_lift_in_textbox"], "0036.950");
    bench.page->script_pause_resume_button_pressed();
    EXPECT_EQ(bench.view.tooltips["script_pause_resume_button"], "Resume script firing");
}

TEST_F(script_clock, an_fsk_clock_is_configured_with_the_show_id)
{
    script_arm_setup setup;
    setup.clock_type = SCRIPT_ARM_CLOCK_TYPE_FSK;
    setup.fsk_start_on_timecode = true;
    bench.page->script_arm(setup);
    EXPECT_TRUE(bench.page->script_armed());
    EXPECT_EQ(bench.view.texts["script_clock_starts_at_textbox"], "----.---");
    const auto reading = bench.fsk.time_get();
    ASSERT_FALSE(reading.pause_points.empty());
    EXPECT_EQ(reading.pause_points.front()->hint, "FSK auto start on timecode");
}

TEST_F(script_clock, cancelling_the_dialog_sets_nothing_up_and_the_button_disarms_a_set_up_script)
{
    bench.script_setup.reset();
    bench.page->on_script_arm_disarm_button_pressed();
    bench.ui.run_until_idle();
    EXPECT_FALSE(bench.page->script_armed());

    bench.page->script_arm({});
    ASSERT_TRUE(bench.page->script_armed());
    const auto before = arms();
    bench.page->on_script_arm_disarm_button_pressed();
    bench.ui.run_until_idle();
    EXPECT_FALSE(bench.page->script_armed());
    const auto frames = bench.frames();
    EXPECT_EQ(arms(), before + 3);
    EXPECT_EQ(frames.back().payload[12], 0);  // script flags cleared
    EXPECT_EQ(bench.view.texts["script_clock_textbox"], "0000.000");
}

TEST_F(script_clock, disarming_ends_script_firing_without_its_arm)
{
    bench.page->script_arm({});
    ASSERT_TRUE(bench.page->script_armed());
    const auto before = bench.frames().size();
    bench.page->system_disarm();
    EXPECT_FALSE(bench.page->script_armed());
    bench.tick(20);
    const auto types = bench.types();
    EXPECT_EQ(std::count(types.begin() + static_cast<std::ptrdiff_t>(before), types.end(), COMMS_PACKET_TYPE_ARM), 0);
    EXPECT_EQ(std::count(types.begin() + static_cast<std::ptrdiff_t>(before), types.end(), COMMS_PACKET_TYPE_DISARM), 5);
}

}  // namespace
}  // namespace Skorvan
