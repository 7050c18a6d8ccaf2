/*
 * Runs the FSK and SMPTE clocks with their real poller threads against fake units that count how
 * often they are updated. Tests wait for these counts instead of sleeping, so a slow machine
 * delays them without changing the outcome. Each clock is a local of its test and the units belong
 * to the fixture, so the clock and its thread are gone before the units are. The tests cover
 * registration and removal during polling, concurrent readers, failing sources and shutdown.
 */
#include "clocks/fsk_timecode_mux.h"
#include "clocks/smpte_timecode_mux.h"

#include "support/fake_timecode_source.h"
#include "support/manual_time_source.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stop_token>
#include <thread>

namespace Skorvan {
namespace {

using namespace DataModels;

// The clocks' own poller threads, run fast (1 ms) so the tests wait on polls, never on a timer.
class timecode_poller : public ::testing::Test {
protected:
    debug_log log;
    // Nothing here moves these sources, so a set timecode stands still however long the threads
    // take.
    testing::manual_monotonic_time_source monotonic;
    testing::manual_wall_time_source wall;
    testing::fake_timecode_source unit_a{0xA, monotonic};
    testing::fake_timecode_source unit_b{0xB, monotonic};

    // The options point at the fixture's own time sources, so a clock built from them must not
    // outlive the fixture.
    timecode_clock_options fast() const
    {
        timecode_clock_options options;
        options.monotonic = &monotonic;
        options.wall = &wall;
        options.poll_period = std::chrono::milliseconds(1);
        return options;
    }
};

TEST_F(timecode_poller, polls_added_sources_and_stops_polling_removed_ones)
{
    fsk_timecode_mux mux(log, fast());
    mux.add_fsk_timecode_interface(unit_a);
    ASSERT_TRUE(unit_a.wait_for_updates(3));
    mux.add_fsk_timecode_interface(unit_b);
    ASSERT_TRUE(unit_b.wait_for_updates(3));

    mux.remove_fsk_timecode_interface(unit_a);
    // Removal must leave no update of unit_a under way, so the count taken here is already final.
    // Three more updates of unit_b then prove that the poller kept running while unit_a stayed
    // untouched.
    const int a_after_removal = unit_a.updates();
    ASSERT_TRUE(unit_b.wait_for_updates(unit_b.updates() + 3));
    EXPECT_EQ(unit_a.updates(), a_after_removal);

    mux.remove_fsk_timecode_interface(unit_b);
    mux.shutdown();
}

TEST_F(timecode_poller, readers_and_registrations_race_the_poller_safely)
{
    smpte_timecode_mux mux(log, fast());
    mux.configure(true, true, 0.0);
    // The auto start reason lets the clock begin by itself, as nothing in this test calls start().
    mux.add_pause_point(std::make_shared<const fire_timer_pause_point>("", 0.0, fire_timer_pause_reason_initial_auto_start));
    unit_a.set({.time = 10.0});
    std::atomic<int> readings{0};
    {
        // The thread gets its own stop token. Leaving the block requests the stop and joins, even
        // when an assertion returns early, so the clock outlives the reader and the count is final
        // when it is checked.
        std::jthread reader([&](std::stop_token stop) {
            while (!stop.stop_requested()) {
                (void)mux.time_get();
                (void)mux.timecode_snapshot_get();
                readings.fetch_add(1);
            }
        });
        for (int round = 0; round < 20; ++round) {
            mux.add_smpte_timecode_interface(unit_a);
            mux.add_smpte_timecode_interface(unit_b);
            unit_b.set({.time = 20.0 + round, .quality = 50.0});
            // Waiting for one more update makes sure that the poller has worked with this round's
            // registrations before they are taken away.
            ASSERT_TRUE(unit_a.wait_for_updates(unit_a.updates() + 1));
            mux.remove_smpte_timecode_interface(unit_a);
            mux.remove_smpte_timecode_interface(unit_b);
        }
    }
    EXPECT_GT(readings.load(), 0);
    mux.shutdown();
}

TEST_F(timecode_poller, removing_the_followed_unit_while_polling_stops_the_clock_on_loss)
{
    fsk_timecode_mux mux(log, fast());
    mux.configure(true, false, 3);
    mux.add_pause_point(std::make_shared<const fire_timer_pause_point>("", 0.0, fire_timer_pause_reason_initial_manual_start));
    // The unit's ff_id matches the 3 given to configure(). It is set before it is registered, so
    // the clock finds its timecode at once.
    unit_a.set({.time = 8.0, .ff_id = 3});
    mux.add_fsk_timecode_interface(unit_a);
    mux.start();
    ASSERT_EQ(mux.time_get().rate, 1.0);
    ASSERT_TRUE(unit_a.wait_for_updates(2));

    mux.remove_fsk_timecode_interface(unit_a);
    // There is no wait after the removal: the very next reading must report the loss, without
    // needing another poll.
    const fire_timer_state r = mux.time_get();
    EXPECT_EQ(r.rate, 0.0);
    ASSERT_EQ(r.pause_points.size(), 1U);
    EXPECT_EQ(r.pause_points[0]->hint, "FSK Clock signal lost");
    mux.shutdown();
}

TEST_F(timecode_poller, a_failing_source_does_not_stop_the_polling)
{
    fsk_timecode_mux mux(log, fast());
    unit_a.fail_updates(true);
    mux.add_fsk_timecode_interface(unit_a);
    mux.add_fsk_timecode_interface(unit_b);
    // Failed updates are counted too, so reaching three shows that the failing unit itself is
    // asked again.
    ASSERT_TRUE(unit_a.wait_for_updates(3));
    ASSERT_TRUE(unit_b.wait_for_updates(3)) << "the source after the failing one is still asked";
    mux.remove_fsk_timecode_interface(unit_a);
    mux.remove_fsk_timecode_interface(unit_b);
}

TEST_F(timecode_poller, shutdown_joins_the_poller_and_the_clock_keeps_working)
{
    smpte_timecode_mux mux(log, fast());
    mux.add_smpte_timecode_interface(unit_a);
    ASSERT_TRUE(unit_a.wait_for_updates(1));
    mux.destroy();  // returns at once
    mux.shutdown();
    mux.shutdown();  // a second call is harmless

    // With the thread joined the count stands still, so the one explicit poll must raise it by
    // exactly one.
    const int polled = unit_a.updates();
    mux.poll_once();
    EXPECT_EQ(unit_a.updates(), polled + 1) << "only the explicit poll: no thread is left";

    mux.add_pause_point(std::make_shared<const fire_timer_pause_point>("", 0.0, fire_timer_pause_reason_initial_manual_start));
    // unit_a was never given timecode, so this start runs freely; starting and reading do not
    // depend on the thread.
    mux.start();
    EXPECT_EQ(mux.time_get().rate, 1.0);
    mux.remove_smpte_timecode_interface(unit_a);
}

TEST_F(timecode_poller, the_application_clocks_poll_at_once_on_the_real_clock)
{
    // Built without options, both clocks use their own time sources and poll period. Only the
    // first update is awaited, so the test does not depend on how long that period is.
    fsk_timecode_mux fsk(log);
    smpte_timecode_mux smpte(log);
    fsk.add_fsk_timecode_interface(unit_a);
    smpte.add_smpte_timecode_interface(unit_b);
    EXPECT_TRUE(unit_a.wait_for_updates(1));
    EXPECT_TRUE(unit_b.wait_for_updates(1));
    fsk.remove_fsk_timecode_interface(unit_a);
    smpte.remove_smpte_timecode_interface(unit_b);
}

}  // namespace
}  // namespace Skorvan
