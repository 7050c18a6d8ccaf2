// The flight of a shell that fails to burst: the worked flights, the cases that give no flight or
// none at all, the rounding of the figures and the angle a cue's flight is computed at.
#include "design/trajectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

// Flies a known shell through trajectory_compute_radius and compares distance, height and times
// with worked figures. The fly helper fixes the muzzle velocity at 60 m/s and converts grams,
// millimetres and miles per hour to kilograms, metres and metres per second, the last with this
// factor. Further tests take drag, angle conversion, rounding and the choice of flight angle one
// by one, and the last feeds a chosen angle back into fly.
constexpr double mph = 1.0 / trajectory::miles_per_hour_per_metre_per_second;

struct shell {
    double mass_g;
    double diameter_mm;
};

// The two calls want different units for the diameter: drag_coefficient takes 75.0 in millimetres,
// the flight 0.075 in metres.
std::optional<trajectory_result> fly(shell s, double angle, double height = 0.0, double wind_mph = 0.0)
{
    return trajectory::trajectory_compute_radius(height, 60.0, angle, s.mass_g / 1000.0, s.diameter_mm / 1000.0,
                                                 trajectory::air_density, trajectory::drag_coefficient(s.diameter_mm),
                                                 wind_mph * mph, trajectory::time_step);
}

TEST(trajectory_test, the_worked_flights_come_down_where_the_table_says)
{
    constexpr shell shell_75{200.0, 75.0};
    struct row {
        std::string flight;
        std::optional<trajectory_result> flown;
        std::optional<trajectory_result> expected;
    };
    // Zeros and an empty result mean different things: a start below the ground is a flight that
    // is over at once, while the 1 g shell gives no result. Distance and height come in whole
    // metres, times in tenths of a second. The tail wind carries the landing from 68 to 88 m.
    const std::vector<row> table{
        {"75 degrees", fly(shell_75, 75.0), trajectory_result{68, 3.8, 86, 8.4}},
        {"60 degrees", fly(shell_75, 60.0), trajectory_result{117, 3.4, 71, 7.6}},
        {"85 degrees", fly(shell_75, 85.0), trajectory_result{24, 3.9, 91, 8.7}},
        {"75 degrees, 10 mph tail wind", fly(shell_75, 75.0, 0.0, 10.0), trajectory_result{88, 3.8, 87, 8.5}},
        {"from below the ground", fly(shell_75, 75.0, -1.0), trajectory_result{0, 0, 0, 0}},
        {"a 1 g shell the air lifts", fly(shell{1.0, 100.0}, 75.0), std::nullopt},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.flight);
        // This has to be an ASSERT: the checks below dereference flown, which must not happen when
        // it is empty.
        ASSERT_EQ(r.flown.has_value(), r.expected.has_value());
        if (r.expected) {
            EXPECT_EQ(r.flown->x_position, r.expected->x_position);
            EXPECT_EQ(r.flown->height_reached, r.expected->height_reached);
            EXPECT_DOUBLE_EQ(r.flown->lift_time, r.expected->lift_time);
            EXPECT_DOUBLE_EQ(r.flown->total_time, r.expected->total_time);
        }
    }
    const auto straight_up = fly(shell_75, 90.0);
    ASSERT_TRUE(straight_up);
    EXPECT_EQ(straight_up->x_position, 0.0) << "straight up comes down on the mortar";
    // Minus zero equals zero, so the check above would pass for a tiny negative distance rounded
    // to -0.0; the sign needs a check of its own.
    EXPECT_FALSE(std::signbit(straight_up->x_position));
}

TEST(trajectory_test, the_drag_of_a_75_mm_shell_is_about_one_half_and_degrees_turn_into_radians)
{
    EXPECT_NEAR(trajectory::drag_coefficient(75.0), 0.501, 0.0005);
    EXPECT_DOUBLE_EQ(trajectory::degrees_to_radians(180.0), M_PI);
    EXPECT_DOUBLE_EQ(trajectory::degrees_to_radians(90.0), M_PI / 2.0);
}

TEST(trajectory_test, figures_round_halves_to_the_even_neighbour)
{
    struct row {
        double value;
        int decimals;
        double rounded;
    };
    // The halves 2.5, 0.25 and 0.75 are exact in binary, so they are true ties and not values
    // slightly to one side. 0.25 goes down to 0.2 and 0.75 up to 0.8, each to the even digit.
    for (const row& r : std::vector<row>{{2.5, 0, 2.0}, {3.5, 0, 4.0}, {-2.5, 0, -2.0}, {2.6, 0, 3.0},
                                         {0.25, 1, 0.2}, {0.75, 1, 0.8}, {8.41, 1, 8.4}}) {
        EXPECT_DOUBLE_EQ(trajectory::round_half_even(r.value, r.decimals), r.rounded) << r.value;
    }
}

TEST(trajectory_test, a_flight_that_cannot_end_gives_no_result)
{
    // With a step of 0.0 the time never advances and the shell never lands, so the function has to
    // return empty instead of looping on.
    EXPECT_FALSE(trajectory::trajectory_compute_radius(0.0, 60.0, 75.0, 0.2, 0.075, 1.22, 0.5, 0.0, 0.0))
        << "no time step, no flight";
}

TEST(trajectory_test, a_cue_to_the_right_flies_as_its_mirror_and_one_straight_up_leans_by_the_variance)
{
    struct row {
        double cue_angle;
        double variance;
        double flown;
    };
    // Angles above 90 become 180 minus the angle, so 120 flies as 60. The variance counts only at
    // exactly 90, giving 90 - 5 = 85; even 89.9 is left as it is.
    for (const row& r : std::vector<row>{{120.0, 0.0, 60.0}, {120.0, 5.0, 60.0}, {90.0, 0.0, 90.0},
                                         {90.0, 5.0, 85.0}, {89.9, 5.0, 89.9}, {180.0, 3.0, 0.0},
                                         {0.0, 3.0, 0.0}}) {
        EXPECT_DOUBLE_EQ(trajectory::flight_angle(r.cue_angle, r.variance), r.flown)
            << r.cue_angle << " with variance " << r.variance;
    }
    EXPECT_EQ(fly(shell{200.0, 75.0}, trajectory::flight_angle(120.0, 0.0)), fly(shell{200.0, 75.0}, 60.0));
}

}  // namespace
}  // namespace Skorvan
