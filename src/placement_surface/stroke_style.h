#pragma once

// The dash patterns a site-plan line may have. A line's stroke_style_id is an index into
// `styles()`; the table is built on first use and never changes.

#include <cstddef>
#include <string>
#include <vector>

namespace Skorvan::DataModels {

class stroke_style {
public:
    explicit stroke_style(std::vector<double> pattern) : stroke_pattern(std::move(pattern)) {}

    // Alternating dash and gap lengths in multiples of the stroke thickness.
    std::vector<double> stroke_pattern;

    // A copy of the pattern, for a shape's dash array.
    std::vector<double> stroke_pattern_collection() const { return stroke_pattern; }
    // The values joined by single spaces ("0.25 1"), "" for an empty pattern. Always written with
    // "." whatever the user's decimal separator, so the text reads back the same everywhere.
    std::string stroke_pattern_string() const;

    // 0 solid, 1 dots, 2 sparse dots, 3 long dashes, 4 fine dots, 5 dash and two dots.
    static const std::vector<stroke_style>& styles();
    // The style at `id`; style 0 (solid) for an id outside the table, as stored files may hold.
    static const stroke_style& style_or_solid(int id);
};

// The text of a dash pattern read back as numbers; entries that are not numbers are skipped.
std::vector<double> stroke_pattern_from_string(const std::string& text);

}  // namespace Skorvan::DataModels
