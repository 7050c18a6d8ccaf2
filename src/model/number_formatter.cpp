/*
 * Writes a double as text in two steps: the value is rounded and printed with a point, then the
 * point is swapped for the formatter's separator. general_number_text runs this on a copy of one
 * process-wide formatter, which set_current replaces under the same mutex that current takes.
 */
#include "model/number_formatter.h"

#include "model/decimal_rounding.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <utility>

namespace Skorvan::DataModels {

namespace {

constexpr int significant_digits = 15;

std::mutex current_mutex;  // guards current_formatter
number_formatter current_formatter;

}  // namespace

number_formatter::number_formatter(std::string decimal_separator) : decimal_separator_(std::move(decimal_separator)) {}

std::string number_formatter::general(double value) const
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == 0.0) {
        return "0";  // also for -0.0, which users never mean
    }
    char buffer[40];
    // The second argument is the number of decimals that leaves 15 significant digits: an exponent
    // of 3, as in 1234.5, gives 15 - 1 - 3 = 11. %G then drops trailing zeros and turns to an
    // exponent below 1E-04 or from 1E+15 up.
    const int length = std::snprintf(buffer, sizeof buffer, "%.*G", significant_digits,
                                     tie_away_from_zero(value, significant_digits - 1 - decimal_exponent(value)));
    std::string text(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimal_separator_);
    }
    return text;
}

number_formatter number_formatter::current()
{
    // Returning a copy lets the caller format after the lock is released, even while another
    // thread sets a new formatter.
    std::lock_guard lock(current_mutex);
    return current_formatter;
}

void number_formatter::set_current(number_formatter formatter)
{
    std::lock_guard lock(current_mutex);
    current_formatter = std::move(formatter);
}

std::string general_number_text(double value)
{
    return number_formatter::current().general(value);
}

}  // namespace Skorvan::DataModels
