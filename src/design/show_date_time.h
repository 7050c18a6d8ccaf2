#pragma once

// The show's date and time as scripts and fire files store it: year first, to the second
// ("2026-12-31 21:30:45"), the same in every culture. Files written elsewhere may hold the
// culture's general pattern instead, which reading also takes.

#include "model/culture.h"

#include <optional>
#include <string>
#include <string_view>

namespace Skorvan {

// What the date and time pickers show: "2026-12-31" and "21:30:45".
struct show_date_time_fields {
    std::string date;
    std::string time;
    friend bool operator==(const show_date_time_fields&, const show_date_time_fields&) = default;
};

std::string show_date_time_text(const show_date_time_fields& fields);

// Year first with a blank or a "T" between date and time, else the culture's short date and long
// time; none when the text reads neither way.
std::optional<show_date_time_fields> show_date_time_read(std::string_view stored, const culture_conventions& culture);

}  // namespace Skorvan
