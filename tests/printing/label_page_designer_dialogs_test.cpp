// The label page designer's dialogs: the page properties dialog over its working copy (page
// sizes, turning the page, the custom size, the labels-per-page line, the reading order of its
// boxes, refusing to close) and the purpose chooser.

#include "printing/label_page_design_options_content_dialog.h"
#include "printing/label_page_properties_content_dialog.h"
#include "support/scripted_logic_dialog_service.h"

#include <gtest/gtest.h>

#include <memory>

namespace Skorvan {
namespace {

using namespace DataModels;
using field = label_page_field;
using dialog = label_page_properties_content_dialog;

// Drives the page properties dialog and the purpose chooser through their logic, without a window.
// The dialog edits its own copy of a design: set_text changes a box, and the design takes the
// value when the boxes are read, by validate(), by turning the page or by the primary button.
// Tests therefore compare the boxes, the error marks and page_design() at chosen points between
// those steps. Most start from the valid landscape design built here and break one thing at a
// time.
label_page_design landscape_a4()
{
    label_page_design d;
    d.purpose = LABEL_PAGE_PURPOSE_POSITION;
    d.page_orientation = LABEL_PAGE_ORIENTATION_LANDSCAPE;
    // Width and height are stored as the page lies, so landscape has the longer side as its width.
    d.page_width = 297;
    d.page_height = 210;
    d.page_size_name = "A4";
    d.label_name = "Crates";
    d.columns = 2;
    d.rows = 2;
    // Two columns need 12 + 100 + 5 + 100 = 217 of the 297 width, and two rows 10 + 80 + 4.5 + 80
    // = 174.5 of the 210 height, so the design passes the check until a test alters it.
    d.label_width = 100;
    d.label_height = 80;
    d.column_spacing = 5;
    d.row_spacing = 4.5;
    d.top_margin = 10;
    d.left_margin = 12;
    d.label_items.push_back(std::make_unique<label_design_placement_item>());
    return d;
}

TEST(label_page_designer_dialogs_test, the_dialog_shows_the_design_it_was_given)
{
    const label_page_design design = landscape_a4();
    dialog properties(design);

    EXPECT_EQ(properties.purpose_text(), "Position");
    EXPECT_EQ(properties.text(field::label_name), "Crates");
    EXPECT_TRUE(properties.landscape_checked());
    EXPECT_FALSE(properties.portrait_checked());
    // Indexes follow page_size_items(), compared below: 0 is A4 and 5 is Custom. Reordering that
    // list would change what the select_page_size calls in these tests mean.
    EXPECT_EQ(properties.selected_page_size(), 0U);
    EXPECT_FALSE(properties.custom_page_size_panel_visible());
    EXPECT_EQ(properties.text(field::page_width), "297");
    EXPECT_EQ(properties.text(field::row_spacing), "4.5");
    EXPECT_EQ(properties.text(field::columns), "2");
    EXPECT_EQ(properties.labels_per_page_text(), "4");
    EXPECT_EQ(dialog::page_size_items(), (std::vector<std::string>{"A4", "A3", "A5", "Letter", "Legal", "Custom"}));
    ASSERT_EQ(properties.page_design().label_items.size(), 1U);
    // Same number of items but different objects: the dialog clones them, so work on its copy
    // cannot reach the caller's items.
    EXPECT_NE(properties.page_design().label_items[0].get(), design.label_items[0].get());
}

TEST(label_page_designer_dialogs_test, choosing_a_size_and_turning_the_page_set_its_width_and_height)
{
    dialog properties(landscape_a4());

    // The chosen size follows the current orientation, so A3 becomes 420 wide and 297 high.
    properties.select_page_size(1);  // A3, landscape
    EXPECT_EQ(properties.page_design().page_width, 420.0);
    EXPECT_EQ(properties.page_design().page_height, 297.0);
    EXPECT_EQ(properties.text(field::page_width), "420");
    EXPECT_EQ(properties.page_design().page_size_name, "A3");

    properties.check_portrait();
    EXPECT_EQ(properties.page_design().page_width, 297.0);
    EXPECT_EQ(properties.page_design().page_height, 420.0);
    EXPECT_EQ(properties.text(field::page_height), "420");
    EXPECT_EQ(properties.page_design().page_orientation, LABEL_PAGE_ORIENTATION_PORTRAIT);
    // Margins and labels stay as they were.
    EXPECT_EQ(properties.page_design().left_margin, 12.0);
    EXPECT_EQ(properties.page_design().label_width, 100.0);

    // Choosing Custom keeps the current 297 by 420 as a starting point and just opens the boxes
    // for editing.
    properties.select_page_size(5);  // Custom
    EXPECT_TRUE(properties.custom_page_size_panel_visible());
    EXPECT_EQ(properties.page_design().page_width, 297.0);
    EXPECT_EQ(properties.page_design().page_size_name, "Custom");
    properties.set_text(field::page_width, "250");
    // The typed 250 reaches the design through this call; set_text alone changes only the box.
    ASSERT_TRUE(properties.validate());
    EXPECT_EQ(properties.page_design().page_width, 250.0);

    // Choosing a size replaces the custom 250 and runs the check itself, which is why an error
    // shows without a call to validate().
    properties.select_page_size(2);  // A5, portrait
    EXPECT_FALSE(properties.custom_page_size_panel_visible());
    EXPECT_EQ(properties.text(field::page_width), "148");
    // 12 + 100 + 5 + 100 is beyond 148.
    EXPECT_TRUE(properties.error_visible(field::label_width));
}

TEST(label_page_designer_dialogs_test, turning_the_page_turns_the_size_the_boxes_show)
{
    // A custom size typed since the last check is the one turned.
    dialog custom(landscape_a4());
    custom.select_page_size(5);
    custom.set_text(field::page_width, "400");
    custom.set_text(field::page_height, "250");
    // There is no validate() before this, so turning must read the typed 400 by 250 first.
    // Swapping the design's older 297 by 210 would lose what the user typed.
    custom.check_portrait();
    EXPECT_EQ(custom.text(field::page_width), "250");
    EXPECT_EQ(custom.text(field::page_height), "400");
    EXPECT_EQ(custom.page_design().page_width, 250.0);

    // A box that stops the check does not stop the page from turning back.
    dialog stopped(landscape_a4());
    stopped.set_text(field::top_margin, "ten");
    stopped.check_portrait();
    // The size is swapped even though the unreadable margin stops the check, so boxes and
    // orientation stay in step and turning back restores 297 by 210.
    EXPECT_EQ(stopped.text(field::page_width), "210");
    EXPECT_TRUE(stopped.error_visible(field::top_margin));
    stopped.check_landscape();
    EXPECT_EQ(stopped.text(field::page_width), "297");
    EXPECT_EQ(stopped.text(field::page_height), "210");
    EXPECT_EQ(stopped.page_design().page_orientation, LABEL_PAGE_ORIENTATION_LANDSCAPE);
}

TEST(label_page_designer_dialogs_test, the_labels_per_page_line_follows_the_rows_and_columns_boxes)
{
    dialog properties(landscape_a4());
    properties.set_text(field::rows, "3");
    properties.set_text(field::columns, "0");
    // A zero count gives an empty line, not "0"; so does text that is not a number, as the last
    // step shows.
    EXPECT_EQ(properties.labels_per_page_text(), "");
    properties.set_text(field::columns, "5");
    // Follows the boxes directly, 3 * 5 = 15, with no validate() in between.
    EXPECT_EQ(properties.labels_per_page_text(), "15");
    properties.set_text(field::rows, "x");
    EXPECT_EQ(properties.labels_per_page_text(), "");
}

TEST(label_page_designer_dialogs_test, a_box_that_does_not_read_stops_the_check_there)
{
    dialog properties(landscape_a4());
    // The three boxes are filled in the order the dialog reads them: page width, then top margin,
    // then label width. The bad one sits in the middle to show what happens on either side of it.
    properties.set_text(field::page_width, "290");
    properties.set_text(field::top_margin, "ten");
    properties.set_text(field::label_width, "90");

    EXPECT_FALSE(properties.validate());
    EXPECT_TRUE(properties.error_visible(field::top_margin));
    EXPECT_FALSE(properties.error_visible(field::label_width));
    // Read before the bad box: kept; after it: not read.
    EXPECT_EQ(properties.page_design().page_width, 290.0);
    EXPECT_EQ(properties.page_design().label_width, 100.0);

    properties.set_text(field::top_margin, "10");
    EXPECT_TRUE(properties.validate());
    EXPECT_FALSE(properties.error_visible(field::top_margin));
    // With the margin readable again the check gets past it and finally takes the 90 that had been
    // waiting in its box.
    EXPECT_EQ(properties.page_design().label_width, 90.0);
}

TEST(label_page_designer_dialogs_test, the_primary_button_refuses_to_close_while_the_design_is_bad)
{
    const label_page_design design = landscape_a4();
    dialog properties(design);
    testing::scripted_logic_dialog_service dialogs;
    // Starts as a value the test does not expect, so primary at the end can only have come from
    // the callback.
    logic_dialog_result result = logic_dialog_result::dismissed;

    // The script plays the user once the dialog is shown: it empties the name and presses the
    // primary button.
    dialogs.script<dialog>([](dialog& d) {
        d.set_text(field::label_name, "");
        return logic_dialog_result::primary;
    });
    dialogs.show(properties, [&](logic_dialog_result r) { result = r; });
    // The refused press leaves the dialog open, so it can be corrected and pressed again below.
    EXPECT_EQ(dialogs.open_count(), 1U);
    EXPECT_TRUE(properties.error_visible(field::label_name));

    properties.set_text(field::label_name, "Boxes");
    EXPECT_TRUE(dialogs.press_open(logic_dialog_result::primary));
    EXPECT_EQ(result, logic_dialog_result::primary);
    EXPECT_EQ(properties.page_design().label_name, "Boxes");
    // The caller's design is left as it was.
    EXPECT_EQ(design.label_name, "Crates");
}

TEST(label_page_designer_dialogs_test, the_purpose_chooser_reports_the_button_pressed)
{
    label_page_design_options_content_dialog chooser;
    EXPECT_EQ(chooser.result(), LABEL_PAGE_PURPOSE_NONE);
    // The secondary button may close the chooser, and the result stays at none, which tells the
    // caller that no purpose was picked.
    EXPECT_TRUE(chooser.button_pressed(logic_dialog_result::secondary));
    EXPECT_EQ(chooser.result(), LABEL_PAGE_PURPOSE_NONE);
    // One chooser takes all four presses, so each result must replace the one before.
    chooser.material_position_button_pressed();
    EXPECT_EQ(chooser.result(), LABEL_PAGE_PURPOSE_MATERIAL_POSITION);
    chooser.cue_wiring_button_pressed();
    EXPECT_EQ(chooser.result(), LABEL_PAGE_PURPOSE_CUE_WIRING);
    chooser.firing_unit_button_pressed();
    EXPECT_EQ(chooser.result(), LABEL_PAGE_PURPOSE_FIRING_UNIT);
    chooser.position_button_pressed();
    EXPECT_EQ(chooser.result(), LABEL_PAGE_PURPOSE_POSITION);
}

TEST(label_page_designer_dialogs_test, each_purpose_button_of_the_layout_chooses_its_own_purpose)
{
    for (const label_page_purpose_button& button : label_page_purpose_buttons) {
        SCOPED_TRACE(button.name);
        // A new chooser for each button: with a shared one, a button that did nothing could be
        // hidden by an earlier choice.
        label_page_design_options_content_dialog chooser;
        button.pressed(chooser);
        EXPECT_EQ(chooser.result(), button.purpose);
        // Without this, a table row whose purpose is none would match a button that does nothing.
        EXPECT_NE(chooser.result(), LABEL_PAGE_PURPOSE_NONE);
    }
}

}  // namespace
}  // namespace Skorvan
