/*
 * Covers the timecode arithmetic: carrying a snapshot's reported time forward, finding the time at
 * which the carrier was lost, formatting seconds as text and grading signal quality. Snapshots are
 * plain records that the tests fill by hand, and the utilities write their result back into
 * time_interpolated, which is also the value to_string prints. A manual clock stands in for real
 * time, so elapsed time is exact and nothing sleeps.
 */
#include "firing/timecode_quality.h"
#include "clocks/timecode_snapshot.h"
#include "clocks/timecode_utils.h"

#include "support/manual_time_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Skorvan {
namespace {

TEST(timecode_snapshot, a_copy_keeps_its_kind_fields_and_text_form)
{
    smpte_timecode_snapshot smpte;
    smpte.time_interpolated = 3725.5;
    smpte.quality = 87.5;
    smpte.ff_id = 9;
    const auto copy = smpte.copy();
    // The copy is held through the base type, so the cast shows that the derived kind survived; it
    // must pass before the copy is dereferenced below.
    ASSERT_NE(dynamic_cast<smpte_timecode_snapshot*>(copy.get()), nullptr);
    EXPECT_NE(copy.get(), &smpte);
    EXPECT_EQ(copy->quality, 87.5);
    EXPECT_EQ(copy->ff_id, 9);
    EXPECT_EQ(copy->to_string(), "01:02:05:500");

    timecode_snapshot fsk;
    fsk.time_interpolated = 12.3456;
    // The base form is plain seconds rounded to three decimals and zero-padded to eight
    // characters: 12.3456 becomes 0012.346.
    EXPECT_EQ(fsk.copy()->to_string(), "0012.346");
    EXPECT_EQ(dynamic_cast<smpte_timecode_snapshot*>(fsk.copy().get()), nullptr);
}

TEST(timecode_utils, update_time_carries_the_reported_time_forward_at_the_reported_rate)
{
    testing::manual_monotonic_time_source clock;
    timecode_snapshot s;
    s.local_timebase_ticks = timecode_utils::local_ticks(clock);
    s.time = 100.0;
    s.rate = 1.0;
    clock.advance(std::chrono::milliseconds(2'500));
    EXPECT_DOUBLE_EQ(timecode_utils::update_time(s, clock), 102.5);
    EXPECT_DOUBLE_EQ(s.time_interpolated, 102.5);

    s.rate = 0.5;
    // The result is worked out from the reported time, not from the last interpolated one: 100 +
    // 2.5 * 0.5 = 101.25, where building on 102.5 would give 103.75. Repeated calls therefore
    // don't accumulate.
    EXPECT_DOUBLE_EQ(timecode_utils::update_time(s, clock), 101.25);

    s.rate = 0.0;  // a stopped source never moves, however long it is carried
    clock.advance(std::chrono::hours(5));
    EXPECT_EQ(timecode_utils::update_time(s, clock), 100.0);

    // 100 ns resolution: 1 tick at rate 1 is 1e-7 s.
    s.rate = 1.0;
    // Setting the stamp one tick back stands for one tick of elapsed time without moving the
    // clock.
    s.local_timebase_ticks = timecode_utils::local_ticks(clock) - 1;
    EXPECT_NEAR(timecode_utils::update_time(s, clock) - 100.0, 1e-7, 1e-12);
}

// Expected values follow time + (last_carrier_change_ms - time_update_ms) / 1000 * rate, with the
// difference taken as a signed 32-bit number and the result capped at carried.
struct lost_case {
    const char* name;
    std::uint32_t last_carrier_change_ms;
    std::uint32_t time_update_ms;
    double rate;
    double time;
    double carried;  // the snapshot's present reading before the call
    double expected;
};

class time_lost : public ::testing::TestWithParam<lost_case> {};

TEST_P(time_lost, is_the_timecode_time_at_the_last_carrier_change)
{
    const lost_case& c = GetParam();
    timecode_snapshot s;
    s.last_carrier_change_ms = c.last_carrier_change_ms;
    s.time_update_ms = c.time_update_ms;
    s.rate = c.rate;
    s.time = c.time;
    s.time_interpolated = c.carried;
    EXPECT_DOUBLE_EQ(timecode_utils::get_time_lost(s), c.expected);
    // The result also replaces the carried reading in the snapshot, so the caller's copy changes.
    EXPECT_DOUBLE_EQ(s.time_interpolated, c.expected);
}

// Traced: 0x10 - 0xFFFFFFF0 wraps to 32 ms, giving 10.032; 4000 - 5000 is -1000 ms, giving 9.0;
// 900 s would give 910 but stops at the carried 10.75; 2000 ms at rate 0.5 adds one second.
INSTANTIATE_TEST_SUITE_P(
    table, time_lost,
    ::testing::Values(lost_case{"one_second_after_the_update", 5000, 4000, 1.0, 10.0, 12.0, 11.0},
                      lost_case{"across_a_counter_wrap", 0x00000010U, 0xFFFFFFF0U, 1.0, 10.0, 12.0, 10.032},
                      // Unsigned, this would be 49.7 days ahead and pass every pending cue.
                      lost_case{"a_change_just_before_the_update", 4000, 5000, 1.0, 10.0, 12.0, 9.0},
                      lost_case{"never_past_the_present_reading", 900'000, 0, 1.0, 10.0, 10.75, 10.75},
                      lost_case{"scaled_by_the_rate", 6000, 4000, 0.5, 10.0, 12.0, 11.0}),
    [](const ::testing::TestParamInfo<lost_case>& info) { return std::string(info.param.name); });

struct hms_case {
    double seconds;
    bool drop_frame;
    const char* expected;
};

// 3599.9999 must not round up to the next hour, yet 3723.04 must give 040 although its double lies
// just below. Hours do not wrap at 24, each group of a negative time carries its own sign, and NaN
// prints as zero.
TEST(timecode_utils, seconds_to_hhmmssnnn_truncates_every_group)
{
    const hms_case cases[] = {
        {3725.5, false, "01:02:05:500"},
        {0.0, true, "00:00:00;000"},
        {3599.9999, false, "00:59:59:999"},
        {3723.04, true, "01:02:03;040"},  // 3723.0399999... as a double
        {12.1, false, "00:00:12:100"},
        {86399.25, true, "23:59:59;250"},
        {360000.0, false, "100:00:00:000"},
        {-61.5, false, "00:-01:-01:-500"},
        {std::numeric_limits<double>::quiet_NaN(), false, "00:00:00:000"},
    };
    for (const hms_case& c : cases) {
        EXPECT_EQ(timecode_utils::seconds_to_hhmmssnnn(c.seconds, c.drop_frame), c.expected) << c.seconds;
    }
}

struct quality_case {
    double pct;
    bool valid;
    const char* text;
    std::int32_t index;
    double used;
    std::uint32_t argb;
};

// The lower bounds 95, 80, 70 and 60 are inclusive. An invalid reading is graded first: 99.0 comes
// back as index 0 with the percentage used set to 0.
TEST(timecode_quality, grades_by_the_first_matching_row)
{
    const quality_case cases[] = {
        {99.0, false, "Check signal quality", 0, 0.0, timecode_quality::red_argb},
        {95.0, true, "Excellent", 4, 95.0, timecode_quality::dark_green_argb},
        {94.9, true, "Good", 3, 94.9, timecode_quality::dark_green_argb},
        {80.0, true, "Good", 3, 80.0, timecode_quality::dark_green_argb},
        {70.0, true, "Fair", 2, 70.0, timecode_quality::dark_green_argb},
        {69.99, true, "Low", 1, 69.99, timecode_quality::orange_argb},
        {60.0, true, "Low", 1, 60.0, timecode_quality::orange_argb},
        {59.9, true, "Check signal quality", 0, 59.9, timecode_quality::red_argb},
    };
    for (const quality_case& c : cases) {
        const timecode_quality_result r = timecode_quality::get_quality(c.pct, c.valid);
        EXPECT_EQ(r.quality_string, c.text) << c.pct;
        EXPECT_EQ(r.quality_index, c.index) << c.pct;
        EXPECT_EQ(r.quality_pct, c.used) << c.pct;
        EXPECT_EQ(r.severity_colour.solid_argb, c.argb) << c.pct;
        EXPECT_EQ(r.severity_colour.brush_kind, DataModels::colour_brush::kind::solid);
    }
    // NaN compares false with every bound and must end in the lowest grade. It stays out of the
    // table because an equality check on the percentage cannot hold for NaN.
    const auto not_a_number = timecode_quality::get_quality(std::numeric_limits<double>::quiet_NaN(), true);
    EXPECT_EQ(not_a_number.quality_index, 0);
}

}  // namespace
}  // namespace Skorvan
