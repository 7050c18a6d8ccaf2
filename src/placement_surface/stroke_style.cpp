/*
 * Keeps the fixed table of dash patterns and converts patterns to and from text through the
 * charconv functions, which ignore the locale.
 */
#include "placement_surface/stroke_style.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <system_error>

namespace Skorvan::DataModels {

namespace {

std::string shortest_text(double value)
{
    // The shortest text that reads back to the same double fits easily in 32 characters; to_chars
    // adds no terminating null, so the string is built up to end.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string stroke_style::stroke_pattern_string() const
{
    std::string text;
    for (std::size_t i = 0; i < stroke_pattern.size(); ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += shortest_text(stroke_pattern[i]);
    }
    return text;
}

const std::vector<stroke_style>& stroke_style::styles()
{
    // The place in this list is the stored id, so reordering would change existing lines, and
    // entry 0 doubles as the fallback.
    static const std::vector<stroke_style> table{
        stroke_style({1.0, 0.0}),  stroke_style({1.0}),       stroke_style({1.0, 6.0}),
        stroke_style({6.0, 1.0}),  stroke_style({0.25, 1.0}), stroke_style({4.0, 1.0, 1.0, 1.0, 1.0, 1.0}),
    };
    return table;
}

const stroke_style& stroke_style::style_or_solid(int id)
{
    const auto& table = styles();
    return id >= 0 && static_cast<std::size_t>(id) < table.size() ? table[static_cast<std::size_t>(id)] : table[0];
}

std::vector<double> stroke_pattern_from_string(const std::string& text)
{
    std::vector<double> values;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        double value = 0.0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The number must use up the whole word: "1 2x 6" gives 1 and 6, so the 6 moves from dash
        // to gap.
        if (error == std::errc() && end == word.data() + word.size()) {
            values.push_back(value);
        }
    }
    return values;
}

}  // namespace Skorvan::DataModels
