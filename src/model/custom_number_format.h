#pragma once

#include "model/culture.h"

#include <optional>
#include <string>
#include <string_view>

namespace Skorvan::DataModels {

// Writes a finite number under a custom digit pattern (see number_format_text.h): up to three
// sections cut at ';' (positive and zero; negative; zero), each of digit placeholders, a point,
// group marks, percent signs, an exponent (E+0, e-00, E0) and literals. Gives nullopt for a
// pattern it cannot read: an unterminated quote or escape, more than three sections, an exponent
// with no digit placeholder, placeholders after the exponent.
std::optional<std::string> format_custom_number(double value, std::string_view pattern, const culture_conventions& c);

}  // namespace Skorvan::DataModels
