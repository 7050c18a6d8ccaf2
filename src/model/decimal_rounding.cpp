#include "model/decimal_rounding.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Skorvan::DataModels {

namespace {

constexpr int mantissa_bits = 53;
constexpr int largest_exact_power_of_ten = 22;  // 1e22 is the largest power of ten a double holds

// A double with b binary places after the point (its last set bit at 2^-b) has exactly b decimal
// places, the last of them a 5. So it is a tie at `decimals` places exactly when b = decimals + 1.
bool is_tie_after_point(double magnitude, int decimals)
{
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, mantissa_bits));
    const int binary_places = mantissa_bits - exponent - std::countr_zero(mantissa);
    return binary_places == decimals + 1;
}

// Rounding before the point: a tie is a whole number whose remainder by the rounding unit is
// exactly half of it. Beyond 1e22 no unit is held exactly; such rounding is left to printf.
bool is_tie_before_point(double magnitude, int places)
{
    if (places > largest_exact_power_of_ten) {
        return false;
    }
    const double unit = std::pow(10.0, places);
    return std::fmod(magnitude, unit) == unit / 2;
}

}  // namespace

double tie_away_from_zero(double value, int decimals)
{
    if (value == 0.0 || !std::isfinite(value)) {
        return value;
    }
    const double magnitude = std::fabs(value);
    const bool tie = decimals >= 0 ? is_tie_after_point(magnitude, decimals) : is_tie_before_point(magnitude, -decimals);
    return tie ? std::nextafter(value, std::copysign(INFINITY, value)) : value;
}

int decimal_exponent(double value)
{
    if (value == 0.0 || !std::isfinite(value)) {
        return 0;
    }
    // Seventeen significant digits tell every double apart, so the exponent printed is the value's
    // own and never that of a neighbour it rounds up to.
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%.16e", value);
    const char* e = std::strchr(text.data(), 'e');
    return e ? std::atoi(e + 1) : 0;
}

}  // namespace Skorvan::DataModels
