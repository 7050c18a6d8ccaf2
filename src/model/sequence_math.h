#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace Skorvan::DataModels {

// Arithmetic the cue generator and the cues share. Indexes and angles wrap by positive modulo;
// cue times keep thousandths with halves going to the even neighbour.

// ((a mod n) + n) mod n: 0 .. n-1 for any a. A modulus of 0 is refused, never computed.
inline std::int32_t positive_modulo(std::int32_t a, std::int32_t n)
{
    if (n == 0) {
        throw std::domain_error("Positive modulo by 0");
    }
    // In 64 bits so that neither a + n nor INT32_MIN % -1 can overflow.
    const std::int64_t wide_n = n;
    return static_cast<std::int32_t>(((a % wide_n) + wide_n) % wide_n);
}

// The same with the floating-point remainder: -30 mod 360 -> 330, 370 mod 360 -> 10.
inline double positive_modulo(double a, double n)
{
    if (n == 0.0) {
        throw std::domain_error("Positive modulo by 0");
    }
    return std::fmod(std::fmod(a, n) + n, n);
}

// The angle mirrored left to right: 30 -> 150, 200 -> 340.
inline double angle_mirror_horizontal(double angle)
{
    return angle <= 180.0 ? 180.0 - angle : 540.0 - angle;
}

// Times 1000, to the nearest integer with a half going to the even one, divided by 1000:
// 0.0625 -> 0.062, 0.1875 -> 0.188.
inline double round_to_thousandths_half_even(double value)
{
    const double scaled = value * 1000.0;
    double rounded = std::round(scaled);  // halves away from zero
    if (std::fabs(scaled - std::trunc(scaled)) == 0.5) {
        rounded = 2.0 * std::round(scaled / 2.0);
    }
    return rounded / 1000.0;
}

}  // namespace Skorvan::DataModels
