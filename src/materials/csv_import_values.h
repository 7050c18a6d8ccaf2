#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Skorvan {

// Readers of the values in imported CSV shows. Numbers are read by DataModels::number_parser, which
// refuses a text that could be read two ways.
class csv_import_values {
public:
    // "true" or "false" in any letter case, white space around allowed.
    static std::optional<bool> parse_truth(std::string_view text);

    // A GUID as 32 hexadecimal digits, alone or in 8-4-4-4-12 groups, optionally in braces or
    // parentheses; none otherwise. The result is the canonical lower-case 8-4-4-4-12 form.
    static std::optional<std::string> canonical_guid(std::string_view text);

    // A date with optional time of day, written year first so it cannot be read two ways:
    // "2026-12-31", "2026-12-31 21:30", "2026-12-31T21:30:05". The result is the stored text.
    static std::optional<std::string> parse_date_time(std::string_view text);
    // The stored text of a local date and time: "2026-12-31 21:30:05".
    static std::string date_time_text(std::chrono::system_clock::time_point when);

    // A calibre text: none for "NA" or empty (0), else the first run of digits (a fraction
    // after it is not read) and the unit that ends the text.
    enum class calibre_unit { none, millimetres, inches };
    struct calibre_text {
        double number = 0.0;
        calibre_unit unit = calibre_unit::none;
    };
    // `number` is 0 for "NA" and the empty text; none when the text holds no digit.
    static std::optional<calibre_text> read_calibre(std::string_view text);

    static std::string_view trim(std::string_view text);
    static std::string lower_case(std::string_view text);
};

}  // namespace Skorvan
