/*
 * Writes a date and time as text by walking a pattern from left to right. A format of one letter,
 * or an empty one, is first exchanged for a full pattern, mostly from the culture's conventions,
 * so standard and custom formats end in the same walk. The value is split into calendar and clock
 * fields once, and each run of a pattern letter then picks a number or a name from them. A pattern
 * that cannot be read gives none instead of partial text.
 */
#include "model/date_format_text.h"

#include <algorithm>

namespace Skorvan::DataModels {

namespace {

constexpr std::string_view sortable_pattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
constexpr std::string_view universal_sortable_pattern = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";

struct broken_down {
    int year;
    unsigned month;       // 1..12
    unsigned day;         // 1..31
    unsigned weekday;     // 0 = Sunday
    long long hour;       // 0..23
    long long minute;
    long long second;
};

// Rounds down to the day rather than towards zero, so the time of day is not negative before 1970:
// one second before the epoch becomes 1969-12-31 23:59:59.
broken_down break_down(merge_date_time value)
{
    using namespace std::chrono;
    const local_days day = floor<days>(value);
    const year_month_day date{day};
    const hh_mm_ss time{value - day};
    return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
            weekday{day}.c_encoding(), time.hours().count(), time.minutes().count(), time.seconds().count()};
}

// The width is a minimum and does not count the sign: 5 in width 2 gives "05", 2026 in width 3
// stays "2026", and -5 in width 2 gives "-05".
std::string padded(long long number, std::size_t width)
{
    std::string text = std::to_string(number < 0 ? -number : number);
    while (text.size() < width) {
        text.insert(0, "0");
    }
    return number < 0 ? "-" + text : text;
}

// Gives a pattern, not finished text; the caller still has to run it through format_custom.
std::optional<std::string> standard_pattern(char letter, const culture_conventions& c)
{
    switch (letter) {
    case 'd': return c.short_date_pattern;
    case 'D': return c.long_date_pattern;
    case 't': return c.short_time_pattern;
    case 'T': return c.long_time_pattern;
    case 'f': return c.long_date_pattern + " " + c.short_time_pattern;
    case 'F': return c.long_date_pattern + " " + c.long_time_pattern;
    case 'g': return c.short_date_pattern + " " + c.short_time_pattern;
    case 'G': return c.short_date_pattern + " " + c.long_time_pattern;
    case 'M':
    case 'm': return c.month_day_pattern;
    case 'Y':
    case 'y': return c.year_month_pattern;
    case 's': return std::string(sortable_pattern);
    case 'u': return std::string(universal_sortable_pattern);
    default: return std::nullopt;
    }
}

// One run of a pattern letter ("dddd", "HH") written out.
std::string field_text(char letter, std::size_t run, const broken_down& t, const culture_conventions& c)
{
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const long long twelve_hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
    switch (letter) {
    case 'd':
        // The weekday counts from Sunday as 0, so the culture's day names must begin with Sunday.
        if (run >= 4) return c.day_names[t.weekday];
        if (run == 3) return c.abbreviated_day_names[t.weekday];
        return padded(t.day, run);
    case 'M':
        if (run >= 4) return c.month_names[t.month - 1];
        if (run == 3) return c.abbreviated_month_names[t.month - 1];
        return padded(t.month, run);
    case 'y':
        // One or two letters keep the last two digits, so 2005 gives "5" for "y" and "05" for
        // "yy"; longer runs write the whole year, padded to the run.
        return run <= 2 ? padded(t.year % 100, run) : padded(t.year, run);
    // Clock fields stop at two digits however long the run is, so "HHH" writes the same as "HH".
    case 'H': return padded(t.hour, std::min<std::size_t>(run, 2));
    case 'h': return padded(twelve_hour, std::min<std::size_t>(run, 2));
    case 'm': return padded(t.minute, std::min<std::size_t>(run, 2));
    case 's': return padded(t.second, std::min<std::size_t>(run, 2));
    case 't': {
        const std::string& designator = t.hour < 12 ? c.am_designator : c.pm_designator;
        return run == 1 ? designator.substr(0, 1) : designator;
    }
    default: return std::string(run, letter);
    }
}

bool is_field_letter(char ch) { return std::string_view("dMyHhmst").find(ch) != std::string_view::npos; }

std::optional<std::string> format_custom(const broken_down& t, std::string_view pattern, const culture_conventions& c)
{
    std::string result;
    for (std::size_t i = 0; i < pattern.size();) {
        const char ch = pattern[i];
        // A quoted part ends at the next quote of the same kind, so the other kind can stand
        // inside it; backslashes have no meaning there.
        if (ch == '\'' || ch == '"') {
            const std::size_t close = pattern.find(ch, i + 1);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            result += pattern.substr(i + 1, close - i - 1);
            i = close + 1;
        } else if (ch == '\\' || ch == '%') {
            if (ch == '\\' && i + 1 == pattern.size()) {
                return std::nullopt;
            }
            if (ch == '\\') {
                result += pattern[i + 1];
                i += 2;
            } else {
                ++i;  // "%d": the letter after it is a custom field, not a standard format
            }
        } else if (is_field_letter(ch)) {
            std::size_t run = 1;
            while (i + run < pattern.size() && pattern[i + run] == ch) {
                ++run;
            }
            result += field_text(ch, run, t, c);
            i += run;
        } else {
            result += ch;
            ++i;
        }
    }
    return result;
}

}  // namespace

std::optional<std::string> format_date_time(merge_date_time value, std::string_view format, const culture& culture)
{
    const culture_conventions& c = culture.conventions();
    std::string pattern(format);
    // The length alone decides: "d" is the short date, while "%d" has two characters and reaches
    // the walk as a custom day number.
    if (format.empty() || format.size() == 1) {
        const auto standard = standard_pattern(format.empty() ? 'G' : format[0], c);
        if (!standard) {
            return std::nullopt;
        }
        pattern = *standard;
    }
    return format_custom(break_down(value), pattern, c);
}

}  // namespace Skorvan::DataModels
