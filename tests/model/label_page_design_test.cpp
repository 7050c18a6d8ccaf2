// The label page design: the fixed order of its checks, a grid that may touch the page edge,
// non-numbers refused at their own check, and the deep copy.

#include "model/label_page_design.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace Skorvan::DataModels {
namespace {

// A4 portrait, 2 x 4 labels of 99 x 67 mm, spacing 2 and 0, margins 13 (top) and 4.5 (left).
label_page_design a4_two_by_four()
{
    // Returns a valid design for the tests to change. Across, the grid ends at left margin +
    // columns x width + (columns - 1) x spacing, and the same sum with rows, heights and the top
    // margin applies down the page.
    label_page_design d;
    d.page_width = 210;
    d.page_height = 297;
    d.page_size_name = "A4";
    d.label_name = "Position labels";
    d.columns = 2;
    d.rows = 4;
    d.label_width = 99;
    d.label_height = 67;
    d.column_spacing = 2;
    d.row_spacing = 0;
    d.top_margin = 13;
    d.left_margin = 4.5;
    return d;
}

// Each table row spoils a valid design and states the one result expected. Where two values are
// bad, the expected result fixes which check comes first, so reordering the checks breaks this
// test.
TEST(label_page_design_test, the_checks_run_in_order_and_the_first_failure_names_its_field)
{
    // Less-than and greater-than are both false for NaN, so a check that only looks for values
    // outside the range would let it through. The NaN rows pin that it is refused at its own
    // field.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct row {
        const char* what;
        // A plain function pointer suffices because the lambdas capture nothing. They can still
        // read nan, as it is a compile-time constant.
        void (*change)(label_page_design&);
        label_page_design_validation_result expected;
    };
    const row rows[] = {
        {"the worked example: 204.5 across, 281 down", [](label_page_design&) {}, LABEL_PAGE_DESIGN_VALIDATION_RESULT_OK},
        {"labels of 102 reach 210.5", [](label_page_design& d) { d.label_width = 102; },
         LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_WIDTH},
        {"spacing 4 with labels of 100.5 reach 209.5",
         [](label_page_design& d) {
             // 4.5 + 2 x 100.5 + 4 = 209.5, which still fits in 210. Wider spacing is therefore
             // accepted while the sum holds.
             d.column_spacing = 4;
             d.label_width = 100.5;
         },
         LABEL_PAGE_DESIGN_VALIDATION_RESULT_OK},
        {"spacing 10 with labels of 98 reach 210.5",
         [](label_page_design& d) {
             // 4.5 + 2 x 98 + 10 = 210.5 is too wide. The first label and its gap end at 112.5,
             // inside the page, so the width is blamed and not the spacing.
             d.column_spacing = 10;
             d.label_width = 98;
         },
         LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_WIDTH},
        {"a gap that ends beyond the page",
         [](label_page_design& d) {
             // The first label and its gap already end at 0 + 100 + 111 = 211, beyond 210. The
             // whole grid is too wide as well, so this result requires the spacing check to come
             // before the one on the width.
             d.left_margin = 0;
             d.label_width = 100;
             d.column_spacing = 111;
         },
         LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_COLUMN_SPACING},
        {"exactly to the right and bottom edges",
         [](label_page_design& d) {
             // Across, 4 + 2 x 102 + 2 = 210, and down, 29 + 4 x 67 = 297. Both sums equal the
             // page size, so the comparison must admit equality.
             d.left_margin = 4;
             d.label_width = 102;
             d.top_margin = 29;
         },
         LABEL_PAGE_DESIGN_VALIDATION_RESULT_OK},
        {"one row too many", [](label_page_design& d) { d.rows = 5; }, LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_HEIGHT},
        {"rows before columns",
         [](label_page_design& d) {
             // Both counts are invalid, and the result must name the rows.
             d.rows = 0;
             d.columns = 0;
         },
         LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_ROWS},
        {"an empty name before the margins",
         [](label_page_design& d) {
             // The name and the top margin are both bad. The empty name has to be reported first.
             d.label_name.clear();
             d.top_margin = -1;
         },
         LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_NAME},
        {"a tall label passes the range checks",
         [](label_page_design& d) {
             // With a single row the grid ends at 13 + 250 = 263 of 297, so the height is
             // acceptable although it is far greater than the width.
             d.rows = 1;
             d.label_height = 250;
         },
         LABEL_PAGE_DESIGN_VALIDATION_RESULT_OK},
        {"page width below 1", [](label_page_design& d) { d.page_width = 0.5; }, LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_PAGE_WIDTH},
        {"a 0 by 0 page", [](label_page_design& d) { d.page_width = d.page_height = 0; },
         LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_PAGE_WIDTH},
        {"top margin beyond the page", [](label_page_design& d) { d.top_margin = 298; },
         LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_TOP_MARGIN},
        {"negative left margin", [](label_page_design& d) { d.left_margin = -0.1; },
         LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LEFT_MARGIN},
        {"negative row spacing", [](label_page_design& d) { d.row_spacing = -1; },
         LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_ROW_SPACING},
        {"a NaN page height", [](label_page_design& d) { d.page_height = nan; }, LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_PAGE_HEIGHT},
        {"a NaN label width", [](label_page_design& d) { d.label_width = nan; }, LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_WIDTH},
        {"an infinite page", [](label_page_design& d) { d.page_width = std::numeric_limits<double>::infinity(); },
         LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_PAGE_WIDTH},
        {"a NaN row spacing", [](label_page_design& d) { d.row_spacing = nan; }, LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_ROW_SPACING},
    };
    for (const row& r : rows) {
        // The trace adds the row's description to a failure, which would otherwise not tell which
        // row of the table it came from.
        SCOPED_TRACE(r.what);
        // A fresh design for each row keeps one row's change from leaking into the next.
        label_page_design d = a4_two_by_four();
        r.change(d);
        EXPECT_EQ(d.validate_dimensions(), r.expected);
    }
}

// Two counts at the 32-bit limit show that the checks do not walk the grid and that the number of
// labels does not overflow.
TEST(label_page_design_test, a_huge_grid_of_empty_labels_is_checked_at_once)
{
    label_page_design d = a4_two_by_four();
    d.columns = std::numeric_limits<std::int32_t>::max();
    d.rows = std::numeric_limits<std::int32_t>::max();
    // With sizes and gaps at zero, the grid ends at its margins, 4.5 across and 13 down, however
    // many labels it has. It therefore fits the page.
    d.label_width = d.label_height = d.column_spacing = d.row_spacing = 0;
    EXPECT_EQ(d.validate_dimensions(), LABEL_PAGE_DESIGN_VALIDATION_RESULT_OK);
    // The true product is about 4.6 x 10^18, far beyond 32 bits. The count stops at the largest
    // value instead of wrapping round.
    EXPECT_EQ(d.labels_per_page(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(a4_two_by_four().labels_per_page(), 8);
}

// The items are held by unique pointers, so a copy has to create new ones. The test checks equal
// contents, different addresses, and then independence after a change.
TEST(label_page_design_test, a_copy_owns_copies_of_every_item)
{
    label_page_design d = a4_two_by_four();
    d.label_guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    auto frame = std::make_unique<label_design_placement_item>();
    frame->type = PlacementSurface::placement_item_type_rectangle;
    frame->border_colour = colour(1, 2, 3, 255);
    frame->top_left_radius = 2;
    // Ownership passes to the design here, so frame is null from now on and the item is reached
    // through the list.
    d.label_items.push_back(std::move(frame));
    auto logo = std::make_unique<label_design_placement_item>();
    logo->type = PlacementSurface::placement_item_type_image;
    logo->image_file = "logo.png";
    d.page_items.push_back(std::move(logo));

    label_page_design copy(d);
    ASSERT_EQ(copy.label_items.size(), 1U);
    ASSERT_EQ(copy.page_items.size(), 1U);
    EXPECT_NE(copy.label_items[0].get(), d.label_items[0].get());
    EXPECT_EQ(copy.label_items[0]->border_colour, colour(1, 2, 3, 255));
    // No background colour was set, and the copy must keep it absent rather than turn it into some
    // default colour.
    EXPECT_FALSE(copy.label_items[0]->background_colour.has_value());
    EXPECT_EQ(copy.label_items[0]->top_left_radius, 2.0);
    EXPECT_EQ(copy.page_items[0]->image_file, "logo.png");
    EXPECT_EQ(copy.label_guid, d.label_guid);
    EXPECT_EQ(copy.left_margin, 4.5);

    // The source is changed after copying. If the two shared the item, the red value in the copy
    // would turn from 1 to 200.
    d.label_items[0]->border_colour->r = 200;
    d.label_name = "changed";
    EXPECT_EQ(copy.label_items[0]->border_colour->r, 1);
    EXPECT_EQ(copy.label_name, "Position labels");
}

// The texts are compared by their characters, since comparing the returned pointers would say
// nothing about their content.
TEST(label_page_design_test, every_purpose_has_its_text_and_any_other_value_is_unknown)
{
    EXPECT_STREQ(label_page_design::label_purpose_to_string(LABEL_PAGE_PURPOSE_NONE), "Unknown");
    EXPECT_STREQ(label_page_design::label_purpose_to_string(LABEL_PAGE_PURPOSE_CUE_WIRING), "Cue wiring");
    EXPECT_STREQ(label_page_design::label_purpose_to_string(LABEL_PAGE_PURPOSE_POSITION), "Position");
    EXPECT_STREQ(label_page_design::label_purpose_to_string(LABEL_PAGE_PURPOSE_MATERIAL_POSITION), "Material position");
    EXPECT_STREQ(label_page_design::label_purpose_to_string(LABEL_PAGE_PURPOSE_FIRING_UNIT), "Firing unit");
    // 9 matches none of the purposes tested above. A number without a known purpose must still
    // give a usable text, the same one as for no purpose.
    EXPECT_STREQ(label_page_design::label_purpose_to_string(static_cast<label_page_purpose>(9)), "Unknown");
}

}  // namespace
}  // namespace Skorvan::DataModels
