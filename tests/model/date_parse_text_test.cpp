// Reading dates and times under custom patterns, as files written in other cultures hold them.

#include "model/date_parse_text.h"
#include "model/invariant_culture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using namespace std::chrono;

// Builds the expected value from a 24-hour clock with no time zone. The date isn't checked here,
// so pass only real calendar days.
merge_date_time at(int y, unsigned mo, unsigned d, int h, int mi, int s)
{
    return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

TEST(date_parse_text_test, a_text_written_under_a_pattern_reads_back_and_anything_else_gives_none)
{
    // Declared before c and kept for the whole test, as c may refer to data inside it.
    const invariant_culture invariant;
    const auto& c = invariant.conventions();
    struct row {
        const char* text;
        const char* pattern;
        // No value means the text must be refused.
        std::optional<merge_date_time> expected;
    };
    // The accepted rows pin the edges: 12:05 AM is hour 0 and 12:05 pm is hour 12, in either
    // letter case; two-digit years turn at 49 (2049) and 50 (1950); a pattern without a time gives
    // midnight; quoted or backslashed letters match literally. The refused rows cover 30 February,
    // hour 24, month 13, trailing text, a missing time and empty text.
    const std::vector<row> rows{
        {"2026-12-31 21:30:45", "yyyy-MM-dd HH:mm:ss", at(2026, 12, 31, 21, 30, 45)},
        {"2026-12-31T21:30:45", "yyyy-MM-ddTHH:mm:ss", at(2026, 12, 31, 21, 30, 45)},
        {"12/31/2026 9:30:45 PM", "M/d/yyyy h:mm:ss tt", at(2026, 12, 31, 21, 30, 45)},
        {"1/2/2026 12:05:00 AM", "M/d/yyyy h:mm:ss tt", at(2026, 1, 2, 0, 5, 0)},
        {"1/2/2026 12:05:00 pm", "M/d/yyyy h:mm:ss tt", at(2026, 1, 2, 12, 5, 0)},
        {"31.12.2026 21:30:45", "dd.MM.yyyy HH:mm:ss", at(2026, 12, 31, 21, 30, 45)},
        {"Thursday, 31 December 2026", "dddd, d MMMM yyyy", at(2026, 12, 31, 0, 0, 0)},
        {"31 Dec 49", "d MMM yy", at(2049, 12, 31, 0, 0, 0)},
        {"31 Dec 50", "d MMM yy", at(1950, 12, 31, 0, 0, 0)},
        {"2026-12-31 at 21h", "yyyy-MM-dd 'at' HH\\h", at(2026, 12, 31, 21, 0, 0)},
        {"2026-02-30 10:00:00", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2026-12-31 24:00:00", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"13/31/2026 9:30:45 PM", "M/d/yyyy h:mm:ss tt", std::nullopt},
        {"2026-12-31 21:30:45 and more", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2026-12-31", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"garbage", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"", "yyyy-MM-dd", std::nullopt},
    };
    for (const auto& r : rows) {
        // The message adds text and pattern, since one loop checks all rows and the line alone
        // wouldn't tell which failed.
        EXPECT_EQ(parse_date_time(r.text, r.pattern, c), r.expected) << r.text << " as " << r.pattern;
    }
}

}  // namespace
}  // namespace Skorvan::DataModels
