#pragma once

#include <string>

namespace Skorvan::DataModels {

// Turns numbers into the texts grids, reports and labels show: the general format with up to 15
// significant digits, written with the user's decimal separator. One formatter serves the whole
// process; the application sets the user's separator once at start-up, '.' until then.
class number_formatter {
public:
    explicit number_formatter(std::string decimal_separator = ".");

    // 89.5 -> "89.5", 0.1 -> "0.1", 1e-05 -> "1E-05", 1/3 -> "0.333333333333333".
    std::string general(double value) const;
    const std::string& decimal_separator() const { return decimal_separator_; }

    static number_formatter current();
    static void set_current(number_formatter formatter);

private:
    std::string decimal_separator_;
};

// The general text of `value` by the process's current formatter.
std::string general_number_text(double value);

}  // namespace Skorvan::DataModels
