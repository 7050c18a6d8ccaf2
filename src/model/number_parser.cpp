/*
 * Reads numbers strictly, from the first character to the last. A decimal is scanned piece by
 * piece into a plain text with '.' as its point, which std::from_chars then converts, so the
 * user's separator never reaches the conversion. Whole numbers go to std::from_chars directly once
 * white space and a plus are gone. Failures of either kind come back as nullopt, with no exception
 * for bad input.
 */
#include "model/number_parser.h"

#include "model/number_formatter.h"

#include <charconv>

namespace Skorvan::DataModels {

namespace {

constexpr std::string_view white_space = " \t\r\n\v\f";

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t digit_run(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && is_digit(text[end])) {
        ++end;
    }
    return end - from;
}

}  // namespace

std::string_view number_parser::trim(std::string_view text)
{
    const auto first = text.find_first_not_of(white_space);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(white_space);
    return text.substr(first, last - first + 1);
}

std::optional<double> number_parser::parse_decimal(std::string_view text, std::string_view decimal_separator)
{
    text = trim(text);
    // With "," as separator, " -1,5e3 " becomes "-1.5e3" here and reads as -1500.
    std::string plain;  // sign, digits, '.', exponent
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        if (text[at] == '-') {
            plain += '-';
        }
        // A plus is skipped and not copied, because std::from_chars refuses a leading one.
        ++at;
    }
    const std::size_t whole = digit_run(text, at);
    plain.append(text.substr(at, whole));
    at += whole;
    std::size_t fraction = 0;
    // Every text starts with an empty separator, so without the first test an empty one would put
    // a point into whole numbers.
    if (!decimal_separator.empty() && text.substr(at).starts_with(decimal_separator)) {
        at += decimal_separator.size();
        fraction = digit_run(text, at);
        plain += '.';
        plain.append(text.substr(at, fraction));
        at += fraction;
    }
    // Digits on one side of the separator are enough, so "5." and ".5" pass, while a lone sign or
    // separator stops here.
    if (whole == 0 && fraction == 0) {
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        plain += 'e';
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            // Unlike the leading sign, a plus in the exponent is accepted by std::from_chars and
            // can be copied.
            plain += text[at++];
        }
        const std::size_t exponent = digit_run(text, at);
        // An exponent mark must have digits after it: "2e" and "2e+" are refused, not read as 2.
        if (exponent == 0) {
            return std::nullopt;
        }
        plain.append(text.substr(at, exponent));
        at += exponent;
    }
    if (at != text.size()) {
        return std::nullopt;  // a group separator, a second separator or anything else
    }
    if (plain.ends_with('.')) {
        plain += '0';
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;  // out of range included
    }
    return value;
}

std::optional<double> number_parser::parse_decimal(std::string_view text)
{
    // The temporary formatter lives until the end of this full expression, so the view of its
    // separator stays valid during the call.
    return parse_decimal(text, number_formatter::current().decimal_separator());
}

std::optional<std::int64_t> number_parser::parse_integer(std::string_view text)
{
    text = trim(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // With the plus removed, "+-5" would otherwise be read as -5.
        if (text.starts_with('-')) {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses leftovers such as the ".5" of "12.5", where std::from_chars stops after
    // 12 without an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace Skorvan::DataModels
