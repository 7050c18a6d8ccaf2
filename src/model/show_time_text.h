#pragma once

#include <string>

namespace Skorvan::DataModels {

// Show times as the firing side prints them: at least four integer digits with leading zeros and
// exactly three decimals, with the user's decimal separator (12.3456 -> "0012.346",
// -1.5 -> "-0001.500"). Not-a-number and infinities keep their general text.
std::string show_time_text(double seconds);

}  // namespace Skorvan::DataModels
