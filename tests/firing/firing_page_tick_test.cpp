// The firing page's transmit tick, its broadcasts, the ARM payload and the races with disarming.

#include "devices/comms_constants.h"
#include "firing/comms_arm_payload.h"
#include "firing/firing_page_brushes.h"
#include "support/firing_page_bench.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::firing_page_bench;
using testing::byte_vector;
using testing::manual_monotonic_time_source;
using testing::manual_ui_dispatcher;
using testing::manual_wait_clock;
using testing::manual_wall_time_source;
using testing::recorded_tx;

// Matches keep the order in which they were sent, so a caller can take index 0 as the first frame
// of a type and back() as the latest. No match gives an empty vector.
std::vector<recorded_tx> of_type(const std::vector<recorded_tx>& frames, comms_packet_types type)
{
    std::vector<recorded_tx> matching;
    for (const auto& f : frames) {
        if (f.packet_type == type) {
            matching.push_back(f);
        }
    }
    return matching;
}

// Reads the 21-byte ARM payload at fixed big-endian offsets: 32-bit words at 0, 4 and 8, one flag
// byte at 12, then words at 13 and 17. The size check is an EXPECT because gtest's ASSERT macros
// cannot be used in a function that returns a value.
comms_arm_payload decode_arm(const recorded_tx& frame)
{
    EXPECT_EQ(frame.payload.size(), comms_arm_payload::size);
    comms_arm_payload p;
    p.manual_clock_ms = comms_constants::comms_data_read_u32be(frame.payload, 0);
    p.material_script_safety_group_flags = comms_constants::comms_data_read_u32be(frame.payload, 4);
    p.position_script_safety_group_flags = comms_constants::comms_data_read_u32be(frame.payload, 8);
    p.script_control_flags = frame.payload[12];
    p.script_time_ms = comms_constants::comms_data_read_u32be(frame.payload, 13);
    p.pause_point_ms = comms_constants::comms_data_read_u32be(frame.payload, 17);
    return p;
}

TEST(firing_page_tick, disarmed_ticks_send_disarm_every_second_and_overrides_every_five)
{
    firing_page_bench bench;
    // A hundred ticks of 100 ms stand for ten seconds: one DISARM per ten ticks makes 10, one
    // override broadcast per fifty makes 2.
    bench.tick(100);
    const auto frames = bench.frames();
    EXPECT_EQ(of_type(frames, COMMS_PACKET_TYPE_DISARM).size(), 10U);
    const auto overrides = of_type(frames, COMMS_PACKET_TYPE_MASTER_OVERRIDES);
    ASSERT_EQ(overrides.size(), 2U);
    EXPECT_EQ(overrides[0].payload, (byte_vector{1, 1, 1}));
    EXPECT_EQ(overrides[0].address, comms_constants::COMMS_ADDRESS_BROADCAST);
    // The counter reads 100, so it has not restarted at the five-second mark. The total of 12
    // below is the 10 DISARM plus the 2 overrides, which rules out frames of another type.
    EXPECT_EQ(bench.page->timer_sync_ticks(), 100);
    EXPECT_EQ(frames.size(), 12U);
}

TEST(firing_page_tick, armed_without_a_control_unit_sends_neither_arm_nor_disarm)
{
    firing_page_bench bench;
    bench.add_unit(0, 0);
    // The dialog answer has to be scripted before arm() can ask for it. Unlike the armed_tick
    // fixture, this bench has no control unit.
    bench.dialogs.script(content_dialog_result::secondary);
    bench.arm();
    bench.tick(100);
    const auto frames = bench.frames();
    EXPECT_TRUE(of_type(frames, COMMS_PACKET_TYPE_ARM).empty());
    EXPECT_TRUE(of_type(frames, COMMS_PACKET_TYPE_DISARM).empty());
    // The two overrides show that the ticks did run, so the empty ARM and DISARM lists are not the
    // result of an idle timer.
    EXPECT_EQ(of_type(frames, COMMS_PACKET_TYPE_MASTER_OVERRIDES).size(), 2U);
}

// Leaves the page armed before each test body. The three ARM frames sent when arming completes
// stay in the log, so a test that causes one more ARM expects four. The units have to be added
// before arm() is called.
struct armed_tick : ::testing::Test {
    armed_tick()
    {
        bench.add_control_unit();
        bench.add_unit(0, 0);
        bench.arm();
    }
    firing_page_bench bench;
};

TEST_F(armed_tick, armed_ticks_send_arm_every_second_with_the_manual_clock_built_at_transmit_time)
{
    // The ticks do not move this clock, so the ARM of the tenth tick must carry exactly 1500. That
    // ARM is the fourth, after the three from arming.
    bench.monotonic.advance(1500ms);
    bench.tick(10);
    const auto arms = of_type(bench.frames(), COMMS_PACKET_TYPE_ARM);
    ASSERT_EQ(arms.size(), 4U);
    const auto last = decode_arm(arms.back());
    EXPECT_EQ(last.manual_clock_ms, 1500U);
    // No group has been deselected, so all 32 bits are set, including those for groups that no
    // show lists.
    EXPECT_EQ(last.material_script_safety_group_flags, 0xFFFFFFFFU);
    EXPECT_EQ(last.script_control_flags, 0);
    EXPECT_EQ(last.script_time_ms, 0U);
    EXPECT_EQ(last.pause_point_ms, 0U);
}

TEST_F(armed_tick, a_held_worker_sends_the_clock_of_the_moment_the_arm_goes_out)
{
    bench.path.hold();
    bench.mux.txAsync(0x3FD, COMMS_PACKET_TYPE_STATUS_GET, {}, false, 0, 1, true);  // holds the worker
    ASSERT_TRUE(bench.path.wait_until_held());
    bench.page->send_arm_command({});
    // The ARM is already queued but stuck behind the held frame. If its payload were built when
    // queued it would carry 0; reading 250 shows that it is built when the worker gets to it.
    bench.monotonic.advance(250ms);
    bench.path.release();
    const auto arms = of_type(bench.frames(), COMMS_PACKET_TYPE_ARM);
    ASSERT_EQ(arms.size(), 4U);
    EXPECT_EQ(decode_arm(arms.back()).manual_clock_ms, 250U);
}

TEST(armed_tick_with_groups, deselecting_a_group_sends_three_arm_with_its_bit_clear)
{
    // Only groups the show lists can be switched off.
    firing_page_bench bench;
    auto show = std::make_shared<DataModels::fire_file>();
    show->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    // Groups 0, 1 and 2 correspond to bits 0, 1 and 2 of the ARM's material mask.
    for (std::int32_t number = 0; number < 3; ++number) {
        show->material_safety_groups->emplace_back("group", number);
    }
    ASSERT_TRUE(bench.page->firing_file_install(show));
    bench.add_control_unit();
    bench.add_unit(0, 0);
    bench.arm();
    const auto before = bench.count(COMMS_PACKET_TYPE_ARM);
    // The argument lists the groups that stay selected. Group 1 is missing, so bit 1 is cleared
    // and 0xFFFFFFFF becomes 0xFFFFFFFD. Bits 3 to 31 stay set although the show has no such
    // groups, and the position mask is untouched.
    bench.page->on_material_safety_group_selection_changed({0, 2});
    const auto arms = of_type(bench.frames(), COMMS_PACKET_TYPE_ARM);
    ASSERT_EQ(arms.size(), before + 3);
    EXPECT_EQ(decode_arm(arms.back()).material_script_safety_group_flags, 0xFFFFFFFDU);
    EXPECT_EQ(decode_arm(arms.back()).position_script_safety_group_flags, 0xFFFFFFFFU);
}

TEST_F(armed_tick, an_arm_queued_before_the_disarm_is_withdrawn_and_three_disarm_follow)
{
    bench.frames();
    bench.path.hold();
    bench.mux.txAsync(0x3FD, COMMS_PACKET_TYPE_STATUS_GET, {}, false, 0, 1, true);
    ASSERT_TRUE(bench.path.wait_until_held());
    bench.page->send_arm_command({});
    bench.page->system_disarm();
    bench.path.release();
    const auto types = bench.types();
    // Four entries are enough to catch an ARM that was not withdrawn: it would sit between the
    // STATUS_GET and the first DISARM and push the STATUS_GET out of the tail. The parentheses
    // matter, since braces would make a vector of two iterators.
    const std::vector tail(types.end() - 4, types.end());
    EXPECT_EQ(tail, (std::vector{COMMS_PACKET_TYPE_STATUS_GET, COMMS_PACKET_TYPE_DISARM, COMMS_PACKET_TYPE_DISARM,
                                 COMMS_PACKET_TYPE_DISARM}));
}

// The DISARMs are urgent: queued behind an ordinary broadcast already on its way (the cue test's
// start, three attempts), they go out before its next attempt, which follows them.
TEST(firing_page_disarm, overtakes_the_cue_test_start_queued_before_it)
{
    firing_page_bench bench;  // no unit: the start is all a cue test sends
    const auto before = bench.frames().size();
    bench.path.hold();
    bench.page->do_cue_test_pressed();
    // Without this wait the disarm could be queued before the worker had taken the start, and the
    // DISARMs would then come first.
    ASSERT_TRUE(bench.path.wait_until_held());  // its first attempt
    bench.page->system_disarm();
    bench.path.release();
    const auto frames = bench.frames();
    std::vector<std::pair<comms_packet_types, bool>> sent;
    for (auto f = frames.begin() + static_cast<std::ptrdiff_t>(before); f != frames.end(); ++f) {
        sent.emplace_back(f->packet_type, f->urgent);
    }
    const std::pair start{COMMS_PACKET_TYPE_CUE_TEST_START, false};
    const std::pair disarm{COMMS_PACKET_TYPE_DISARM, true};
    // The start's three attempts are split: one was on its way before the disarm, two follow the
    // three DISARMs.
    EXPECT_EQ(sent, (std::vector{start, disarm, disarm, disarm, start, start}));
}

TEST_F(armed_tick, a_snapshot_taken_before_the_disarm_queues_no_arm_after_it)
{
    // Nine ticks make the next one the tenth, on which an armed page owes its periodic ARM. On
    // another tick the test would pass without trying the race.
    bench.tick(9);
    const auto before = bench.frames().size();
    // The hook runs inside tx_timer_handler(), between reading the armed state and queueing, which
    // reproduces the race on one thread without relying on timing.
    bench.page->tick_after_snapshot_for_test = [&] { bench.page->system_disarm(); };
    bench.page->tx_timer_handler();  // its snapshot says armed; the disarm comes before it queues
    bench.page->tick_after_snapshot_for_test = nullptr;
    bench.ui.run_until_idle();
    const auto frames = bench.frames();
    const std::vector after(frames.begin() + static_cast<std::ptrdiff_t>(before), frames.end());
    EXPECT_TRUE(of_type(after, COMMS_PACKET_TYPE_ARM).empty());
    // Exactly three: the disarm's own, with no periodic DISARM added by the same tick.
    EXPECT_EQ(of_type(after, COMMS_PACKET_TYPE_DISARM).size(), 3U);
}

TEST(firing_page_tick, a_disarmed_snapshot_that_predates_completion_sends_no_disarm_after_the_arm)
{
    firing_page_bench bench;
    bench.add_control_unit();
    bench.add_unit(0, 0);
    // The tenth tick, run by hand below, is the one that owes a DISARM, and its snapshot is taken
    // while the page is still disarmed.
    bench.tick(9);
    bench.frames();
    bench.page->tick_after_snapshot_for_test = [&] {
        bench.page->tick_after_snapshot_for_test = nullptr;
        bench.arm();
    };
    bench.page->tx_timer_handler();
    const auto types = bench.types();
    ASSERT_FALSE(types.empty());
    // The whole log is searched, which works because the first nine ticks send no DISARM either.
    EXPECT_EQ(std::count(types.begin(), types.end(), COMMS_PACKET_TYPE_DISARM), 0);
    EXPECT_EQ(types.back(), COMMS_PACKET_TYPE_ARM);
}

TEST(firing_page_tick, override_buttons_step_colour_and_broadcast_at_once)
{
    firing_page_bench bench;
    namespace b = firing_page_brushes;
    // The mode starts at 1 and steps 1, 2, 0 and back to 1, so three presses cover the full cycle.
    const std::vector<std::pair<std::uint8_t, std::uint32_t>> expected{{2, b::black}, {0, b::orange}, {1, b::gray}};
    for (const auto& [mode, colour] : expected) {
        bench.page->on_discreet_override_button_pressed();
        EXPECT_EQ(bench.page->master_discreet_mode(), mode);
        EXPECT_EQ(bench.view.foreground("discreet_override_textblock"), colour);
    }
    // The colours are not shared between the buttons: mode 2 shows orange here but black on the
    // discreet button.
    bench.page->on_logging_override_button_pressed();
    EXPECT_EQ(bench.view.foreground("logging_override_textblock"), b::orange);
    const auto overrides = of_type(bench.frames(), COMMS_PACKET_TYPE_MASTER_OVERRIDES);
    ASSERT_EQ(overrides.size(), 4U);
    // The second byte is the discreet mode and the first the logging mode. After the full discreet
    // cycle the last frame has 1 there again, with logging now at 2. No tick has run, so the four
    // frames come from the four presses.
    EXPECT_EQ(overrides[0].payload, (byte_vector{1, 2, 1}));
    EXPECT_EQ(overrides[3].payload, (byte_vector{2, 1, 1}));
}

// Random disarms and re-arms against the real 100 ms tick on its own thread: whatever the
// interleaving, no ARM follows the DISARMs of a disarm until arming has completed again.
TEST(firing_page_tick_threads, random_disarms_and_rearms_never_let_an_arm_follow_a_disarm)
{
    debug_log log;
    manual_wait_clock mux_clock;
    manual_monotonic_time_source monotonic;
    manual_wall_time_source wall;
    testing::recorded_tx_log sent{mux_clock};
    testing::recording_tx_path path{sent};
    unit_protocol_mux mux{log, mux_clock};
    mux.add_tx_interface(path);
    manual_ui_dispatcher ui{mux_clock};
    testing::scripted_content_dialog_service dialogs;
    observable_collection<DataModels::firing_unit> firing_units;
    observable_collection<DataModels::interface_unit> interface_units;
    fsk_timecode_mux fsk{log};
    smpte_timecode_mux smpte{log};
    interface_units.add(std::make_shared<testing::scripted_interface_unit>("BRANNOCK", true));
    {
        // Fast real ticks: the page's timer runs on the machine's clock here.
        FiringPage page({log, mux, firing_units, interface_units, fsk, smpte, ui, dialogs,
                         waitable_time_source::system(), monotonic, wall, nullptr, nullptr, {}});
        auto unit = std::make_shared<testing::scripted_firing_unit>(0, 0);
        unit->set_arm_lock_state(true);
        firing_units.add(unit);
        // A fixed seed repeats the same sleep lengths on each run, though the thread interleaving
        // can still differ.
        std::mt19937 random(7);
        for (int round = 0; round < 40; ++round) {
            page.on_arm_disarm_button_pressed();
            ui.run_until_idle();
            ASSERT_TRUE(page.system_armed());
            // Sleeps of 0 to 149 ms against a 100 ms tick let a phase contain no tick, one or two,
            // and shift the disarm to different points within the period.
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 150));
            page.system_disarm();
            ui.run_until_idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 150));
        }
        page.system_disarm();
        ui.run_until_idle();
    }
    // Queued after the page has been destroyed, so no page timer can add frames behind it. Once
    // this address is the last one recorded, the earlier traffic has gone out.
    mux.txAsync(0x3FE, COMMS_PACKET_TYPE_STATUS_GET, {}, false, 0, 1, false);
    std::vector<recorded_tx> frames;
    // Polls for about ten seconds at least before giving up. Running out of time is not a failure
    // in itself; the checks below then judge the frames recorded so far.
    for (int i = 0; i < 10000; ++i) {
        frames = sent.frames();
        if (!frames.empty() && frames.back().address == 0x3FE) {
            break;
        }
        std::this_thread::sleep_for(1ms);
    }
    // Only ARM and DISARM matter here. A completion queues its three ARM back to back, so the
    // first ARM after any DISARM opens a run of at least three: a lone ARM there would be one from
    // before the disarm. The one exception is a disarm that comes while the run is going out: the
    // rest of the run is withdrawn and that disarm's DISARMs follow at once.
    std::vector<comms_packet_types> order;
    for (const auto& f : frames) {
        if (f.packet_type == COMMS_PACKET_TYPE_ARM || f.packet_type == COMMS_PACKET_TYPE_DISARM) {
            order.push_back(f.packet_type);
        }
    }
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), COMMS_PACKET_TYPE_DISARM);
    int runs_checked = 0;
    // Starts at 1 because each step looks back at order[i - 1]. For DISARM, ARM, ARM, ARM, ARM,
    // DISARM the run is found at i = 1 with length 4; the later ARMs of that run are skipped
    // because an ARM precedes them.
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (order[i] == COMMS_PACKET_TYPE_ARM && order[i - 1] == COMMS_PACKET_TYPE_DISARM) {
            std::size_t run = 0;
            while (i + run < order.size() && order[i + run] == COMMS_PACKET_TYPE_ARM) {
                ++run;
            }
            if (run < 3) {
                // order ends with a DISARM, so something follows the run
                EXPECT_EQ(order[i + run], COMMS_PACKET_TYPE_DISARM) << "an ARM run cut short at " << i;
            } else {
                ++runs_checked;
            }
        }
    }
    // An ARM still queued when its round's disarm came is withdrawn, so some rounds show none.
    EXPECT_GE(runs_checked, 20);
    // The dispatcher is drained on both sides of stop(), so callbacks posted up to then and during
    // the stop run while the objects they may use still exist.
    ui.run_until_idle();
    mux.stop();
    ui.run_until_idle();
}

}  // namespace
}  // namespace Skorvan
