#pragma once

// Reads a date and time written under a custom date pattern (the same letters format_date_time
// writes: d dd ddd dddd, M MM MMM MMMM, y yy yyyy, H HH h hh, m mm, s ss, t tt, quoted literals,
// \x escapes; any other character must stand as it is). Day names are read and passed over; a
// two-digit year is 2000 to 2049 or 1950 to 1999. A text that does not follow the pattern to its
// end, or names a date that does not exist, gives none.

#include "model/culture.h"
#include "model/date_format_text.h"

#include <optional>
#include <string_view>

namespace Skorvan::DataModels {

std::optional<merge_date_time> parse_date_time(std::string_view text, std::string_view pattern,
                                               const culture_conventions& conventions);

}  // namespace Skorvan::DataModels
