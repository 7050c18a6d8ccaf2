#pragma once

// How calibration fields turn into numbers and back. A field is read strictly: an optional sign,
// digits with at most the user's decimal separator and an exponent, surrounding blanks allowed.
// "NaN", infinities, group separators and anything else are refused with a message, since the
// wire's fixed-point writers would quietly turn such a value into something the user never typed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Skorvan {

template <class T>
struct parsed_field {
    std::optional<T> value;
    std::string error;  // the reason, when there is no value
};

parsed_field<double> parse_calibration_double(std::string_view text);
// A whole number from 0 to 4294967295.
parsed_field<std::uint32_t> parse_calibration_serial(std::string_view text);

// The default decimal text of a double, as the fields and read-outs show it.
std::string calibration_double_text(double value);
// A voltage read from a unit, with its unit: "12.6 V".
std::string volts_reading_text(double volts);

}  // namespace Skorvan
