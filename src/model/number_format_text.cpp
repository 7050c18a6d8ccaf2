#include "model/number_format_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Skorvan::DataModels {

namespace {

constexpr int max_precision = 99;
constexpr int default_fixed_decimals = 2;
constexpr int default_exponent_decimals = 6;
constexpr int general_digits = 15;
constexpr std::size_t group_size = 3;

struct standard_format {
    char letter;
    std::optional<int> precision;
};

// A letter optionally followed by digits is a standard format; anything else is a custom
// pattern. A precision of more than two digits is kept as 100, which no format accepts.
std::optional<standard_format> parse_standard(std::string_view format)
{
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
        result.precision = format.size() > 3 ? max_precision + 1 : std::atoi(std::string(format.substr(1)).c_str());
    }
    return result;
}

std::string printf_text(const char* pattern, int precision, double value)
{
    char buffer[512];
    const int length = std::snprintf(buffer, sizeof buffer, pattern, precision, value);
    if (length < 0) {
        return {};
    }
    if (static_cast<std::size_t>(length) < sizeof buffer) {
        return std::string(buffer, static_cast<std::size_t>(length));
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string grouped(std::string_view digits, const culture_conventions& c)
{
    std::string result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        result += digits[i];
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
    return negative && !all_zero_digits(body) ? c.negative_sign + body : body;
}

std::string general_text(double magnitude, int digits, const culture_conventions& c)
{
    std::string text = printf_text("%.*G", digits, magnitude);
    const std::size_t exponent = text.find('E');
    std::string mantissa = localised(text.substr(0, exponent), false, c);
    if (exponent != std::string::npos) {
        mantissa += text.substr(exponent);  // "E+20", "E-05"
    }
    return mantissa;
}

std::string exponent_text(double magnitude, int decimals, const culture_conventions& c)
{
    const std::string text = printf_text("%.*E", decimals, magnitude);
    const std::size_t e = text.find('E');
    std::string exponent_digits = text.substr(e + 2);
    while (exponent_digits.size() < 3) {
        exponent_digits.insert(0, "0");
    }
    return localised(text.substr(0, e), false, c) + "E" + text[e + 1] + exponent_digits;
}

std::optional<std::string> format_standard(double value, standard_format format, const culture_conventions& c)
{
    if (format.precision && *format.precision > max_precision) {
        return std::nullopt;
    }
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    switch (std::toupper(static_cast<unsigned char>(format.letter))) {
    case 'G': {
        const int digits = format.precision.value_or(0) > 0 ? *format.precision : general_digits;
        return signed_text(negative, general_text(magnitude, digits, c), c);
    }
    case 'F':
        return signed_text(negative,
            localised(printf_text("%.*f", format.precision.value_or(default_fixed_decimals), magnitude), false, c), c);
    case 'N':
        return signed_text(negative,
            localised(printf_text("%.*f", format.precision.value_or(default_fixed_decimals), magnitude), true, c), c);
    case 'E': {
        std::string text = exponent_text(magnitude, format.precision.value_or(default_exponent_decimals), c);
        if (format.letter == 'e') {
            text[text.find('E')] = 'e';
        }
        return signed_text(negative, text, c);
    }
    case 'P':
        return signed_text(negative,
            localised(printf_text("%.*f", format.precision.value_or(default_fixed_decimals), magnitude * 100), true, c),
            c) + c.percent_symbol;
    default:
        return std::nullopt;
    }
}

// One element of a custom pattern: a digit placeholder, the decimal point, a group mark, a
// percent sign or a literal text.
struct pattern_part {
    enum kind_t { zero, hash, point, comma, percent, literal } kind;
    std::string text;
};

std::optional<std::vector<pattern_part>> parse_custom(std::string_view format)
{
    std::vector<pattern_part> parts;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        switch (ch) {
        case '0': parts.push_back({pattern_part::zero, {}}); break;
        case '#': parts.push_back({pattern_part::hash, {}}); break;
        case '.': parts.push_back({pattern_part::point, {}}); break;
        case ',': parts.push_back({pattern_part::comma, {}}); break;
        case '%': parts.push_back({pattern_part::percent, {}}); break;
        case '\\':
            if (++i == format.size()) {
                return std::nullopt;
            }
            parts.push_back({pattern_part::literal, std::string(1, format[i])});
            break;
        case '\'':
        case '"': {
            const std::size_t close = format.find(ch, i + 1);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            parts.push_back({pattern_part::literal, std::string(format.substr(i + 1, close - i - 1))});
            i = close;
            break;
        }
        default: parts.push_back({pattern_part::literal, std::string(1, ch)}); break;
        }
    }
    return parts;
}

bool is_digit_part(const pattern_part& part) { return part.kind == pattern_part::zero || part.kind == pattern_part::hash; }

struct custom_layout {
    int integer_places = 0;      // digit placeholders before the point
    int minimum_integer = 0;     // from the first '0' before the point to the point
    int maximum_decimals = 0;    // digit placeholders after the point
    int minimum_decimals = 0;    // up to the last '0' after the point
    bool groups = false;         // a ',' between integer placeholders
    int thousands_scaling = 0;   // ',' directly before the point (or the pattern's digits' end)
    int percents = 0;
    std::size_t point_index = 0; // index of the first point in the parts, or size
};

custom_layout measure(const std::vector<pattern_part>& parts)
{
    custom_layout layout;
    layout.point_index = parts.size();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].kind == pattern_part::point) {
            layout.point_index = i;
            break;
        }
    }
    bool seen_zero = false;
    int pending_commas = 0;
    for (std::size_t i = 0; i < layout.point_index; ++i) {
        const pattern_part& part = parts[i];
        if (is_digit_part(part)) {
            if (pending_commas > 0 && layout.integer_places > 0) {
                layout.groups = true;
            }
            pending_commas = 0;
            ++layout.integer_places;
            seen_zero = seen_zero || part.kind == pattern_part::zero;
            layout.minimum_integer += seen_zero ? 1 : 0;
        } else if (part.kind == pattern_part::comma) {
            ++pending_commas;
        } else if (part.kind == pattern_part::percent) {
            ++layout.percents;
        }
    }
    layout.thousands_scaling = layout.integer_places > 0 ? pending_commas : 0;
    for (std::size_t i = layout.point_index + 1; i < parts.size(); ++i) {
        if (is_digit_part(parts[i])) {
            ++layout.maximum_decimals;
            if (parts[i].kind == pattern_part::zero) {
                layout.minimum_decimals = layout.maximum_decimals;
            }
        } else if (parts[i].kind == pattern_part::percent) {
            ++layout.percents;
        }
    }
    return layout;
}

std::string format_custom(double value, const std::vector<pattern_part>& parts, const culture_conventions& c)
{
    const custom_layout layout = measure(parts);
    double magnitude = std::fabs(value) * std::pow(100.0, layout.percents) / std::pow(1000.0, layout.thousands_scaling);
    const std::string plain = printf_text("%.*f", layout.maximum_decimals, magnitude);
    const std::size_t point = plain.find('.');
    std::string integer = plain.substr(0, point);
    std::string decimals = point == std::string::npos ? std::string() : plain.substr(point + 1);
    if (integer == "0") {
        integer.clear();
    }
    while (static_cast<int>(integer.size()) < layout.minimum_integer) {
        integer.insert(0, "0");
    }
    while (static_cast<int>(decimals.size()) > layout.minimum_decimals && decimals.back() == '0') {
        decimals.pop_back();
    }
    const bool negative = value < 0 && !all_zero_digits(integer + decimals);

    std::string result = negative ? c.negative_sign : std::string();
    const int places = layout.integer_places;
    const int count = static_cast<int>(integer.size());
    int place = 0;           // integer placeholder being filled, from the left
    std::size_t next = 0;    // next integer digit to write
    std::size_t next_decimal = 0;
    auto write_digit = [&](std::size_t index) {
        result += integer[index];
        const std::size_t left = integer.size() - 1 - index;
        if (layout.groups && left > 0 && left % group_size == 0) {
            result += c.group_separator;
        }
    };
    auto write_remaining_digits = [&] {
        // A pattern without integer placeholders still shows the integer digits.
        while (next < integer.size()) {
            write_digit(next++);
        }
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const pattern_part& part = parts[i];
        if (places == 0 && i == layout.point_index) {
            write_remaining_digits();
        }
        const bool before_point = i < layout.point_index;
        if (is_digit_part(part) && before_point) {
            // The leftmost placeholder takes every digit the pattern has no room for.
            const int digits_here = place == 0 ? std::max(0, count - places + 1) : (places - place <= count ? 1 : 0);
            for (int d = 0; d < digits_here; ++d) {
                write_digit(next++);
            }
            ++place;
        } else if (is_digit_part(part)) {
            if (next_decimal < decimals.size()) {
                result += decimals[next_decimal++];
            }
        } else if (part.kind == pattern_part::point) {
            if (i == layout.point_index && !decimals.empty()) {
                result += c.decimal_separator;
            }
        } else if (part.kind == pattern_part::percent) {
            result += c.percent_symbol;
        } else if (part.kind == pattern_part::literal) {
            result += part.text;
        }
    }
    if (places == 0) {
        write_remaining_digits();
    }
    return result;
}

}  // namespace

std::optional<std::string> format_number(double value, std::string_view format, const culture& culture)
{
    const culture_conventions& c = culture.conventions();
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
    const auto parts = parse_custom(format);
    if (!parts) {
        return std::nullopt;
    }
    return format_custom(value, *parts, c);
}

}  // namespace Skorvan::DataModels
