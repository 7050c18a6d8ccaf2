/*
 * Stores and loads a pause point and formats its time as zero-padded text.
 */
#include "model/fire_file_pause_point.h"

#include "model/decimal_rounding.h"

#include "model/json_record.h"

#include <cmath>
#include <cstdio>

namespace Skorvan::DataModels {

namespace {

template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    v.field("hint", self.hint)
        .field("pause_point", self.pause_point)
        .field("pause_type", self.pause_type);
}

}  // namespace

void fire_file_pause_point::write_json(json_writer& out) const
{
    members(*this, out);
}

void fire_file_pause_point::read_json(json_reader& in)
{
    members(*this, in);
}

std::string fire_file_pause_point::pause_point_str() const
{
    if (!std::isfinite(pause_point)) {
        return std::isnan(pause_point) ? "NaN" : (pause_point > 0 ? "Infinity" : "-Infinity");
    }
    // The sign goes in front of the zero padding: -12.5 -> "-0012.500".
    const double magnitude = std::fabs(pause_point);
    // The largest double has 309 integer digits, so with the point, three decimals and the closing
    // null it fits.
    char digits[400];
    // Width 8 counts four digits, the point and three decimals. The tie 0.0625 is nudged up first
    // and gives "0000.063".
    std::snprintf(digits, sizeof digits, "%08.3f", tie_away_from_zero(magnitude, 3));
    std::string text(digits);
    // A value that rounds to zero loses its sign: -0.0001 gives "0000.000".
    const bool shows_nonzero = text.find_first_not_of("0.") != std::string::npos;
    return (std::signbit(pause_point) && shows_nonzero) ? "-" + text : text;
}

}  // namespace Skorvan::DataModels
