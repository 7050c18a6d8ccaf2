#include "model/show_time_text.h"

#include "model/decimal_rounding.h"
#include "model/number_formatter.h"

#include <cmath>
#include <cstdio>

namespace Skorvan::DataModels {

namespace {

std::string fixed_time_text(double seconds, int integer_digits)
{
    const number_formatter formatter = number_formatter::current();
    if (!std::isfinite(seconds)) {
        return formatter.general(seconds);
    }
    // The width counts the sign, so a negative time gets one more place to keep its digits.
    char buffer[400];
    const int width = integer_digits + 4 + (seconds < 0.0 ? 1 : 0);
    const int length = std::snprintf(buffer, sizeof buffer, "%0*.3f", width, tie_away_from_zero(seconds, 3));
    std::string text(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
    // A tiny negative value rounds to zero and is shown as zero.
    if (text.starts_with('-') && text.find_first_not_of("0.", 1) == std::string::npos) {
        text.erase(0, 1);
    }
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, formatter.decimal_separator());
    }
    return text;
}

}  // namespace

std::string show_time_text(double seconds) { return fixed_time_text(seconds, 4); }

std::string time_line_time_text(double seconds) { return fixed_time_text(seconds, 5); }

}  // namespace Skorvan::DataModels
