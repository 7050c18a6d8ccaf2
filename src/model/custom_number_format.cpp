#include "model/custom_number_format.h"

#include "model/decimal_rounding.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Skorvan::DataModels {

namespace {

constexpr std::size_t group_size = 3;
constexpr std::size_t max_sections = 3;

// One element of a pattern: a digit placeholder, the decimal point, a group mark, a percent
// sign, an exponent or a literal text.
struct pattern_part {
    enum kind_t { zero, hash, point, comma, percent, exponent, literal } kind;
    std::string text;              // a literal's text; an exponent's letter
    bool exponent_plus = false;    // "E+0" writes "+" before a positive exponent, "E0" and "E-0" do not
    int exponent_digits = 0;       // the least number of exponent digits
};

bool is_digit_part(const pattern_part& part) { return part.kind == pattern_part::zero || part.kind == pattern_part::hash; }

// The sections of a pattern, cut at each ';' that is neither quoted nor escaped.
std::optional<std::vector<std::string_view>> split_sections(std::string_view pattern)
{
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char ch = pattern[i];
        if (ch == '\\') {
            ++i;
        } else if (ch == '\'' || ch == '"') {
            const std::size_t close = pattern.find(ch, i + 1);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            i = close;
        } else if (ch == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    if (sections.size() > max_sections) {
        return std::nullopt;
    }
    return sections;
}

// "E+00" at `i`: the exponent part and the index of its last character, or nullopt when the
// letter is a literal.
std::optional<std::pair<pattern_part, std::size_t>> exponent_at(std::string_view section, std::size_t i)
{
    std::size_t next = i + 1;
    pattern_part part{pattern_part::exponent, std::string(1, section[i])};
    if (next < section.size() && (section[next] == '+' || section[next] == '-')) {
        part.exponent_plus = section[next] == '+';
        ++next;
    }
    while (next < section.size() && section[next] == '0') {
        ++part.exponent_digits;
        ++next;
    }
    if (part.exponent_digits == 0) {
        return std::nullopt;
    }
    return std::pair{part, next - 1};
}

std::optional<std::vector<pattern_part>> parse_section(std::string_view section)
{
    std::vector<pattern_part> parts;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char ch = section[i];
        switch (ch) {
        case '0': parts.push_back({pattern_part::zero, {}}); break;
        case '#': parts.push_back({pattern_part::hash, {}}); break;
        case '.': parts.push_back({pattern_part::point, {}}); break;
        case ',': parts.push_back({pattern_part::comma, {}}); break;
        case '%': parts.push_back({pattern_part::percent, {}}); break;
        case '\\':
            if (++i == section.size()) {
                return std::nullopt;
            }
            parts.push_back({pattern_part::literal, std::string(1, section[i])});
            break;
        case '\'':
        case '"': {
            const std::size_t close = section.find(ch, i + 1);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            parts.push_back({pattern_part::literal, std::string(section.substr(i + 1, close - i - 1))});
            i = close;
            break;
        }
        case 'E':
        case 'e':
            if (const auto exponent = exponent_at(section, i)) {
                parts.push_back(exponent->first);
                i = exponent->second;
                break;
            }
            [[fallthrough]];
        default: parts.push_back({pattern_part::literal, std::string(1, ch)}); break;
        }
    }
    return parts;
}

struct custom_layout {
    int integer_places = 0;      // digit placeholders before the point
    int minimum_integer = 0;     // from the first '0' before the point to the point
    int maximum_decimals = 0;    // digit placeholders after the point
    int minimum_decimals = 0;    // up to the last '0' after the point
    bool groups = false;         // a ',' between integer placeholders
    int thousands_scaling = 0;   // ',' directly before the point (or the pattern's digits' end)
    int percents = 0;
    std::size_t point_index = 0; // index of the first point in the parts, or size
    std::optional<std::size_t> exponent;  // index of the exponent in the parts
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
    for (std::size_t i = 0; i < parts.size() && !layout.exponent; ++i) {
        if (parts[i].kind == pattern_part::exponent) {
            layout.exponent = i;
        }
    }
    return layout;
}

// An exponent the pattern cannot place: a second one, one with no digit placeholder before it,
// or digit placeholders after it.
bool exponent_misplaced(const std::vector<pattern_part>& parts, const custom_layout& layout)
{
    if (!layout.exponent) {
        return false;
    }
    if (layout.integer_places + layout.maximum_decimals == 0) {
        return true;
    }
    return std::any_of(parts.begin() + static_cast<std::ptrdiff_t>(*layout.exponent) + 1, parts.end(),
                       [](const pattern_part& part) { return is_digit_part(part) || part.kind == pattern_part::exponent; });
}

// The digits a section writes: integer digits (no leading zeros, "" for none), decimals with
// the trailing zeros the pattern does not ask for removed, and the power of ten of an exponent.
struct rounded_digits {
    std::string integer;
    std::string decimals;
    int exponent = 0;

    bool is_zero() const
    {
        return std::all_of(integer.begin(), integer.end(), [](char ch) { return ch == '0'; })
               && std::all_of(decimals.begin(), decimals.end(), [](char ch) { return ch == '0'; });
    }
};

std::string printed(const char* format, int precision, double value)
{
    char buffer[512];
    const int length = std::snprintf(buffer, sizeof buffer, format, precision, value);
    return length > 0 && static_cast<std::size_t>(length) < sizeof buffer ? std::string(buffer, static_cast<std::size_t>(length))
                                                                            : std::string();
}

rounded_digits fixed_digits(double magnitude, const custom_layout& layout)
{
    const std::string plain =
        printed("%.*f", layout.maximum_decimals, tie_away_from_zero(magnitude, layout.maximum_decimals));
    const std::size_t point = plain.find('.');
    rounded_digits digits{plain.substr(0, point), point == std::string::npos ? std::string() : plain.substr(point + 1)};
    if (digits.integer == "0") {
        digits.integer.clear();
    }
    return digits;
}

// The significant digits spread over the integer places, the power of ten taking the rest:
// 1234.5 under "0.0E+0" is 1.2 and 3.
rounded_digits scientific_digits(double magnitude, const custom_layout& layout)
{
    const int significant = layout.integer_places + layout.maximum_decimals;
    if (magnitude == 0.0) {
        return {std::string(), std::string(static_cast<std::size_t>(layout.maximum_decimals), '0'), 0};
    }
    const int decimals = significant - 1;
    const std::string text = printed("%.*E", decimals, tie_away_from_zero(magnitude, decimals - decimal_exponent(magnitude)));
    const std::size_t e = text.find('E');
    std::string all = text.substr(0, e);
    all.erase(std::remove(all.begin(), all.end(), '.'), all.end());
    const auto integer_count = static_cast<std::size_t>(layout.integer_places);
    return {all.substr(0, integer_count), all.substr(integer_count),
            std::atoi(text.c_str() + e + 1) - (layout.integer_places - 1)};
}

rounded_digits section_digits(double magnitude, const custom_layout& layout)
{
    const double scaled = magnitude * std::pow(100.0, layout.percents) / std::pow(1000.0, layout.thousands_scaling);
    rounded_digits digits = layout.exponent ? scientific_digits(scaled, layout) : fixed_digits(scaled, layout);
    while (static_cast<int>(digits.integer.size()) < layout.minimum_integer) {
        digits.integer.insert(0, "0");
    }
    while (static_cast<int>(digits.decimals.size()) > layout.minimum_decimals && digits.decimals.back() == '0') {
        digits.decimals.pop_back();
    }
    return digits;
}

std::string exponent_text(const pattern_part& part, int exponent, const culture_conventions& c)
{
    std::string digits = std::to_string(std::abs(exponent));
    while (static_cast<int>(digits.size()) < part.exponent_digits) {
        digits.insert(0, "0");
    }
    const std::string sign = exponent < 0 ? c.negative_sign : (part.exponent_plus ? "+" : "");
    return part.text + sign + digits;
}

// The section's parts with the digits put in their places.
std::string written(const std::vector<pattern_part>& parts, const custom_layout& layout, const rounded_digits& digits,
                    const culture_conventions& c)
{
    const std::string& integer = digits.integer;
    std::string result;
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
            if (next_decimal < digits.decimals.size()) {
                result += digits.decimals[next_decimal++];
            }
        } else if (part.kind == pattern_part::point) {
            if (i == layout.point_index && !digits.decimals.empty()) {
                result += c.decimal_separator;
            }
        } else if (part.kind == pattern_part::percent) {
            result += c.percent_symbol;
        } else if (part.kind == pattern_part::exponent) {
            if (places == 0) {
                write_remaining_digits();
            }
            result += exponent_text(part, digits.exponent, c);
        } else if (part.kind == pattern_part::literal) {
            result += part.text;
        }
    }
    if (places == 0) {
        write_remaining_digits();
    }
    return result;
}

struct parsed_section {
    std::vector<pattern_part> parts;
    custom_layout layout;
    bool empty = false;
};

std::optional<parsed_section> parse_and_measure(std::string_view text)
{
    auto parts = parse_section(text);
    if (!parts) {
        return std::nullopt;
    }
    parsed_section section{std::move(*parts), {}, text.empty()};
    section.layout = measure(section.parts);
    if (exponent_misplaced(section.parts, section.layout)) {
        return std::nullopt;
    }
    return section;
}

}  // namespace

std::optional<std::string> format_custom_number(double value, std::string_view pattern, const culture_conventions& c)
{
    const auto texts = split_sections(pattern);
    if (!texts) {
        return std::nullopt;
    }
    std::vector<parsed_section> sections;
    sections.reserve(texts->size());
    for (const std::string_view text : *texts) {
        auto section = parse_and_measure(text);
        if (!section) {
            return std::nullopt;
        }
        sections.push_back(std::move(*section));
    }
    // A negative value takes the second section, written as it stands with no sign of its own;
    // with no second section (or an empty one) the first writes it with a minus sign. A zero
    // takes the third section, and so does a value that rounds to zero in the section chosen
    // first (with no third section, the first section writes it).
    const bool has_negative_section = sections.size() >= 2 && !sections[1].empty;
    const parsed_section* zero_section = sections.size() == 3 && !sections[2].empty ? &sections[2] : &sections[0];
    const parsed_section* section = value < 0 && has_negative_section ? &sections[1] : &sections[0];
    if (value == 0.0) {
        section = zero_section;
    }
    const double magnitude = std::fabs(value);
    rounded_digits digits = section_digits(magnitude, section->layout);
    if (digits.is_zero() && section != zero_section) {
        section = zero_section;
        digits = section_digits(magnitude, section->layout);
    }
    const bool with_sign = value < 0 && section == &sections[0] && !digits.is_zero();
    return (with_sign ? c.negative_sign : std::string()) + written(section->parts, section->layout, digits, c);
}

}  // namespace Skorvan::DataModels
