#pragma once

#include "model/culture.h"

#include <optional>
#include <string>
#include <string_view>

namespace Skorvan::DataModels {

// Writes a number under a format text and a culture's symbols. A value lying exactly halfway
// between two roundings goes away from zero: 2.5 under F0 is "3", -2.5 is "-3".
//   ""            general: up to 15 significant digits, no groups        1234.5  -> "1234.5"
//   Gn            general with n significant digits                       G3      -> "1.23E+03"
//   Fn / Nn       n decimals (2 without n); N adds group separators       N1      -> "1,234.5"
//   En            one digit, n decimals (6 without n), "E+ddd" exponent   E2      -> "1.23E+003"
//   Pn            times 100, n decimals (2 without n), groups and "%"     P0 of .5 -> "50%"
//   R             the fewest digits that read back as the same number     R       -> "1234.5"
//   custom        0 digit, # optional digit, . decimal point, , groups (or /1000 just before
//                 the point), % times 100, E+0 E-0 E0 (e too) an exponent of at least as many
//                 digits as zeros, 'quoted' "quoted" and \x literals; other characters are
//                 copied                                                   "#,##0.00" -> "1,234.50"
//                 Up to three sections cut at ';': positive and zero; negative, written with no
//                 sign of its own; zero, also for a value that rounds to zero  "#;(#);-" of -5 -> "(5)"
// Gives nullopt for a text it cannot read: an unknown one-letter format, a precision above 99,
// an unterminated quote, more than three sections, an exponent it cannot place.
std::optional<std::string> format_number(double value, std::string_view format, const culture& culture);

}  // namespace Skorvan::DataModels
