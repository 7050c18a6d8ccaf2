// The label print dialog: the sheets it asks for and the skip counts it refuses.

#include "printing/print_label_content_dialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Skorvan {
namespace {

// Neither page_loaded nor skip_text_box_changed is called here, so each test chooses which one it
// drives first.
print_label_content_dialog dialog_for(std::int32_t per_sheet, std::int32_t quantity, const char* sheet = "Avery L7654")
{
    print_label_content_dialog dialog;
    dialog.set_title("Print wiring labels.");
    dialog.set_label_type_name(sheet);
    dialog.set_labels_per_sheet(per_sheet);
    dialog.set_label_quantity(quantity);
    return dialog;
}

TEST(print_label_content_dialog_test, the_instruction_names_the_sheets_the_job_needs)
{
    struct row {
        std::int32_t per_sheet, quantity;
        const char* skip;
        const char* description;
    };
    // The sheet count is quantity plus skip, divided by the labels per sheet, rounded up and at
    // least one: 17 + 3 over 8 is 2.5, so 3, while 0 + 0 still asks for 1. The last row's sum,
    // 2147483654, does not fit a signed 32-bit integer and must be formed in a wider type; over 8
    // it is 268435456.75, so 268435457.
    for (const row& r : {row{40, 40, "0", "Load printer with 1 x Avery L7654 sheets."},
                         row{40, 40, "1", "Load printer with 2 x Avery L7654 sheets."},
                         row{8, 17, "3", "Load printer with 3 x Avery L7654 sheets."},
                         row{8, 0, "0", "Load printer with 1 x Avery L7654 sheets."},
                         row{40, 45, " 39 ", "Load printer with 3 x Avery L7654 sheets."},
                         row{8, 2147483647, "7", "Load printer with 268435457 x Avery L7654 sheets."}}) {
        SCOPED_TRACE(std::to_string(r.quantity) + " skip " + r.skip);
        auto dialog = dialog_for(r.per_sheet, r.quantity);
        dialog.skip_text_box_changed(r.skip);
        EXPECT_EQ(dialog.description(), r.description);
        EXPECT_TRUE(dialog.primary_button_enabled());
        EXPECT_FALSE(dialog.skip_error_visible());
        EXPECT_TRUE(dialog.button_pressed(logic_dialog_result::primary));
    }
}

TEST(print_label_content_dialog_test, a_skip_count_out_of_range_marks_the_box_and_disables_print)
{
    // With 40 labels on a sheet the skip may run from 0 to 39; skipping 40 would pass over a whole
    // sheet.
    for (const char* skip : {"", "-1", "abc", "40", "2.5", "99999999999"}) {
        SCOPED_TRACE(skip);
        auto dialog = dialog_for(40, 45);
        dialog.page_loaded();
        ASSERT_EQ(dialog.description(), "Load printer with 2 x Avery L7654 sheets.");

        dialog.skip_text_box_changed(skip);
        EXPECT_FALSE(dialog.primary_button_enabled());
        EXPECT_TRUE(dialog.skip_error_visible());
        EXPECT_EQ(dialog.skip_text(), skip);
        // The instruction keeps its last text.
        EXPECT_EQ(dialog.description(), "Load printer with 2 x Avery L7654 sheets.");
        EXPECT_FALSE(dialog.button_pressed(logic_dialog_result::primary));
        EXPECT_TRUE(dialog.button_pressed(logic_dialog_result::secondary));
        // -1 and 40 are whole numbers merely out of range, so they come back as read, while text
        // that is no 32-bit integer gives 0. The number alone therefore does not tell a valid skip
        // from a refused one.
        EXPECT_EQ(dialog.get_skip_quantity(), std::string(skip) == "-1" ? -1 : std::string(skip) == "40" ? 40 : 0);

        dialog.skip_text_box_changed("39");
        EXPECT_TRUE(dialog.primary_button_enabled());
        EXPECT_FALSE(dialog.skip_error_visible());
        EXPECT_EQ(dialog.get_skip_quantity(), 39);
    }
}

TEST(print_label_content_dialog_test, clear_errors_enables_print_and_hides_the_mark)
{
    auto dialog = dialog_for(8, 3, "Avery J8165");
    // Eight labels a sheet make 7 the highest skip, so 8 raises the error that clear_errors must
    // then remove without a new text.
    dialog.skip_text_box_changed("8");
    ASSERT_FALSE(dialog.primary_button_enabled());
    dialog.clear_errors();
    EXPECT_TRUE(dialog.primary_button_enabled());
    EXPECT_FALSE(dialog.skip_error_visible());
    EXPECT_EQ(dialog.label_type_name(), "Avery J8165");
    EXPECT_EQ(dialog.title(), "Print wiring labels.");
}

}  // namespace
}  // namespace Skorvan
