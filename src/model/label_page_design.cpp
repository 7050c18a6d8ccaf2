/*
 * Copies label page designs, counts the labels on a page, checks that the grid fits the paper and
 * names a design's purpose. Validation runs in two stages, each stopping at its first problem:
 * validate_ranges tests the values one by one, then validate_grid adds up margin, labels and gaps
 * along each axis through walk. The second stage relies on the finite values and counts of at
 * least 1 that the first has established. Assignment is built on the copy constructor, so both
 * copy the item lists deeply through copy_items.
 */
#include "model/label_page_design.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Skorvan::DataModels {

namespace {

label_page_design::item_list copy_items(const label_page_design::item_list& items)
{
    label_page_design::item_list copies;
    copies.reserve(items.size());
    for (const auto& item : items) {
        // A null entry stays null, so each copy keeps the index of its source.
        copies.push_back(item ? std::make_unique<label_design_placement_item>(*item) : nullptr);
    }
    return copies;
}

// Below the least, beyond the most or not a number at all (a NaN passes every comparison).
bool outside(double value, double least, double most)
{
    return !std::isfinite(value) || value < least || value > most;
}

bool too_small(double value, double least)
{
    // Infinity has to be refused by name here, as there is no upper bound to catch it.
    return !std::isfinite(value) || value < least;
}

// Walks one run of labels and gaps; the first that ends beyond the page.
template <class Result>
Result walk(double start, std::int32_t count, double label, double spacing, double page, Result bad_label,
            Result bad_spacing, Result ok)
{
    // With start 10, three labels of 60 and gaps of 5, edge goes 70, 75, 135, 140, 200. A page of
    // 200 passes, since touching the edge is allowed; a page of 199 gives bad_label at the third
    // label.
    double edge = start;
    for (std::int32_t index = 0; index < count; ++index) {
        edge += label;
        if (edge > page) {
            return bad_label;
        }
        // No gap follows the last label, so the run may end flush with the page.
        if (index + 1 < count) {
            edge += spacing;
            if (edge > page) {
                return bad_spacing;
            }
        }
        // Nothing more can change: a huge count of empty labels must not hold the dialog.
        if (label == 0 && spacing == 0) {
            break;
        }
    }
    return ok;
}

}  // namespace

// Written by hand because the items need cloning. A member added to the class must be added here
// too, or copies and assignments silently leave it out.
label_page_design::label_page_design(const label_page_design& other)
    : label_guid(other.label_guid),
      purpose(other.purpose),
      page_orientation(other.page_orientation),
      page_width(other.page_width),
      page_height(other.page_height),
      page_size_name(other.page_size_name),
      label_name(other.label_name),
      columns(other.columns),
      rows(other.rows),
      label_width(other.label_width),
      label_height(other.label_height),
      column_spacing(other.column_spacing),
      row_spacing(other.row_spacing),
      top_margin(other.top_margin),
      left_margin(other.left_margin),
      page_items(copy_items(other.page_items)),
      label_items(copy_items(other.label_items))
{
}

label_page_design& label_page_design::operator=(const label_page_design& other)
{
    if (this != &other) {
        // The full copy is made before this design changes, so a failed allocation leaves it as it
        // was. The next line must resolve to a move assignment, or it would call this operator
        // again without end.
        label_page_design copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::int32_t label_page_design::labels_per_page() const
{
    // Multiplied in 64 bits, where two 32-bit counts cannot overflow: 50000 rows by 50000 columns
    // give 2500000000, which is clamped to 2147483647.
    const std::int64_t product = std::int64_t{rows} * columns;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(product, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

label_page_design_validation_result label_page_design::validate_dimensions() const
{
    const label_page_design_validation_result ranges = validate_ranges();
    // The order matters: a NaN reaching walk would never compare greater than the page and so
    // would pass as fitting.
    return ranges != LABEL_PAGE_DESIGN_VALIDATION_RESULT_OK ? ranges : validate_grid();
}

label_page_design_validation_result label_page_design::validate_ranges() const
{
    // The page size comes first because it is the upper limit for the margins, labels and spacings
    // below.
    if (too_small(page_width, 1)) {
        return LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_PAGE_WIDTH;
    }
    if (too_small(page_height, 1)) {
        return LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_PAGE_HEIGHT;
    }
    if (rows < 1) {
        return LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_ROWS;
    }
    if (columns < 1) {
        return LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_COLUMNS;
    }
    if (label_name.empty()) {
        return LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_NAME;
    }
    if (outside(top_margin, 0, page_height)) {
        return LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_TOP_MARGIN;
    }
    if (outside(left_margin, 0, page_width)) {
        return LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LEFT_MARGIN;
    }
    // Each length is held against the whole page on its own. On a page 210 wide, a left margin of
    // 50 and a label width of 180 both pass here, and validate_grid then rejects their sum of 230.
    if (outside(label_width, 0, page_width)) {
        return LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_WIDTH;
    }
    if (outside(label_height, 0, page_height)) {
        return LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_HEIGHT;
    }
    // Checked even for a single column, where walk never uses the spacing.
    if (outside(column_spacing, 0, page_width)) {
        return LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_COLUMN_SPACING;
    }
    if (outside(row_spacing, 0, page_height)) {
        return LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_ROW_SPACING;
    }
    return LABEL_PAGE_DESIGN_VALIDATION_RESULT_OK;
}

label_page_design_validation_result label_page_design::validate_grid() const
{
    // Columns are walked before rows, so a design too large both ways reports the horizontal
    // problem. A margin that pushes the first label off the page is reported as a bad label size.
    const auto across = walk(left_margin, columns, label_width, column_spacing, page_width,
                             LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_WIDTH,
                             LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_COLUMN_SPACING, LABEL_PAGE_DESIGN_VALIDATION_RESULT_OK);
    if (across != LABEL_PAGE_DESIGN_VALIDATION_RESULT_OK) {
        return across;
    }
    return walk(top_margin, rows, label_height, row_spacing, page_height, LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_HEIGHT,
                LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_ROW_SPACING, LABEL_PAGE_DESIGN_VALIDATION_RESULT_OK);
}

const char* label_page_design::label_purpose_to_string(label_page_purpose purpose)
{
    // There is no default case, which lets a compiler warn about an enumerator not handled here;
    // values outside the list end at "Unknown" as well.
    switch (purpose) {
    case LABEL_PAGE_PURPOSE_CUE_WIRING:
        return "Cue wiring";
    case LABEL_PAGE_PURPOSE_POSITION:
        return "Position";
    case LABEL_PAGE_PURPOSE_MATERIAL_POSITION:
        return "Material position";
    case LABEL_PAGE_PURPOSE_FIRING_UNIT:
        return "Firing unit";
    case LABEL_PAGE_PURPOSE_NONE:
        break;
    }
    return "Unknown";
}

}  // namespace Skorvan::DataModels
