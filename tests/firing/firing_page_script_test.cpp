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

namespace Skorvan {
namespace {

std::shared_ptr<DataModels::fire_file> show_of(std::vector<std::tuple<double, double, std::uint32_t>> cues)
{
    auto file = std::make_shared<DataModels::fire_file>();
    file->firing_pulse = 0.05;
    file->material_safety_groups->emplace_back("group 0", 0);
    file->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    for (const auto& [time, duration, material_groups] : cues) {
        auto content = std::make_shared<DataModels::fire_file_cue_content>();
        content->cue_time = time;
        content->material_duration = duration;
        content->material_safety_group_assignments = material_groups;
        file->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    }
    return file;
}

TEST(active_firing_list, a_cue_is_updated_from_its_fire_time_and_dropped_when_done)
{
    testing::firing_page_bench bench;
    ASSERT_TRUE(bench.page->firing_file_install(show_of({{20.0, 1.0, 0}, {10.0, 3.0, 0}})));
    auto list = bench.page->active_firing_list();
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0]->ffc->changes()->cue_time, 10.0);  // by fire time
    bench.page->timer_update_active_firing_list(9.0);
    EXPECT_EQ(list[0]->firing_time, -1.0);
    bench.page->timer_update_active_firing_list(11.0);
    EXPECT_EQ(list[0]->firing_time, 11.0);
    EXPECT_EQ(list[1]->firing_time, -1.0);
    bench.page->timer_update_active_firing_list(13.0);
    list = bench.page->active_firing_list();
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0]->ffc->changes()->cue_time, 20.0);
}

TEST(active_firing_list, a_cue_of_a_disabled_group_drops_when_its_time_comes)
{
    testing::firing_page_bench bench;
    ASSERT_TRUE(bench.page->firing_file_install(show_of({{10.0, 1.0, 0x1}, {10.0, 1.0, 0}})));
    bench.page->on_material_safety_group_selection_changed({});
    EXPECT_EQ(bench.page->material_script_safety_group_flags(), ~0x1U);
    EXPECT_EQ(bench.page->active_firing_list().size(), 2U);
    bench.page->timer_update_active_firing_list(10.5);
    const auto list = bench.page->active_firing_list();
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0]->ffc->changes()->material_safety_group_assignments, 0U);
}

TEST_F(script_clock, a_wall_clock_step_moves_no_arm_time)
{
    bench.page->script_arm({});  // starts at once: its dated start has come
    bench.monotonic.advance(5s);
    bench.page->send_arm_command({});
    const auto before = bench.frames().back();
    bench.wall.advance(1h);
    bench.page->send_arm_command({});
    const auto after = bench.frames().back();
    EXPECT_EQ(comms_constants::comms_data_read_u32be(after.payload, 13),
              comms_constants::comms_data_read_u32be(before.payload, 13));
    EXPECT_EQ(comms_constants::comms_data_read_u32be(after.payload, 0),
              comms_constants::comms_data_read_u32be(before.payload, 0));
}

struct fake_display_request final : display_request {
    explicit fake_display_request(int& active) : active_(active) {}
    void request_active() override { ++active_; }
    void request_release() override { --active_; }
    int& active_;
};

struct fake_display_factory final : display_request_factory {
    std::unique_ptr<display_request> create() override
    {
        ++created;
        if (fail) {
            throw std::runtime_error("no display");
        }
        return std::make_unique<fake_display_request>(active);
    }
    int created = 0;
    int active = 0;
    bool fail = false;
};

TEST(firing_page_display, showing_keeps_the_display_on_and_hiding_releases_it)
{
    testing::firing_page_bench bench;
    fake_display_factory factory;
    FiringPage page({bench.log, bench.mux, bench.firing_units, bench.interface_units, bench.fsk, bench.smpte, bench.ui,
                     bench.dialogs, bench.tick_clock, bench.monotonic, bench.wall, nullptr, &factory, {}});
    page.becomes_active();
    EXPECT_EQ(factory.active, 1);
    page.becomes_inactive();
    EXPECT_EQ(factory.active, 0);
    page.becomes_active();
    EXPECT_EQ(factory.created, 2);
    page.becomes_inactive();
    factory.fail = true;
    page.becomes_active();  // logged, nothing held
    page.becomes_inactive();
    EXPECT_EQ(factory.active, 0);
}

}  // namespace
}  // namespace Skorvan
