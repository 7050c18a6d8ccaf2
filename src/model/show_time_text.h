#pragma once

#include <string>

namespace Skorvan::DataModels {

// Show times as the firing side prints them: at least four integer digits with leading zeros and
// exactly three decimals, with the user's decimal separator (12.3456 -> "0012.346",
// -1.5 -> "-0001.500"). Not-a-number and infinities keep their general text.
std::string show_time_text(double seconds);

// Times of the show time line's rows: at least five integer digits, otherwise as show_time_text
// (12.5 -> "00012.500").
std::string time_line_time_text(double seconds);

}  // namespace Skorvan::DataModels
