/*
 * Runs the shared fire timer contract against the FSK timecode mux, then checks what is particular
 * to it: which fire file id it follows, how it runs without matching timecode and where it stops
 * on a loss. Each test arms the mux, sets what the fake unit reports, and reads the result back
 * through time_get and timecode_snapshot_get.
 */
#include "clocks/fsk_timecode_mux.h"

#include "support/manual_fire_clock_harness.h"
#include "support/fake_timecode_source.h"
#include "support/fire_timer_contract_test.h"

#include <gtest/gtest.h>

#include <memory>

namespace Skorvan {
namespace {

using namespace DataModels;
using std::chrono::milliseconds;

using fsk_clock_harness = testing::manual_timecode_clock_harness<fsk_timecode_mux>;

}  // namespace
}  // namespace Skorvan

namespace Skorvan::testing {
// Stands outside the anonymous namespace because a typed suite is instantiated in the namespace
// that defines it.
INSTANTIATE_TYPED_TEST_SUITE_P(fsk, fire_timer_contract_test, ::Skorvan::fsk_clock_harness);
}  // namespace Skorvan::testing

namespace Skorvan {
namespace {

class fsk_clock : public ::testing::Test {
protected:
    fsk_clock_harness h;
    // Built from the harness's clock, so it must stay declared after h.
    testing::fake_timecode_source unit{0x51, h.monotonic};

    void SetUp() override { h.mux.add_fsk_timecode_interface(unit); }
    // The unit is destroyed before the harness, so it has to leave the mux first.
    void TearDown() override { h.mux.remove_fsk_timecode_interface(unit); }

    // Leaves a single pause point at time zero. Its reason decides whether matching timecode
    // starts the show by itself or start() is needed.
    void arm(bool auto_stop, bool auto_resume, std::uint16_t ff_id, fire_timer_pause_reasons first)
    {
        h.mux.configure(auto_stop, auto_resume, ff_id);
        h.mux.clear_pause_points();
        h.mux.add_pause_point(std::make_shared<const fire_timer_pause_point>("first", 0.0, first));
    }
};

TEST_F(fsk_clock, follows_only_timecode_of_its_fire_file)
{
    arm(false, false, 7, fire_timer_pause_reason_initial_auto_start);
    unit.set({.time = 40.0, .ff_id = 8});
    EXPECT_EQ(h.mux.timecode_snapshot_get(), nullptr) << "the display shows nothing for another show's timecode";
    EXPECT_EQ(h.mux.time_get().rate, 0.0) << "and it does not start the show";

    // Only the id differs from the step above, so the id alone must account for the start.
    unit.set({.time = 40.0, .ff_id = 7});
    ASSERT_NE(h.mux.timecode_snapshot_get(), nullptr);
    const fire_timer_state r = h.mux.time_get();
    EXPECT_EQ(r.rate, 1.0);
    EXPECT_DOUBLE_EQ(r.time, 40.0) << "FSK time is fire time, with no alignment";
}

TEST_F(fsk_clock, set_ff_id_changes_which_timecode_counts)
{
    arm(false, false, 7, fire_timer_pause_reason_initial_auto_start);
    unit.set({.time = 3.0, .ff_id = 8});
    const std::int32_t before = h.mux.time_get().clock_changes;
    // The unit already reports id 8, so no new timecode is needed for the show to start.
    h.mux.set_ff_id(8);
    const fire_timer_state r = h.mux.time_get();
    EXPECT_EQ(r.rate, 1.0);
    EXPECT_EQ(r.clock_changes, before + 2) << "the id change and the start";
}

TEST_F(fsk_clock, a_start_without_its_timecode_runs_freely_from_zero_with_its_id)
{
    arm(false, false, 7, fire_timer_pause_reason_initial_manual_start);
    unit.set({.time = 40.0, .ff_id = 8});
    h.mux.start();
    h.advance(milliseconds(1'500));
    // Exactly the 1.5 seconds advanced since start(); following the other file's timecode would
    // give a time past 40.
    EXPECT_DOUBLE_EQ(h.mux.time_get().time, 1.5);
    const auto followed = h.mux.timecode_snapshot_get();
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(followed->tiu_serial, timecode_snapshot::synthetic_serial);
    EXPECT_EQ(followed->ff_id, 7);
    EXPECT_EQ(followed->quality, 101.0);
    EXPECT_EQ(followed->frame_rate, 1000.0);
}

TEST_F(fsk_clock, a_loss_places_an_fsk_loss_point)
{
    arm(true, false, 7, fire_timer_pause_reason_initial_manual_start);
    unit.set({.time = 5.0, .ff_id = 7});
    h.mux.start();
    unit.set({.time = 5.0, .time_valid = false, .ff_id = 7, .time_update_ms = 100, .last_carrier_change_ms = 350});
    h.advance(milliseconds(1'000));
    const fire_timer_state r = h.mux.time_get();
    EXPECT_EQ(r.rate, 0.0);
    // The stop lies at the last time plus the gap between the two stamps: 5.0 + (350 - 100) / 1000
    // = 5.25, not after the full second advanced.
    EXPECT_DOUBLE_EQ(r.time, 5.25);
    // The initial point at zero is gone, and only the loss point remains. With auto resume off,
    // its reason asks for a manual one.
    ASSERT_EQ(r.pause_points.size(), 1U);
    EXPECT_EQ(r.pause_points[0]->hint, "FSK Clock signal lost");
    EXPECT_EQ(r.pause_points[0]->reason, fire_timer_pause_reason_loss_manual_resume);
}

}  // namespace
}  // namespace Skorvan
