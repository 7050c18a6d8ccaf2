#pragma once

// The fixed shapes of the two Avery label sheets the system prints on, in device-independent
// pixels (1/96 inch), and the rules that turn the user's print adjustments into the sheet's
// lengths.

#include <cstdint>
#include <string_view>

namespace Skorvan {

struct avery_sheet_type {
    std::string_view name;
    // The names of the sheet's and its cells' elements.
    std::string_view page_element_name;
    std::string_view label_element_name;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    double left_margin = 0;
    double top_margin = 0;
    double cell_width = 0;
    double cell_height = 0;
    // Inner margin of a cell on each of its four sides.
    double padding = 0;
    // Gap right of every cell before the column adjustment; the gap below is the row adjustment
    // alone.
    double gap_right = 0;

    constexpr std::int32_t labels_per_sheet() const { return columns * rows; }
};

inline constexpr avery_sheet_type avery_j8165_sheet{"Avery J8165", "avery_page_j8165", "avery_label_j8165", 2, 4, 22, 52, 372, 252, 8, 7};
inline constexpr avery_sheet_type avery_l7654_sheet{"Avery L7654", "avery_page_l7654", "avery_label_l7654", 4, 10, 43, 85, 168, 94.3, 4, 11};

// A margin or cell size: never negative, so extreme adjustments never stop a print. A non-finite
// adjustment (a NaN read from a settings file) counts as 0.
double sheet_length(double base_dips, double adjustment_dips);
// A gap between cells: used as it comes, so neighbouring cells may overlap; non-finite counts 0.
double sheet_gap(double base_dips, double adjustment_dips);

}  // namespace Skorvan
