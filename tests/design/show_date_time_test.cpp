// The stored show date and time: written year first with its seconds, read back in that form or
// in the culture's general pattern.

#include "design/show_date_time.h"
#include "model/invariant_culture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Skorvan {
namespace {

TEST(show_date_time_test, the_stored_text_keeps_its_seconds_and_reads_year_first_or_in_the_culture)
{
    culture_conventions british = DataModels::invariant_culture::invariant_conventions();
    british.short_date_pattern = "dd/MM/yyyy";
    british.long_time_pattern = "HH:mm:ss";
    EXPECT_EQ(show_date_time_text({"2026-12-31", "21:30:45"}), "2026-12-31 21:30:45");
    struct row {
        const char* stored;
        std::optional<show_date_time_fields> expected;
    };
    const std::vector<row> rows{
        {"2026-12-31 21:30:45", show_date_time_fields{"2026-12-31", "21:30:45"}},
        {"2026-12-31T21:30:45", show_date_time_fields{"2026-12-31", "21:30:45"}},
        {"31/12/2026 21:30:45", show_date_time_fields{"2026-12-31", "21:30:45"}},
        {"12/31/2026 21:30:45", std::nullopt},
        {"garbage", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(show_date_time_read(r.stored, british), r.expected) << r.stored;
    }
}

}  // namespace
}  // namespace Skorvan
