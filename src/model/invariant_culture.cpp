/*
 * Shares one set of English names and date patterns by reference, while casing and comparison work
 * on bytes alone and consult no locale.
 */
#include "model/invariant_culture.h"

namespace Skorvan::DataModels {

namespace {

culture_conventions make_invariant_conventions()
{
    culture_conventions c;
    c.month_names = {"January", "February", "March",     "April",   "May",      "June",
                     "July",    "August",   "September", "October", "November", "December"};
    c.abbreviated_month_names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    c.day_names = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    c.abbreviated_day_names = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    c.short_date_pattern = "MM/dd/yyyy";
    c.long_date_pattern = "dddd, dd MMMM yyyy";
    c.short_time_pattern = "HH:mm";
    c.long_time_pattern = "HH:mm:ss";
    c.month_day_pattern = "MMMM dd";
    c.year_month_pattern = "yyyy MMMM";
    return c;
}

// Adds `shift` to bytes inside the inclusive range and copies the rest, so UTF-8 multibyte
// sequences survive; upper-casing passes -32, turning 'a' (97) into 'A' (65).
std::string map_ascii(std::string_view text, char from_first, char from_last, int shift)
{
    std::string result(text);
    for (char& ch : result) {
        if (ch >= from_first && ch <= from_last) {
            ch = static_cast<char>(ch + shift);
        }
    }
    return result;
}

}  // namespace

const culture_conventions& invariant_culture::invariant_conventions()
{
    // Built once, even when threads race to the first call; later calls return the same object.
    static const culture_conventions conventions = make_invariant_conventions();
    return conventions;
}

std::string invariant_culture::to_upper(std::string_view text) const { return map_ascii(text, 'a', 'z', 'A' - 'a'); }

std::string invariant_culture::to_lower(std::string_view text) const { return map_ascii(text, 'A', 'Z', 'a' - 'A'); }

int invariant_culture::compare(std::string_view a, std::string_view b) const
{
    // The library promises only the sign of this result, so it is narrowed to -1, 0 or 1: 7 gives
    // 1 - 0 = 1.
    const int result = a.compare(b);
    return (result > 0) - (result < 0);
}

}  // namespace Skorvan::DataModels
