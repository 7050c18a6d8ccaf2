/*
 * Turns a double into text by a .NET-style format string and a culture's symbols. format_number
 * settles NaN and infinities first, then sends a letter with optional digits to format_standard
 * and other patterns to the custom formatter. The standard route takes the sign off, prints the
 * magnitude with printf in plain form, swaps in the culture's separators and puts the sign back
 * last, once the rounded digits are known. A format that cannot be used gives nullopt.
 */
#include "model/number_format_text.h"

#include "model/custom_number_format.h"
#include "model/decimal_rounding.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Skorvan::DataModels {

namespace {

constexpr int max_precision = 99;
constexpr int default_fixed_decimals = 2;
constexpr int default_exponent_decimals = 6;
constexpr int general_digits = 15;
constexpr std::size_t group_size = 3;
constexpr int round_trip_digits = 17;       // enough for every double to read back as itself
constexpr int round_trip_fixed_below = 15;  // "R" writes powers of ten from 1e15 with an exponent

struct standard_format {
    char letter;
    std::optional<int> precision;
};

// A letter optionally followed by digits is a standard format; anything else is a custom
// pattern. A precision of more than two digits is kept as 100, which no format accepts.
std::optional<standard_format> parse_standard(std::string_view format)
{
    // The cast matters: passing a negative char to the character functions is undefined. A lone
    // letter that no format uses still counts as standard and is refused later, not tried as a
    // pattern.
    if (format.empty() || !std::isalpha(static_cast<unsigned char>(format[0]))) {
        return std::nullopt;
    }
    for (const char ch : format.substr(1)) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) {
            return std::nullopt;
        }
    }
    standard_format result{format[0], std::nullopt};
    if (format.size() > 1) {
        // "N12" has three characters and gives 12; "N100" has four and gives 100. atoi needs a
        // terminated string, which a view does not promise, hence the copy.
        result.precision = format.size() > 3 ? max_precision + 1 : std::atoi(std::string(format.substr(1)).c_str());
    }
    return result;
}

// The pattern must take its precision through "*", followed by one double.
std::string printf_text(const char* pattern, int precision, double value)
{
    char buffer[512];
    const int length = std::snprintf(buffer, sizeof buffer, pattern, precision, value);
    if (length < 0) {
        return {};
    }
    // snprintf returns the length the whole text needs even when it had to cut it, so a longer
    // text is printed again into a string of that size. The extra character holds the terminator
    // and is removed afterwards.
    if (static_cast<std::size_t>(length) < sizeof buffer) {
        return std::string(buffer, static_cast<std::size_t>(length));
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// printf's "%.*f" with a tie rounded away from zero.
std::string fixed_text(int decimals, double magnitude)
{
    // Under the usual rounding mode printf alone writes 2.5 with 0 decimals as "2"; adjusted
    // first, it gives "3".
    return printf_text("%.*f", decimals, tie_away_from_zero(magnitude, decimals));
}

std::string grouped(std::string_view digits, const culture_conventions& c)
{
    std::string result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        result += digits[i];
        // Digits still to come. In "1234567" a separator follows the "1" (6 left) and the "4" (3
        // left), and none follows the last digit.
        const std::size_t left = digits.size() - 1 - i;
        if (left > 0 && left % group_size == 0) {
            result += c.group_separator;
        }
    }
    return result;
}

// "1234.50" (C locale, no sign) in the culture's symbols, with or without groups.
std::string localised(std::string_view plain, bool with_groups, const culture_conventions& c)
{
    // Relies on printf writing "." as its decimal point, so the process's numeric locale must do
    // so too. Without a point the whole text is the integer part.
    const std::size_t point = plain.find('.');
    const std::string_view integer = plain.substr(0, point);
    std::string result = with_groups ? grouped(integer, c) : std::string(integer);
    if (point != std::string_view::npos) {
        result += c.decimal_separator;
        result += plain.substr(point + 1);
    }
    return result;
}

bool all_zero_digits(std::string_view text)
{
    for (const char ch : text) {
        if (std::isdigit(static_cast<unsigned char>(ch)) && ch != '0') {
            return false;
        }
    }
    return true;
}

// A value that rounds to zero is written without a sign.
std::string signed_text(bool negative, std::string body, const culture_conventions& c)
{
    // Judged on the rounded text: -0.004 with two decimals has the body "0.00" and loses its sign,
    // while -0.006 becomes "0.01" and keeps it.
    return negative && !all_zero_digits(body) ? c.negative_sign + body : body;
}

std::string general_text(double magnitude, int digits, const culture_conventions& c)
{
    // Significant digits are converted to decimals for the rounding: 1234.5 has exponent 3, so 2
    // digits mean 2 - 1 - 3 = -2 decimals, that is hundreds, and the text is "1.2E+03".
    std::string text = printf_text("%.*G", digits, tie_away_from_zero(magnitude, digits - 1 - decimal_exponent(magnitude)));
    const std::size_t exponent = text.find('E');
    std::string mantissa = localised(text.substr(0, exponent), false, c);
    if (exponent != std::string::npos) {
        mantissa += text.substr(exponent);  // "E+20", "E-05"
    }
    return mantissa;
}

std::string exponent_text(double magnitude, int decimals, const culture_conventions& c)
{
    const std::string text =
        printf_text("%.*E", decimals, tie_away_from_zero(magnitude, decimals - decimal_exponent(magnitude)));
    const std::size_t e = text.find('E');
    // Skips the "E" and the exponent's sign. printf writes at least two exponent digits and this
    // format wants three: 1234.5 with 6 decimals goes from "1.234500E+03" to "1.234500E+003".
    std::string exponent_digits = text.substr(e + 2);
    while (exponent_digits.size() < 3) {
        exponent_digits.insert(0, "0");
    }
    return localised(text.substr(0, e), false, c) + "E" + text[e + 1] + exponent_digits;
}

// The fewest significant digits that read back as the same double, written like the general
// format: 1234.5 -> "1234.5", 0.1 -> "0.1", 1e15 -> "1E+15".
std::string round_trip_text(double magnitude, const culture_conventions& c)
{
    int digits = 1;
    // Tries 1 digit, then 2, and so on until the text reads back as the same value. digits - 1 is
    // the count after the point, as "%E" writes one digit before it.
    while (digits < round_trip_digits && std::strtod(printf_text("%.*E", digits - 1, magnitude).c_str(), nullptr) != magnitude) {
        ++digits;
    }
    const int exponent = decimal_exponent(magnitude);
    if (exponent < -4 || exponent >= round_trip_fixed_below) {
        const std::string text = printf_text("%.*E", digits - 1, magnitude);
        const std::size_t e = text.find('E');
        return localised(text.substr(0, e), false, c) + text.substr(e);  // "E+20", "E-05"
    }
    // 1234.5 needs 5 digits at exponent 3, so 5 - 1 - 3 = 1 decimal. 100 needs 1 digit and would
    // give -2, which printf takes as no precision at all and answers with six decimals; hence the
    // floor of 0.
    return localised(printf_text("%.*f", std::max(0, digits - 1 - exponent), magnitude), false, c);
}

std::optional<std::string> format_standard(double value, standard_format format, const culture_conventions& c)
{
    if (format.precision && *format.precision > max_precision) {
        return std::nullopt;
    }
    // signbit also reports -0.0 as negative; signed_text then drops that sign because all digits
    // are zero.
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    switch (std::toupper(static_cast<unsigned char>(format.letter))) {
    case 'G': {
        // "G0" means the same as "G": 15 digits.
        const int digits = format.precision.value_or(0) > 0 ? *format.precision : general_digits;
        return signed_text(negative, general_text(magnitude, digits, c), c);
    }
    case 'F':
        return signed_text(negative,
            localised(fixed_text(format.precision.value_or(default_fixed_decimals), magnitude), false, c), c);
    case 'N':
        return signed_text(negative,
            localised(fixed_text(format.precision.value_or(default_fixed_decimals), magnitude), true, c), c);
    case 'E': {
        std::string text = exponent_text(magnitude, format.precision.value_or(default_exponent_decimals), c);
        if (format.letter == 'e') {
            // exponent_text writes a capital "E"; this is the one format where the letter's case
            // shows in the result.
            text[text.find('E')] = 'e';
        }
        return signed_text(negative, text, c);
    }
    case 'R':
        return signed_text(negative, round_trip_text(magnitude, c), c);
    case 'P':
        // Scaled before rounding, so the decimals count on the percentage: -0.125 gives the digits
        // "12.50". The symbol follows the signed number.
        return signed_text(negative,
            localised(fixed_text(format.precision.value_or(default_fixed_decimals), magnitude * 100), true, c),
            c) + c.percent_symbol;
    default:
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> format_number(double value, std::string_view format, const culture& culture)
{
    const culture_conventions& c = culture.conventions();
    // Tested before the format is looked at, so NaN and the infinities give their symbol even
    // under a format that would be refused.
    if (std::isnan(value)) {
        return c.nan_symbol;
    }
    if (std::isinf(value)) {
        return value > 0 ? c.positive_infinity_symbol : c.negative_infinity_symbol;
    }
    if (format.empty()) {
        return format_standard(value, {'G', std::nullopt}, c);
    }
    if (const auto standard = parse_standard(format)) {
        return format_standard(value, *standard, c);
    }
    return format_custom_number(value, format, c);
}

}  // namespace Skorvan::DataModels
