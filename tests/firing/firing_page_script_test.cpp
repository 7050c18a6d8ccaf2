// The script clock on the firing page.

#include "firing/firing_page_brushes.h"
#include "support/fake_timecode_source.h"
#include "support/firing_page_bench.h"

#include <gtest/gtest.h>

#include <optional>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::firing_page_bench;

std::shared_ptr<DataModels::fire_file> show_with_pause_points(std::vector<double> pause_points)
{
    auto file = std::make_shared<DataModels::fire_file>();
    file->firing_pulse = 0.05;
    // The timecode reports below carry this same id, so the two have to change together.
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

// Starts each test with an armed system: one control unit, one firing unit and a show that pauses
// at 5 s and 30 s. Script firing itself is not set up yet; the tests do that, either through the
// button and its dialog or by calling script_arm directly.
struct script_clock : ::testing::Test {
    script_clock()
    {
        bench.add_control_unit();
        bench.add_unit(0, 0);
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and
        // googletest does not allow that in a constructor.
        EXPECT_TRUE(bench.page->firing_file_install(show_with_pause_points({5.0, 30.0})));
        // Has to be queued before arm(), which raises the dialog about the untested cue and needs
        // the answer waiting.
        bench.dialogs.script(content_dialog_result::none);  // its untested cue: "Ignore"
        bench.arm();
        bench.frames();
    }

    // The count runs from the start of the bench and is not reset, so a test takes it before a
    // step and checks the difference.
    std::size_t arms() { return bench.count(COMMS_PACKET_TYPE_ARM); }

    firing_page_bench bench;
};

// The start lies sixty 365-day years after the epoch, so the clock is set up but stands at its
// script time of 10 s. The show's pause point at 5 s is already behind that time and is left out,
// while the one at 30 s stays ahead.
TEST_F(script_clock, a_computer_clock_gets_its_dated_start_and_the_later_pause_points_only)
{
    script_arm_setup setup;
    setup.script_clock_start_at = 10.0;
    setup.start_at = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 60));
    // The bench answers the setup dialog with this value when the button is pressed, so it has to
    // be in place first.
    bench.script_setup = setup;
    const auto before = arms();
    bench.page->on_script_arm_disarm_button_pressed();
    bench.ui.run_until_idle();
    ASSERT_TRUE(bench.page->script_armed());
    EXPECT_EQ(arms(), before + 3);
    const auto arm = bench.frames().back();
    EXPECT_EQ(arm.payload[12], 3);  // clock and a pending pause point
    // The script time takes the four bytes from 13, and this word follows it. 10.0 s is sent as
    // 10000 ms: the pending pause point is the dated start itself, not 5 s and not yet 30 s.
    EXPECT_EQ(comms_constants::comms_data_read_u32be(arm.payload, 17), 10000U);
    EXPECT_EQ(bench.view.texts["script_clock_starts_at_textbox"], "0010.000");
    // A tick sees the clock's changes once: three ARM, then only the periodic one.
    bench.tick();
    // Three ARM went out at the setup and three more at the first tick that noticed the new clock,
    // which makes six.
    EXPECT_EQ(arms(), before + 6);
    bench.tick(9);
    // Nine more ticks hold a single periodic ARM. A clock change noticed a second time would add
    // three and break this count.
    EXPECT_EQ(arms(), before + 7);
}

// The two sets of three have different senders: the button press sends the first at once, and the
// next tick sends the second when it finds the clock changed. The dated start is far ahead, so the
// press and not the date starts the clock.
TEST_F(script_clock, pause_and_resume_send_three_arm_at_once_and_three_at_the_next_tick)
{
    script_arm_setup setup;
    setup.clock_type = SCRIPT_ARM_CLOCK_TYPE_COMPUTER;
    setup.start_at = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 60));  // not yet
    bench.page->script_arm(setup);
    // Uses up the clock change made by the setup. Without this tick its three ARM would fall into
    // the count after the press.
    bench.tick();
    const auto before = arms();
    bench.page->script_pause_resume_button_pressed();  // starts it from its first pause point
    EXPECT_EQ(arms(), before + 3);
    bench.tick();
    EXPECT_EQ(arms(), before + 6);
    bench.monotonic.advance(1s);
    bench.tick();
    EXPECT_EQ(bench.view.texts["script_clock_textbox"], "0001.000");
    // The lift is due at 37.95 s and the clock reads 1 s, which leaves 36.95 s.
    EXPECT_EQ(bench.view.texts["first_lift_in_textbox"], "0036.950");
    // The same button works both ways: the clock runs now, so this press pauses it and the tooltip
    // offers to resume.
    bench.page->script_pause_resume_button_pressed();
    EXPECT_EQ(bench.view.tooltips["script_pause_resume_button"], "Resume script firing");
}

// An FSK clock that starts on timecode has no dated start, so the box shows dashes. It waits at a
// pause point of its own, which has to come ahead of the show's points at 5 s and 30 s.
TEST_F(script_clock, an_fsk_clock_is_configured_with_the_show_id)
{
    script_arm_setup setup;
    setup.clock_type = SCRIPT_ARM_CLOCK_TYPE_FSK;
    setup.fsk_start_on_timecode = true;
    bench.page->script_arm(setup);
    EXPECT_TRUE(bench.page->script_armed());
    EXPECT_EQ(bench.view.texts["script_clock_starts_at_textbox"], "----.---");
    const auto reading = bench.fsk.time_get();
    // Guards the next line, since front() on an empty list is undefined.
    ASSERT_FALSE(reading.pause_points.empty());
    EXPECT_EQ(reading.pause_points.front()->hint, "FSK auto start on timecode");
}

TEST_F(script_clock, cancelling_the_dialog_sets_nothing_up_and_the_button_disarms_a_set_up_script)
{
    // An empty optional is what the dialog yields when it is cancelled.
    bench.script_setup.reset();
    bench.page->on_script_arm_disarm_button_pressed();
    bench.ui.run_until_idle();
    EXPECT_FALSE(bench.page->script_armed());

    bench.page->script_arm({});
    ASSERT_TRUE(bench.page->script_armed());
    const auto before = arms();
    // With a script set up the button disarms it and needs no answer from the dialog, whose
    // scripted answer is still empty here.
    bench.page->on_script_arm_disarm_button_pressed();
    bench.ui.run_until_idle();
    EXPECT_FALSE(bench.page->script_armed());
    const auto frames = bench.frames();
    EXPECT_EQ(arms(), before + 3);
    // The system stays armed, so the units are told by ARM packets whose script byte is zero, not
    // by a DISARM.
    EXPECT_EQ(frames.back().payload[12], 0);  // script flags cleared
    EXPECT_EQ(bench.view.texts["script_clock_textbox"], "0000.000");
}

// Ending the whole system differs from ending the script alone: the script goes too, but no ARM
// with cleared script flags may be sent, as that would follow a disarm with an arm.
TEST_F(script_clock, disarming_ends_script_firing_without_its_arm)
{
    bench.page->script_arm({});
    ASSERT_TRUE(bench.page->script_armed());
    // Used below as an index into types(), which has to list the same packets in the same order as
    // frames().
    const auto before = bench.frames().size();
    bench.page->system_disarm();
    EXPECT_FALSE(bench.page->script_armed());
    bench.tick(20);
    const auto types = bench.types();
    EXPECT_EQ(std::count(types.begin() + static_cast<std::ptrdiff_t>(before), types.end(), COMMS_PACKET_TYPE_ARM), 0);
    // Three DISARM go out at once and one more in each ten ticks, so twenty ticks make 3 + 2 = 5.
    EXPECT_EQ(std::count(types.begin() + static_cast<std::ptrdiff_t>(before), types.end(), COMMS_PACKET_TYPE_DISARM), 5);
}

// Checks the order of the tick's work in the ui queue by placing two observers in it. Work of a
// higher priority runs first, and within one priority the earlier post runs first, so each
// observer sees what was done above its own priority and nothing of the tick's work at it.
TEST_F(script_clock, the_tick_posts_the_show_clock_high_its_clock_change_normal_and_the_wall_clocks_low)
{
    bench.page->script_arm({});  // starts at once; the show's pause points stand at 5 s and 30 s
    bench.tick();
    ASSERT_EQ(bench.view.tooltips["script_pause_resume_button"], "Pause script firing");
    // Six seconds would carry the clock past 5 s, so it stops there and the tick has both a new
    // time and a new clock state to show.
    bench.monotonic.advance(6s);  // the clock stops at 5 s: a change of its own
    // A marker the page would not write itself: a box that still reads so has not been updated
    // yet.
    bench.view.texts["script_clock_textbox"] = "before";
    bench.view.texts["time_now_textbox"] = "before";
    struct seen {
        std::string show_clock, wall_clock, pause_tooltip;
    };
    seen at_normal;
    seen at_low;
    // The closure captures a reference parameter by reference, which binds to the caller's object
    // and not to the parameter. So at_normal and at_low have to outlive the run of the queue, as
    // they do here.
    const auto look = [this](seen& into) {
        return [this, &into] {
            into = {bench.view.texts["script_clock_textbox"], bench.view.texts["time_now_textbox"],
                    bench.view.tooltips["script_pause_resume_button"]};
        };
    };
    // Posted before the tick: each runs after the tick's work of a higher priority only.
    bench.ui.post(ui_dispatcher::priority::normal, look(at_normal));
    bench.ui.post(ui_dispatcher::priority::low, look(at_low));
    // Called directly so that its posts line up behind the two observers; nothing runs until the
    // queue is drained on the next line.
    bench.page->tx_timer_handler();
    bench.ui.run_until_idle();
    // The high work is done but the normal work is not: the time already stands at 5 s while the
    // tooltip still offers to pause.
    EXPECT_EQ(at_normal.show_clock, "0005.000");
    EXPECT_EQ(at_normal.pause_tooltip, "Pause script firing");
    EXPECT_EQ(at_normal.wall_clock, "before");
    // By now the normal work has changed the tooltip, and the wall clock box still waits behind
    // this observer.
    EXPECT_EQ(at_low.pause_tooltip, "Resume script firing");
    EXPECT_EQ(at_low.wall_clock, "before");
    EXPECT_NE(bench.view.texts["time_now_textbox"], "before");
}

// A timecode interface unit registered with both timecode clocks of a bench for as long as it lives.
struct timecode_unit {
    // The source is already built when the body runs, so the clocks receive a complete object.
    explicit timecode_unit(firing_page_bench& on) : bench(on)
    {
        bench.fsk.add_fsk_timecode_interface(source);
        bench.smpte.add_smpte_timecode_interface(source);
    }
    // Unregisters in the body, while the source still exists; members are destroyed after it. The
    // bench has to outlive this object.
    ~timecode_unit()
    {
        bench.fsk.remove_fsk_timecode_interface(source);
        bench.smpte.remove_smpte_timecode_interface(source);
    }
    // A copy would not be registered with the clocks, yet its destructor would still unregister a
    // source.
    timecode_unit(const timecode_unit&) = delete;
    timecode_unit& operator=(const timecode_unit&) = delete;

    // Stands before source, whose initializer reads bench.monotonic: members are initialised in
    // the order of declaration.
    firing_page_bench& bench;
    testing::fake_timecode_source source{0x51, bench.monotonic};
};

struct timecode_case {
    const char* name;
    std::vector<testing::fake_timecode_source::report> reports;  // in order; none: no source
    std::uint32_t colour;
    // The two default texts are what the boxes show without timecode, so a case without reports
    // can leave them out.
    const char* fsk_text = "----.---";
    const char* smpte_text = "--:--:--.----";
};

// googletest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const timecode_case& c, std::ostream* os) { *os << c.name; }

class timecode_boxes : public ::testing::TestWithParam<timecode_case> {};

TEST_P(timecode_boxes, show_the_best_snapshot_coloured_by_its_quality_and_validity)
{
    const auto& c = GetParam();
    firing_page_bench bench;
    ASSERT_TRUE(bench.page->firing_file_install(show_with_pause_points({})));
    // Gray is not an expected colour in the table, so a black result proves that the page has
    // written it.
    bench.view.set_foreground("fsk_timecode_clock_textbox", firing_page_brushes::gray);
    bench.view.set_foreground("smpte_timecode_clock_textbox", firing_page_brushes::gray);
    // Stays empty for the case without reports, where no source may be registered. Declared after
    // the bench, so it is destroyed first and can still unregister.
    std::optional<timecode_unit> unit;
    if (!c.reports.empty()) {
        // The FSK clock is given the id carried by the reports, which is also the id of the
        // installed show.
        bench.fsk.set_ff_id(77);
        unit.emplace(bench);
    }
    for (const auto& report : c.reports) {
        // Each report gets 100 ms before the next one or the tick. In a pair such as valid and
        // then lost, the clock has therefore run on the first report when the second arrives.
        unit->source.set(report);
        bench.monotonic.advance(100ms);
    }
    bench.tick();
    EXPECT_EQ(bench.view.foreground("fsk_timecode_clock_textbox"), c.colour);
    EXPECT_EQ(bench.view.foreground("smpte_timecode_clock_textbox"), c.colour);
    EXPECT_EQ(bench.view.texts["fsk_timecode_clock_textbox"], c.fsk_text);
    EXPECT_EQ(bench.view.texts["smpte_timecode_clock_textbox"], c.smpte_text);
}

using report = testing::fake_timecode_source::report;
// A quality of exactly 100 still counts as ordinary and stays black; blue begins above it, as with
// 150 and 120 below.
constexpr report valid{.time = 12.0, .quality = 100.0, .ff_id = 77};
constexpr report strong{.time = 12.0, .quality = 150.0, .ff_id = 77};
constexpr report lost{.time = 12.0, .quality = 100.0, .time_valid = false, .ff_id = 77};
// Both lost and above 100. It comes out blue and not orange, which shows that quality is judged
// before validity.
constexpr report lost_strong{.time = 12.0, .quality = 120.0, .time_valid = false, .ff_id = 77};

// The last report is 100 ms old when the page ticks, at rate 1: the boxes show 12.1 s.
INSTANTIATE_TEST_SUITE_P(
    firing_page, timecode_boxes,
    ::testing::Values(timecode_case{"no_timecode_is_black_dashes", {}, firing_page_brushes::black},
                      timecode_case{"valid_timecode_is_black", {valid}, firing_page_brushes::black, "0012.100",
                                    "00:00:12:100"},
                      timecode_case{"a_quality_above_100_is_blue", {strong}, firing_page_brushes::blue, "0012.100",
                                    "00:00:12:100"},
                      timecode_case{"timecode_lost_after_running_is_orange", {valid, lost}, firing_page_brushes::orange,
                                    "0012.100", "00:00:12:100"},
                      timecode_case{"quality_wins_over_a_loss", {valid, lost_strong}, firing_page_brushes::blue,
                                    "0012.100", "00:00:12:100"}),
    [](const auto& info) { return std::string(info.param.name); });

// The source reports valid timecode, but with no show installed the tick writes neither box, not
// even dashes.
TEST(timecode_boxes_without_a_show, keep_their_last_texts)
{
    firing_page_bench bench;
    timecode_unit unit(bench);
    unit.source.set(valid);
    bench.view.texts["fsk_timecode_clock_textbox"] = "kept";
    bench.view.texts["smpte_timecode_clock_textbox"] = "kept";
    bench.tick();
    EXPECT_EQ(bench.view.texts["fsk_timecode_clock_textbox"], "kept");
    EXPECT_EQ(bench.view.texts["smpte_timecode_clock_textbox"], "kept");
}

// Follows one FSK clock through start, loss and return. At each change the units get exactly three
// ARM and no packet of another type. The test makes six ticks after the setup; adding more could
// bring the periodic ARM, one in ten ticks, into a counted stretch.
TEST_F(script_clock, a_timecode_loss_and_its_return_reach_the_units_only_as_three_arm)
{
    timecode_unit timecode(bench);
    auto& unit = timecode.source;
    script_arm_setup setup;
    setup.clock_type = SCRIPT_ARM_CLOCK_TYPE_FSK;
    setup.fsk_start_on_timecode = true;
    setup.fsk_pause_on_timecode_loss = true;
    setup.fsk_resume_on_timecode_presence = true;
    bench.page->script_arm(setup);
    bench.tick();  // the setup's clock change
    // Gives the frames from an index on; the index is taken just before the step under test, so
    // earlier traffic stays out.
    const auto sent_after = [this](std::size_t from) {
        const auto all = bench.frames();
        return std::vector(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    };
    const auto only_three_arm = [](const std::vector<testing::recorded_tx>& frames) {
        ASSERT_EQ(frames.size(), 3U);
        for (const auto& frame : frames) {
            EXPECT_EQ(frame.packet_type, COMMS_PACKET_TYPE_ARM);
        }
    };
    // The script time in milliseconds, read from the same offset in each ARM so that the loss and
    // the return can be compared.
    const auto script_ms = [](const testing::recorded_tx& arm) {
        return comms_constants::comms_data_read_u32be(arm.payload, 13);
    };

    auto from = bench.frames().size();
    unit.set(report{.time = 1.0, .ff_id = 77, .last_carrier_change_ms = 0});
    bench.tick();  // timecode comes: the clock starts itself
    only_three_arm(sent_after(from));
    ASSERT_GT(bench.fsk.time_get().rate, 0.0);

    bench.monotonic.advance(500ms);
    from = bench.frames().size();
    // The report's stamps follow the test's own advances: 0 at first, 500 after half a second, and
    // 500 + 300 = 800 at the return.
    unit.set(report{.time = 1.5, .time_valid = false, .ff_id = 77, .time_update_ms = 500, .last_carrier_change_ms = 500});
    bench.tick();  // lost: the clock stops at a pause point of its own
    const auto at_loss = sent_after(from);
    only_three_arm(at_loss);
    EXPECT_EQ(bench.fsk.time_get().rate, 0.0);
    EXPECT_EQ(at_loss.back().payload[12], 3);  // clock and the loss's pending pause point
    bench.monotonic.advance(300ms);
    from = bench.frames().size();
    bench.tick(2);
    EXPECT_TRUE(sent_after(from).empty());  // standing: nothing until the next change

    from = bench.frames().size();
    unit.set(report{.time = 2.0, .ff_id = 77, .time_update_ms = 800, .last_carrier_change_ms = 800});
    bench.tick();  // back: the clock resumes itself
    const auto at_return = sent_after(from);
    only_three_arm(at_return);
    EXPECT_GT(bench.fsk.time_get().rate, 0.0);
    // The script time may stand or move on over a loss but must not step back, or the units would
    // be sent to a part of the show already passed.
    EXPECT_GE(script_ms(at_return.back()), script_ms(at_loss.back()));
}

// Holds the sending path so that the ARM packets wait in the queue while the clock moves on. Those
// of the setup keep the time read at the setup, 0, although they leave 250 ms later; the one
// requested afterwards carries 250.
TEST_F(script_clock, the_setup_arms_carry_the_setup_reading_and_later_arms_the_time_they_go_out)
{
    bench.path.hold();
    bench.mux.txAsync(0x3FD, COMMS_PACKET_TYPE_STATUS_GET, {}, false, 0, 1, true);  // holds the worker
    // Without this wait the worker might not be held yet, and the setup's ARM could leave before
    // the clock is advanced.
    ASSERT_TRUE(bench.path.wait_until_held());
    bench.page->script_arm({});  // starts at once, at 0
    bench.monotonic.advance(250ms);
    bench.page->send_arm_command({});
    bench.path.release();
    std::vector<std::uint32_t> script_times;
    for (const auto& frame : bench.frames()) {
        // Skips the ARM packets from the fixture's own arming, whose script byte is zero because
        // no script was set up then.
        if (frame.packet_type == COMMS_PACKET_TYPE_ARM && frame.payload[12] != 0) {
            script_times.push_back(comms_constants::comms_data_read_u32be(frame.payload, 13));
        }
    }
    EXPECT_EQ(script_times, (std::vector<std::uint32_t>{0, 0, 0, 250}));
}

// The dialog is left open across a disarm. The page has to look at its armed state again when the
// answer arrives, since the state it saw at the press no longer holds.
TEST_F(script_clock, a_setup_dialog_answered_after_a_disarm_sets_nothing_up)
{
    completion_source<std::optional<script_arm_setup>> answer;
    // The completion stays pending until set_value, which keeps the dialog open for as long as the
    // test needs.
    bench.script_prompt = [&answer] { return answer.get_completion(); };
    bench.page->on_script_arm_disarm_button_pressed();
    bench.ui.run_until_idle();
    bench.page->system_disarm();
    const auto before = bench.frames().size();
    answer.set_value(script_arm_setup{});
    bench.ui.run_until_idle();
    // Long enough for two periodic ARM if the late answer had set anything going.
    bench.tick(20);
    EXPECT_FALSE(bench.page->script_armed());
    const auto types = bench.types();
    EXPECT_EQ(std::count(types.begin() + static_cast<std::ptrdiff_t>(before), types.end(), COMMS_PACKET_TYPE_ARM), 0);
}

// The system can be armed without a show, but script_arm then returns with nothing set up and
// sends no ARM.
TEST(script_clock_without_a_show, script_firing_is_not_set_up)
{
    firing_page_bench bench;
    bench.add_control_unit();
    bench.add_unit(0, 0);
    bench.arm();
    const auto arms = bench.count(COMMS_PACKET_TYPE_ARM);
    bench.page->script_arm({});
    EXPECT_FALSE(bench.page->script_armed());
    EXPECT_EQ(bench.count(COMMS_PACKET_TYPE_ARM), arms);
}

// Two shows without a lift to count down to: one whose cue is a switch, and one whose list holds a
// null entry. Both must install, arm and run, and the boxes read zero, although the switch cue
// still has its cue time of 40 s.
TEST(script_clock_without_a_lift, the_lift_boxes_read_zero)
{
    auto only_switch = show_with_pause_points({});
    only_switch->cues()->items()[0]->changes()->material_is_switch = true;
    auto no_cue = show_with_pause_points({});
    no_cue->cues()->clear();
    no_cue->cues()->add(nullptr);
    for (const auto& show : {only_switch, no_cue}) {
        firing_page_bench bench;
        bench.add_control_unit();
        bench.add_unit(0, 0, true);
        ASSERT_TRUE(bench.page->firing_file_install(show));
        bench.arm();
        bench.page->script_arm({});  // starts at once
        ASSERT_TRUE(bench.page->script_armed());
        bench.monotonic.advance(2s);
        bench.tick();
        EXPECT_EQ(bench.view.texts["first_lift_in_textbox"], "0000.000");
        EXPECT_EQ(bench.view.texts["final_lift_in_textbox"], "0000.000");
    }
}

}  // namespace
}  // namespace Skorvan

namespace Skorvan {
namespace {

// Each tuple gives the cue time, the duration and a bit mask of material safety groups. Bit 0
// stands for the one group the show defines, and a mask of 0 puts the cue in no group.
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

// The cues are given as 20 s and then 10 s to show that the list sorts them. The first runs from
// 10 s to 10 + 3 = 13 s: before that its firing time stays at -1, within it the time follows the
// argument, and at 13.0 it is already dropped.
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
    // The list is returned as a copy whose entries are shared. Updates to an entry show through
    // the old copy, but a removal needs the list to be fetched again.
    list = bench.page->active_firing_list();
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0]->ffc->changes()->cue_time, 20.0);
}

// An empty selection clears the bit of group 0 and leaves the other bits set, which gives ~0x1.
// Both cues stay listed until their time of 10 s. At 10.5 s the one in the disabled group goes,
// and the other, in no group, stays because it lasts until 11 s.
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

// Between the two ARM packets only the wall clock moves, by an hour, so the times at bytes 0 and
// 13 must both stay equal. Script time has to run on the monotonic clock once the start has come.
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
    // Refers to the factory's counter, so the factory has to outlive the requests it makes.
    int& active_;
};

struct fake_display_factory final : display_request_factory {
    std::unique_ptr<display_request> create() override
    {
        // Counted before the failure check, so a failed attempt counts as well.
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

// Builds a page of its own in order to pass in a display factory. The factory is declared first
// and so outlives the page.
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
    // A new request is made for each showing; the released one is not used again.
    EXPECT_EQ(factory.created, 2);
    page.becomes_inactive();
    factory.fail = true;
    page.becomes_active();  // logged, nothing held
    page.becomes_inactive();
    // The exception stayed inside the page, and hiding after the failed showing released nothing:
    // a stray release would give -1.
    EXPECT_EQ(factory.active, 0);
}

}  // namespace
}  // namespace Skorvan
