#include "model/show_time_text.h"

#include "model/number_formatter.h"

#include <cmath>
#include <cstdio>

namespace Skorvan::DataModels {

std::string show_time_text(double seconds)
{
    const number_formatter formatter = number_formatter::current();
    if (!std::isfinite(seconds)) {
        return formatter.general(seconds);
    }
    // The width counts the sign, so a negative time gets one more place to keep four digits.
    char buffer[400];
    const int width = seconds < 0.0 ? 9 : 8;
    const int length = std::snprintf(buffer, sizeof buffer, "%0*.3f", width, seconds);
    std::string text(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
    if (text == "-0000.000") {
        text = "0000.000";  // a tiny negative value rounds to zero and is shown as zero
    }
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, formatter.decimal_separator());
    }
    return text;
}

}  // namespace Skorvan::DataModels
