/*
 * Pins how fire timer pause points are compared, sorted and turned into text. A table of value
 * pairs goes through compare_to in both directions, so each row checks an order and its mirror
 * image. The other tests build points on the spot to cover null and NaN, the time text a point
 * carries, and the text of a point and of the state that holds it. The time text depends on the
 * current number formatter, which one test replaces and puts back before it ends.
 */
#include "model/fire_timer_pause_point.h"
#include "model/fire_timer_state.h"
#include "model/number_formatter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace Skorvan::DataModels {
namespace {

struct compare_case {
    double a_time;
    fire_timer_pause_reasons a_reason;
    double b_time;
    fire_timer_pause_reasons b_reason;
    int expected_sign;
};

class pause_point_compare : public ::testing::TestWithParam<compare_case> {};

TEST_P(pause_point_compare, orders_by_whole_milliseconds_then_reason)
{
    const compare_case& c = GetParam();
    const fire_timer_pause_point a("a", c.a_time, c.a_reason);
    const fire_timer_pause_point b("b", c.b_time, c.b_reason);
    const int result = a.compare_to(&b);
    // Reduces the result to -1, 0 or 1, so the table relies on the sign of compare_to and not on
    // its magnitude.
    EXPECT_EQ((result > 0) - (result < 0), c.expected_sign);
    const int reverse = b.compare_to(&a);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.expected_sign);
}

constexpr double huge = 1e300;

// Times count in milliseconds cut toward zero: 10.0004 gives 10000, equal to 10.0, so the reason
// decides, and -0.0009 gives 0 where rounding or flooring would give -1.
INSTANTIATE_TEST_SUITE_P(
    table, pause_point_compare,
    ::testing::Values(
        compare_case{10.0004, fire_timer_pause_reason_script_manual_resume, 10.0, fire_timer_pause_reason_initial_manual_start, 1},
        compare_case{10.0004, fire_timer_pause_reason_initial_manual_start, 10.0, fire_timer_pause_reason_initial_manual_start, 0},
        compare_case{9.999, fire_timer_pause_reason_loss_auto_resume, 10.0, fire_timer_pause_reason_none, -1},
        // Millisecond values far outside 32 bits, and far apart: a subtraction would overflow.
        compare_case{3'000'000.0, fire_timer_pause_reason_none, -3'000'000.0, fire_timer_pause_reason_none, 1},
        compare_case{huge, fire_timer_pause_reason_none, -huge, fire_timer_pause_reason_none, 1},
        compare_case{-0.0009, fire_timer_pause_reason_none, 0.0, fire_timer_pause_reason_none, 0}));

TEST(pause_point, no_other_point_sorts_first_and_nan_sorts_last)
{
    const fire_timer_pause_point a("a", 1.0, fire_timer_pause_reason_none);
    EXPECT_GT(a.compare_to(nullptr), 0);

    // The input is the exact reverse of the expected order, so a sort that leaves the list alone
    // fails.
    fire_timer_pause_point_list list{
        std::make_shared<const fire_timer_pause_point>("nan", std::numeric_limits<double>::quiet_NaN(), fire_timer_pause_reason_none),
        std::make_shared<const fire_timer_pause_point>("one", 1.0, fire_timer_pause_reason_none),
        nullptr};
    sort_pause_points(list);
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(list[1]->hint, "one");
    EXPECT_EQ(list[2]->hint, "nan");
}

TEST(pause_point, time_text_has_four_integer_digits_and_three_decimals)
{
    EXPECT_EQ(fire_timer_pause_point("", 5.0, fire_timer_pause_reason_none).pause_time_str, "0005.000");
    EXPECT_EQ(fire_timer_pause_point("", -1.5, fire_timer_pause_reason_none).pause_time_str, "-0001.500");
    // The text rounds to the nearest millisecond, 12.3456 to 12.346, whereas compare_to cuts the
    // rest off.
    EXPECT_EQ(fire_timer_pause_point("", 12.3456, fire_timer_pause_reason_none).pause_time_str, "0012.346");
    EXPECT_EQ(fire_timer_pause_point("", 123456.5, fire_timer_pause_reason_none).pause_time_str, "123456.500");

    number_formatter::set_current(number_formatter(","));
    EXPECT_EQ(fire_timer_pause_point("", 5.25, fire_timer_pause_reason_none).pause_time_str, "0005,250");
    // Other tests expect a point as the separator. The check above is an EXPECT, which carries on
    // after a mismatch, so this line still runs.
    number_formatter::set_current(number_formatter("."));
}

TEST(pause_point, text_forms_name_the_reason_and_the_first_point)
{
    const auto script = std::make_shared<const fire_timer_pause_point>("Interval", 30.0, fire_timer_pause_reason_script_manual_resume);
    EXPECT_EQ(script->to_string(), "hint: Interval, time: 0030.000, reason: fire_timer_pause_reason_script_manual_resume");

    // This constructor takes a date and time in place of a reason and sets the reason itself. The
    // clock differs on each run, so only the label in the text is checked.
    const fire_timer_pause_point timed("Auto", 0.0, std::chrono::system_clock::now());
    EXPECT_EQ(timed.reason, fire_timer_pause_reason_initial_date_time_start);
    EXPECT_NE(timed.to_string().find(", date/time: "), std::string::npos);

    fire_timer_state state;
    state.rate = 1.0;
    state.time = 2.5;
    state.clock_changes = 3;
    EXPECT_EQ(state.to_string(), "fire_timer_state clock_changes: 3, rate: 1, time: 0002.500, pauses: 0");
    state.pause_points.push_back(script);
    EXPECT_EQ(state.to_string(), "fire_timer_state clock_changes: 3, rate: 1, time: 0002.500, pauses: 1, first_pause: " +
                                     script->to_string());
}

}  // namespace
}  // namespace Skorvan::DataModels
