#include "design/trajectory.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace Skorvan::trajectory {

namespace {

// A day of flight at the usual step; ballistic data that keeps a shell up longer is nonsense.
constexpr std::int64_t longest_flight_steps = 8'640'000;

}  // namespace

// Halves go to the even neighbour under the default rounding mode.
double round_half_even(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

double degrees_to_radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

std::optional<trajectory_result> trajectory_compute_radius(double height, double muzzle_velocity, double angle_degrees,
                                                           double mass_kg, double diameter_m, double density,
                                                           double drag_coefficient, double wind_speed, double dt)
{
    if (height < 0.0) {
        return trajectory_result{};
    }
    if (!(dt > 0.0)) {
        return std::nullopt;
    }
    const double radius = diameter_m / 2.0;
    const double drag = 0.5 * density * drag_coefficient * std::numbers::pi * radius * radius;
    const double theta = degrees_to_radians(angle_degrees);
    double x = 0.0;
    double y = height;
    double t = 0.0;
    double vx = muzzle_velocity * std::cos(theta);
    double vy = muzzle_velocity * std::sin(theta);
    // The first step takes the launch speed itself, not the speed through the moving air.
    double v = muzzle_velocity;
    double highest = 0.0;
    double highest_at = 0.0;
    const double half_dt_squared = 0.5 * dt * dt;
    std::int64_t steps = 0;
    do {
        if (++steps > longest_flight_steps) {
            return std::nullopt;  // data no shell has (a mass of tonnes, say): never lands
        }
        const double ax = -drag * (vx - wind_speed) * v / mass_kg;
        const double fy = -drag * vy * v - mass_kg * gravity;
        if (fy >= 0.0) {
            return std::nullopt;
        }
        const double ay = fy / mass_kg;
        t += dt;
        x += vx * dt + ax * half_dt_squared;
        vx += ax * dt;
        y += vy * dt + ay * half_dt_squared;
        vy += ay * dt;
        const double air_vx = vx - wind_speed;
        v = std::sqrt(air_vx * air_vx + vy * vy);
        if (y > highest) {
            highest = y;
            highest_at = t;
        }
    } while (y >= 0.0);
    return trajectory_result{round_half_even(x, 0), round_half_even(highest_at, 1), round_half_even(highest, 0),
                             round_half_even(t, 1)};
}

double drag_coefficient(double diameter_mm) { return 0.89 - 0.09 * std::log(diameter_mm); }

double flight_angle(double cue_angle, double variance)
{
    double a = cue_angle;
    if (a > 90.0) {
        a = 180.0 - a;
    }
    if (a == 90.0) {
        a = 90.0 - variance;
    }
    return a;
}

}  // namespace Skorvan::trajectory
