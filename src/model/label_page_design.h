#pragma once

// A label sheet described beyond the two fixed Avery sheets: a page of a named or custom size and
// orientation, a regular grid of labels on it, what the labels are for, and the design items
// drawn once on the page and on every label. All lengths are millimetres.

#include "model/label_design_placement_item.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan::DataModels {

enum label_page_purpose : std::int32_t {
    LABEL_PAGE_PURPOSE_NONE = 0,
    LABEL_PAGE_PURPOSE_CUE_WIRING = 1,
    LABEL_PAGE_PURPOSE_POSITION = 2,
    LABEL_PAGE_PURPOSE_MATERIAL_POSITION = 3,
    LABEL_PAGE_PURPOSE_FIRING_UNIT = 4,
};

enum label_page_orientation : std::int32_t {
    LABEL_PAGE_ORIENTATION_PORTRAIT = 0,
    LABEL_PAGE_ORIENTATION_LANDSCAPE = 1,
};

enum label_page_design_validation_result : std::int32_t {
    LABEL_PAGE_DESIGN_VALIDATION_RESULT_OK = 0,
    LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_PAGE_WIDTH = 1,
    LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_PAGE_HEIGHT = 2,
    LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LEFT_MARGIN = 3,
    LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_TOP_MARGIN = 4,
    LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_COLUMNS = 5,
    LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_ROWS = 6,
    LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_WIDTH = 7,
    LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_HEIGHT = 8,
    LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_NAME = 9,
    LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_COLUMN_SPACING = 10,
    LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_ROW_SPACING = 11,
};

class label_page_design {
public:
    using item_list = std::vector<std::unique_ptr<label_design_placement_item>>;

    label_page_design() = default;
    // A deep copy: the copy owns copies of every item.
    label_page_design(const label_page_design& other);
    label_page_design& operator=(const label_page_design& other);
    label_page_design(label_page_design&&) = default;
    label_page_design& operator=(label_page_design&&) = default;

    // rows x columns, held at the 32-bit bounds rather than overflowing.
    std::int32_t labels_per_page() const;
    // The first of the checks that fails, in a fixed order; OK when the grid fits the page. A
    // length that is not a finite number fails its own check.
    label_page_design_validation_result validate_dimensions() const;

    // "Cue wiring", "Position", ...; "Unknown" for none and any other value.
    static const char* label_purpose_to_string(label_page_purpose purpose);

    std::string label_guid;
    label_page_purpose purpose = LABEL_PAGE_PURPOSE_NONE;
    label_page_orientation page_orientation = LABEL_PAGE_ORIENTATION_PORTRAIT;
    double page_width = 0;
    double page_height = 0;
    std::string page_size_name;
    std::string label_name;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    double label_width = 0;
    double label_height = 0;
    double column_spacing = 0;
    double row_spacing = 0;
    double top_margin = 0;
    double left_margin = 0;
    item_list page_items;
    item_list label_items;

private:
    label_page_design_validation_result validate_ranges() const;
    label_page_design_validation_result validate_grid() const;
};

}  // namespace Skorvan::DataModels
