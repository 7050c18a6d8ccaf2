/*
 * Splitting and joining mirror each other: whichever pattern matched, reading rewrites the moment
 * as year-first fields, so joining those again gives the stored form.
 */
#include "design/show_date_time.h"

#include "model/date_format_text.h"
#include "model/date_parse_text.h"
#include "model/invariant_culture.h"

#include <array>

namespace Skorvan {

std::string show_date_time_text(const show_date_time_fields& fields) { return fields.date + " " + fields.time; }

std::optional<show_date_time_fields> show_date_time_read(std::string_view stored, const culture_conventions& culture)
{
    const std::array<std::string, 3> patterns{"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                                              culture.short_date_pattern + " " + culture.long_time_pattern};
    // The order decides: both year-first patterns are tried before the culture's, so text that
    // would fit several is read year first.
    for (const auto& pattern : patterns) {
        const auto read = DataModels::parse_date_time(stored, pattern, culture);
        if (!read) {
            continue;
        }
        // The culture only helps with reading; the fields are written culture-neutral.
        const DataModels::invariant_culture invariant;
        const auto date = DataModels::format_date_time(*read, "yyyy-MM-dd", invariant);
        const auto time = DataModels::format_date_time(*read, "HH:mm:ss", invariant);
        if (date && time) {
            return show_date_time_fields{*date, *time};
        }
    }
    return std::nullopt;
}

}  // namespace Skorvan
