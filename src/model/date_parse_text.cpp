/*
 * Reads a date and time from text that must follow a pattern exactly. The pattern is walked token
 * by token while a reader moves through the text beside it, and each token must match where the
 * reader stands or the whole parse gives none. Matched values gather in one set of fields, which
 * are checked and combined only after both pattern and text are used up. That is why a designator
 * may come before or after the hour it belongs to.
 */
#include "model/date_parse_text.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>

namespace Skorvan::DataModels {

namespace {

// The starting values stand for whatever the pattern does not name, so a pattern with only a time
// gives that time on 1 January of year 1.
struct date_fields {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool twelve_hour = false;
    bool pm = false;
};

// The cast matters because tolower is undefined for negative values, which bytes above 127 become
// where char is signed.
bool same_letters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads the text it is given from its front, one pattern token at a time.
class date_reader {
public:
    date_reader(std::string_view text, const culture_conventions& c) : text_(text), c_(c) {}

    // Takes as many digits as it may before checking the minimum: with 1 to 2 digits, "123" gives
    // 12 and leaves "3". The value and position have already changed when it returns false, so a
    // failure must end the parse.
    bool number(int min_digits, int max_digits, int& value)
    {
        int digits = 0;
        value = 0;
        while (digits < max_digits && at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            value = value * 10 + (text_[at_++] - '0');
            ++digits;
        }
        return digits >= min_digits;
    }

    // The longest of the names that the text starts with; its index, or none.
    template <std::size_t N>
    std::optional<std::size_t> name(const std::array<std::string, N>& names)
    {
        // Taking the longest match matters when one name begins another: of "1" and "10", the text
        // "10" must use up both characters. Equal names give the first index.
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < N; ++i) {
            const auto& n = names[i];
            if (!n.empty() && text_.size() - at_ >= n.size() && same_letters(text_.substr(at_, n.size()), n) &&
                (!best || n.size() > names[*best].size())) {
                best = i;
            }
        }
        if (best) {
            at_ += names[*best].size();
        }
        return best;
    }

    bool literal(std::string_view expected)
    {
        if (text_.substr(at_, expected.size()) != expected) {
            return false;
        }
        at_ += expected.size();
        return true;
    }

    // An empty designator is skipped, since it would match anywhere without using any text. The
    // morning one leaves pm at its default of false.
    bool designator(date_fields& f)
    {
        if (!c_.pm_designator.empty() && same_letters(text_.substr(at_, c_.pm_designator.size()), c_.pm_designator)) {
            at_ += c_.pm_designator.size();
            f.pm = true;
            return true;
        }
        if (!c_.am_designator.empty() && same_letters(text_.substr(at_, c_.am_designator.size()), c_.am_designator)) {
            at_ += c_.am_designator.size();
            return true;
        }
        return false;
    }

    bool at_end() const { return at_ == text_.size(); }

private:
    std::string_view text_;
    // Moves only past matched characters, so it never exceeds the text's size and the subtraction
    // and substr calls above stay in range.
    std::size_t at_ = 0;
    const culture_conventions& c_;
};

bool read_field(date_reader& in, char letter, std::size_t run, date_fields& f, const culture_conventions& c)
{
    const int max_digits = 2;
    switch (letter) {
    case 'd':
        if (run >= 3) {
            // The weekday name must be present, but its index is dropped and not compared with the
            // date.
            return run == 3 ? in.name(c.abbreviated_day_names).has_value() : in.name(c.day_names).has_value();
        }
        return in.number(static_cast<int>(run), max_digits, f.day);
    case 'M':
        if (run >= 3) {
            const auto m = run == 3 ? in.name(c.abbreviated_month_names) : in.name(c.month_names);
            f.month = m ? static_cast<int>(*m) + 1 : 0;
            return m.has_value();
        }
        return in.number(static_cast<int>(run), max_digits, f.month);
    case 'y':
        if (run <= 2) {
            if (!in.number(2, 2, f.year)) {
                return false;
            }
            // Two-digit years fall in 1950 to 2049: 49 becomes 2049 and 50 becomes 1950.
            f.year += f.year < 50 ? 2000 : 1900;
            return true;
        }
        return in.number(4, static_cast<int>(std::max<std::size_t>(run, 4)), f.year);
    case 'H':
        return in.number(static_cast<int>(run), max_digits, f.hour);
    case 'h':
        f.twelve_hour = true;
        return in.number(static_cast<int>(run), max_digits, f.hour);
    case 'm':
        return in.number(static_cast<int>(run), max_digits, f.minute);
    case 's':
        return in.number(static_cast<int>(run), max_digits, f.second);
    case 't':
        return in.designator(f);
    default:
        // Separators land here, and a run of them must match in full, so two spaces in the pattern
        // need two in the text.
        return in.literal(std::string(run, letter));
    }
}

std::optional<merge_date_time> to_time(const date_fields& f)
{
    int hour = f.hour;
    if (f.twelve_hour) {
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives
        // 12 and 1 PM gives 13. With a 24-hour field the designator is read but changes nothing.
        hour = hour % 12 + (f.pm ? 12 : 0);
    }
    const std::chrono::year_month_day date{std::chrono::year{f.year}, std::chrono::month{static_cast<unsigned>(f.month)},
                                           std::chrono::day{static_cast<unsigned>(f.day)}};
    // The calendar check refuses days the month does not have, such as 30 February, as well as a
    // month or day of 0.
    if (!date.ok() || hour > 23 || f.minute > 59 || f.second > 59) {
        return std::nullopt;
    }
    return std::chrono::local_days{date} + std::chrono::hours{hour} + std::chrono::minutes{f.minute} +
           std::chrono::seconds{f.second};
}

}  // namespace

// The pattern is always taken letter by letter, so a lone "d" means a day number here, not the
// culture's short date.
std::optional<merge_date_time> parse_date_time(std::string_view text, std::string_view pattern,
                                               const culture_conventions& conventions)
{
    date_reader in(text, conventions);
    date_fields fields;
    for (std::size_t i = 0; i < pattern.size();) {
        const char letter = pattern[i];
        if (letter == '\'' || letter == '"') {
            const std::size_t close = pattern.find(letter, i + 1);
            if (close == std::string_view::npos || !in.literal(pattern.substr(i + 1, close - i - 1))) {
                return std::nullopt;
            }
            i = close + 1;
            continue;
        }
        // A backslash that ends the pattern has nothing to escape and is matched as itself further
        // down.
        if (letter == '\\' && i + 1 < pattern.size()) {
            if (!in.literal(pattern.substr(i + 1, 1))) {
                return std::nullopt;
            }
            i += 2;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == letter) {
            ++run;
        }
        if (!read_field(in, letter, run, fields, conventions)) {
            return std::nullopt;
        }
        i += run;
    }
    // Text left over after the pattern is a failure, so "05/03/2026 x" does not pass for
    // "dd/MM/yyyy".
    if (!in.at_end()) {
        return std::nullopt;
    }
    return to_time(fields);
}

}  // namespace Skorvan::DataModels
