#pragma once

namespace Skorvan::DataModels {

// printf rounds a value lying exactly halfway between two neighbours to the even one: 2.5 with no
// decimals is "2", 2.25 with one is "2.2". The number texts users read round such a tie away from
// zero ("3", "2.3"). Only values a double holds exactly can be ties: 2.675 is stored a little
// below the half and rightly stays "2.67".

// `value` moved to the next double away from zero when it lies exactly halfway at `decimals`
// places after the point (a negative count rounds before it: -2 to hundreds), so that printf's
// rounding of the result goes away from zero; any other value unchanged.
double tie_away_from_zero(double value, int decimals);

// The power of ten of the first significant digit: 1234.5 -> 3, 0.05 -> -2, 0 -> 0. Rounding to
// n significant digits is rounding at n - 1 - decimal_exponent(value) decimals.
int decimal_exponent(double value);

}  // namespace Skorvan::DataModels
