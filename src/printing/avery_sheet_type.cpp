/*
 * Adds a user's adjustment to a base length, dropping non-finite adjustments first so that one bad
 * setting cannot spread through the layout.
 */
#include "printing/avery_sheet_type.h"

#include <algorithm>
#include <cmath>

namespace Skorvan {

namespace {

double finite_or_zero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

}  // namespace

double sheet_length(double base_dips, double adjustment_dips)
{
    // Base 22 with adjustment -30 gives -8, raised to 0.
    return std::max(0.0, finite_or_zero(adjustment_dips) + base_dips);
}

double sheet_gap(double base_dips, double adjustment_dips)
{
    return finite_or_zero(adjustment_dips) + base_dips;
}

}  // namespace Skorvan
