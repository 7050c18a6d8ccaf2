/*
 * Converts typed calibration text to numbers and numbers back to text. Both parsers trim blanks,
 * refuse an empty field, check the characters themselves and leave the conversion to
 * std::from_chars. The outcome is a value or a message quoting what was typed, never both.
 * Decimals first pass through canonical_decimal, which swaps the user's separator for the '.' that
 * from_chars needs.
 */
#include "unit_pages/calibration_text.h"

#include "model/number_formatter.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Skorvan {

namespace {

// The result is a view into the caller's text, empty when there are only blanks. For "  12 " the
// first kept index is 2 and the last 3, giving length 3 - 2 + 1 = 2.
std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The text in the form std::from_chars reads ('.' as separator, no leading '+'), or none when it
// holds anything but digits, one separator and one exponent.
std::optional<std::string> canonical_decimal(std::string_view text, std::string_view separator)
{
    // With "," as separator, "+1,5e3" becomes "1.5e3", while "1.5" is refused because '.' is then
    // no accepted character.
    std::string out;
    bool digits = false;
    bool separator_seen = false;
    bool exponent_seen = false;
    bool exponent_digits = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            out.push_back('-');
        }
        ++i;
    }
    while (i < text.size()) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            (exponent_seen ? exponent_digits : digits) = true;
            out.push_back(c);
            ++i;
        } else if (!exponent_seen && !separator_seen && text.substr(i, separator.size()) == separator) {
            separator_seen = true;
            out.push_back('.');
            // Advances by the separator's full length, which may be more than one byte.
            i += separator.size();
        } else if (!exponent_seen && digits && (c == 'e' || c == 'E')) {
            exponent_seen = true;
            out.push_back('e');
            ++i;
            if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
                // A '+' is kept here, since from_chars accepts it in an exponent though not at the
                // start.
                out.push_back(text[i]);
                ++i;
            }
        } else {
            return std::nullopt;
        }
    }
    // Refuses leftovers such as "-", a lone separator or "1e"; ".5" and "5." pass.
    if (!digits || (exponent_seen && !exponent_digits)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

parsed_field<double> parse_calibration_double(std::string_view text)
{
    const std::string_view field = trimmed(text);
    if (field.empty()) {
        return {std::nullopt, "the field is empty"};
    }
    const auto canonical = canonical_decimal(field, DataModels::number_formatter::current().decimal_separator());
    if (!canonical) {
        return {std::nullopt, quoted(field) + " is not a number"};
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(canonical->data(), canonical->data() + canonical->size(), value);
    // Text can be well formed and still not fit a double, such as "1e999", so it gets its own
    // message.
    if (error == std::errc::result_out_of_range || (error == std::errc{} && !std::isfinite(value))) {
        return {std::nullopt, quoted(field) + " is too large or too small"};
    }
    if (error != std::errc{} || end != canonical->data() + canonical->size()) {
        return {std::nullopt, quoted(field) + " is not a number"};
    }
    return {value, {}};
}

parsed_field<std::uint32_t> parse_calibration_serial(std::string_view text)
{
    std::string_view field = trimmed(text);
    if (field.empty()) {
        return {std::nullopt, "the field is empty"};
    }
    // Taken before the '+' is removed, so the message shows the text as typed.
    const std::string shown = quoted(field);
    if (field.front() == '+') {
        field.remove_prefix(1);
    }
    // Wider than the result, so 4294967296 converts without wrapping and is then refused by the
    // limit check.
    std::uint64_t value = 0;
    // Also refuses a lone "+", which is empty by now, and any minus sign.
    const bool digits_only = !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (!digits_only || error != std::errc{} || end != field.data() + field.size() ||
        value > std::numeric_limits<std::uint32_t>::max()) {
        return {std::nullopt, shown + " is not a whole number from 0 to 4294967295"};
    }
    return {static_cast<std::uint32_t>(value), {}};
}

std::string calibration_double_text(double value) { return DataModels::general_number_text(value); }

std::string volts_reading_text(double volts) { return DataModels::general_number_text(volts) + " V"; }

}  // namespace Skorvan
