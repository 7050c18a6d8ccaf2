/*
 * Converts text cells of an imported CSV into checked values and uniform texts. The parsers trim
 * their input first and return no value when the form is not recognised, so a caller can tell a
 * bad cell from a good one. Dates are read at fixed character positions, and both date functions
 * write the same "YYYY-MM-DD hh:mm:ss" layout.
 */
#include "materials/csv_import_values.h"

#include "model/number_parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace Skorvan {
namespace {

constexpr double millimetres_per_inch = 25.4;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_hex_digit(char c)
{
    // The cast matters: isxdigit is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Gives the number of consecutive digits starting at `from`, 0 when there are none or `from` is
// past the end.
std::size_t digit_run(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && is_digit(text[end])) {
        ++end;
    }
    return end - from;
}

bool is_leap_year(int year)
{
    // Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table; parse_date_time checks that before
// calling.
int days_in_month(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// Reads exactly `count` digits at `at` as a number.
std::optional<int> fixed_digits(std::string_view text, std::size_t at, std::size_t count)
{
    // Text that is too short fails here, so a successful read also proves that the characters up
    // to at + count exist.
    if (at + count > text.size() || digit_run(text, at) < count) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string_view csv_import_values::trim(std::string_view text)
{
    return DataModels::number_parser::trim(text);
}

std::string csv_import_values::lower_case(std::string_view text)
{
    std::string lower(text);
    for (auto& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Accepts the two words in any letter case; other forms such as "1" or "yes" give no value.
std::optional<bool> csv_import_values::parse_truth(std::string_view text)
{
    const std::string lower = lower_case(trim(text));
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    return std::nullopt;
}

std::optional<std::string> csv_import_values::canonical_guid(std::string_view text)
{
    text = trim(text);
    // 38 characters are the 36 of the hyphenated form plus a matching pair of brackets; a mixed
    // pair such as "{...)" is left on and fails the length tests below.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, 36);
    }
    std::string digits;
    if (text.size() == 36) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool hyphen_place = i == 8 || i == 13 || i == 18 || i == 23;
            // A hyphen is required at the four places and a hex digit everywhere else.
            if (hyphen_place ? text[i] != '-' : !is_hex_digit(text[i])) {
                return std::nullopt;
            }
            if (!hyphen_place) {
                digits += text[i];
            }
        }
    } else if (text.size() == 32 && std::ranges::all_of(text, is_hex_digit)) {
        digits = text;
    } else {
        return std::nullopt;
    }
    // Exactly 32 hex digits arrive here from either form, so the substr calls below stay in range
    // and equal GUIDs give equal text.
    digits = lower_case(digits);
    return digits.substr(0, 8) + "-" + digits.substr(8, 4) + "-" + digits.substr(12, 4) + "-" + digits.substr(16, 4) +
           "-" + digits.substr(20, 12);
}

std::optional<std::string> csv_import_values::parse_date_time(std::string_view text)
{
    text = trim(text);
    const auto year = fixed_digits(text, 0, 4);
    const auto month = fixed_digits(text, 5, 2);
    const auto day = fixed_digits(text, 8, 2);
    // The order of these tests matters. A day that was read proves the text has at least 10
    // characters, so positions 4 and 7 can be looked at, and the month is checked before
    // days_in_month uses it. 2024-02-29 passes and 2023-02-29 does not.
    if (!year || !month || !day || text[4] != '-' || text[7] != '-' || *month < 1 || *month > 12 || *day < 1 ||
        *day > days_in_month(*year, *month)) {
        return std::nullopt;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    // After the date, the text must hold either hours and minutes (16 characters) or seconds as
    // well (19); any other length is refused. A date alone gets the time 00:00:00.
    if (text.size() > 10) {
        const auto h = fixed_digits(text, 11, 2);
        const auto m = fixed_digits(text, 14, 2);
        if ((text[10] != ' ' && text[10] != 'T') || !h || !m || text.size() < 16 || text[13] != ':') {
            return std::nullopt;
        }
        hour = *h;
        minute = *m;
        if (text.size() > 16) {
            const auto s = fixed_digits(text, 17, 2);
            if (text.size() != 19 || text[16] != ':' || !s) {
                return std::nullopt;
            }
            second = *s;
        }
        if (hour > 23 || minute > 59 || second > 59) {
            return std::nullopt;
        }
    }
    char stored[64];
    std::snprintf(stored, sizeof stored, "%04d-%02d-%02d %02d:%02d:%02d", *year, *month, *day, hour, minute, second);
    return std::string(stored);
}

std::string csv_import_values::date_time_text(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    // localtime_r fills this local struct instead of the static one std::localtime shares between
    // calls. The text is in the machine's local time.
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char stored[32];
    std::strftime(stored, sizeof stored, "%Y-%m-%d %H:%M:%S", &local);
    return stored;
}

std::optional<csv_import_values::calibre_text> csv_import_values::read_calibre(std::string_view text)
{
    text = trim(text);
    // An empty cell or exactly "NA" is a valid answer with default values, unlike text without a
    // digit, which gives no value.
    if (text.empty() || text == "NA") {
        return calibre_text{};
    }
    const auto first_digit = std::ranges::find_if(text, is_digit);
    if (first_digit == text.end()) {
        return std::nullopt;
    }
    // Text before the first digit is skipped, and only the unbroken run of digits is read: "shell
    // 75mm" gives 75.
    const auto at = static_cast<std::size_t>(first_digit - text.begin());
    const std::string_view digits = text.substr(at, digit_run(text, at));
    calibre_text calibre;
    std::from_chars(digits.data(), digits.data() + digits.size(), calibre.number);
    // The number is in millimetres after either marking, while the unit keeps how the cell was
    // written. With no marking the number stays as read and the unit keeps its default.
    if (text.ends_with("mm")) {
        calibre.unit = calibre_unit::millimetres;
    } else if (text.ends_with('"')) {
        calibre.unit = calibre_unit::inches;
        calibre.number *= millimetres_per_inch;
    }
    return calibre;
}

}  // namespace Skorvan
