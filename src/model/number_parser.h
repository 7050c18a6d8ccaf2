#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Skorvan::DataModels {

// Reads the numbers users type or files hold. Decimals follow the user's decimal separator, but a
// text that could be read two ways is refused rather than guessed: no group separators ("1,5"
// would be 15 in one culture and 1.5 in another), no "NaN" or infinities, nothing but white space
// around the number.
class number_parser {
public:
    // Decimal number: white space around, a leading sign, the decimal separator and an exponent.
    // None beyond the range of a double.
    static std::optional<double> parse_decimal(std::string_view text, std::string_view decimal_separator);
    // The same with the process's current decimal separator (number_formatter::current()).
    static std::optional<double> parse_decimal(std::string_view text);

    // Whole number: white space around and a leading sign; none beyond 64 bits.
    static std::optional<std::int64_t> parse_integer(std::string_view text);

    // `text` without the white space around it.
    static std::string_view trim(std::string_view text);
};

}  // namespace Skorvan::DataModels
