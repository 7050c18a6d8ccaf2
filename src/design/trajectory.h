#pragma once

// The flight of a shell that fails to burst: integrated with air drag, gravity and a tail wind at
// a fixed time step until it falls below the ground, to find how far from the mortar it comes
// down. Free functions of no state; safe on any thread.
//
//     const double cd = trajectory::drag_coefficient(75.0);          // 75 mm shell
//     auto flight = trajectory::trajectory_compute_radius(0.0, 60.0, 75.0, 0.2, 0.075,
//                                                        trajectory::air_density, cd, 0.0,
//                                                        trajectory::time_step);
//     // flight->x_position == 68 (metres), flight->total_time == 8.4 (seconds)

#include <optional>

namespace Skorvan {

// One flight, rounded for showing: distances to whole metres, times to tenths of a second, ties to
// the even neighbour.
struct trajectory_result {
    double x_position = 0.0;      // metres from the mortar where it comes down
    double lift_time = 0.0;       // seconds until it was highest
    double height_reached = 0.0;  // metres above the ground at its highest
    double total_time = 0.0;      // seconds until it came down

    bool operator==(const trajectory_result&) const = default;
};

namespace trajectory {

inline constexpr double gravity = 9.805;      // metres per second squared
inline constexpr double air_density = 1.22;   // kilograms per cubic metre
inline constexpr double time_step = 0.01;     // seconds
inline constexpr double miles_per_hour_per_metre_per_second = 2.237;
// Above it a variance is refused; below 0 too.
inline constexpr double variance_largest = 8.0;

double degrees_to_radians(double degrees);

// Rounded at `decimals` places (0 or 1 here), a tie going to the even neighbour: 2.5 -> 2,
// 0.25 -> 0.2.
double round_half_even(double value, int decimals);

// Launch at `angle_degrees` from the horizontal (0 left, 90 up), from `height` metres above the
// ground, with `wind_speed` metres per second blowing along the flight. None when the shell is
// lifted rather than pulled down (drag upwards at least its weight), which no real shell is; a
// height below 0 is no flight at all and gives all zeros.
std::optional<trajectory_result> trajectory_compute_radius(double height, double muzzle_velocity, double angle_degrees,
                                                           double mass_kg, double diameter_m, double density,
                                                           double drag_coefficient, double wind_speed, double dt);

// The drag coefficient of a round shell of this diameter, an empirical fit: 0.89 - 0.09 ln d.
double drag_coefficient(double diameter_mm);

// The angle a cue's flight is computed at: a shell fired to the right (above 90) comes down as far
// as its mirror image on the left, and one fired straight up is tilted by the variance, since no
// mortar stands exactly upright.
double flight_angle(double cue_angle, double variance);

}  // namespace trajectory
}  // namespace Skorvan
