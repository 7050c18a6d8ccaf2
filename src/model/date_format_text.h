#pragma once

#include "model/culture.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Skorvan::DataModels {

// A wall-clock date and time as the show is written down, of no time zone.
using merge_date_time = std::chrono::local_seconds;

// Writes a date and time under a format text and a culture's names and patterns.
//   ""                    the culture's short date, a space, its long time ("G")
//   d D t T               short date, long date, short time, long time
//   f F g G               long date + short / long time; short date + short / long time
//   M m, Y y              month and day; year and month
//   s                     "2026-12-27T10:05:00" in every culture
//   u                     "2026-12-27 10:05:00Z" in every culture, the value taken as it stands
//   custom                d dd ddd dddd, M MM MMM MMMM, y yy yyyy, H HH h hh, m mm, s ss, t tt,
//                         'quoted' "quoted" and \x literals, %x for a one-letter custom pattern;
//                         other characters are copied
// Gives nullopt for a text it cannot read: an unknown one-letter format, an unterminated quote.
std::optional<std::string> format_date_time(merge_date_time value, std::string_view format, const culture& culture);

}  // namespace Skorvan::DataModels
