/*
 * Drives the setup dialogs through their logic objects alone: text goes in by box name, a button
 * is pressed, and the tests read whether the dialog closed, which errors it shows and which values
 * it holds. Table tests build a new dialog for each row through expect_checks. Dialogs with a
 * picture also use a scripted picker and a scripted reader; a script must be set before the pick,
 * and a picture's size arrives only when answer_all is called. The last test runs a dialog through
 * the scripted dialog service, including a refused confirm.
 */
#include "placement_surface/ellipse_placement_item_setup_dialog.h"
#include "placement_surface/image_placement_item_setup_dialog.h"
#include "placement_surface/line_placement_item_setup_dialog.h"
#include "placement_surface/position_placement_item_setup_dialog.h"
#include "placement_surface/rectangle_placement_item_setup_dialog.h"
#include "placement_surface/site_plan_setup_dialog.h"
#include "placement_surface/text_placement_item_setup_dialog.h"
#include "support/scripted_file_picker_service.h"
#include "support/scripted_logic_dialog_service.h"
#include "support/scripted_picture_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::colour;
using marks = std::set<std::string, std::less<>>;

// The components run red, green, blue, alpha. The pickers use a packed number with alpha first
// instead.
const colour red{255, 0, 0, 255};

// One entry into one text box. The pointers are not copied, so they are meant for string literals,
// which live as long as the program.
struct typing {
    const char* box;
    const char* text;
};

// Types into the boxes, presses Confirm and returns whether the dialog closed.
bool confirm_with(setup_dialog_logic& dialog, const std::vector<typing>& typed)
{
    // The entries are applied in the order given, and a later one for the same box replaces the
    // earlier. Nothing is confirmed until all are in, so one press judges them together.
    for (const auto& t : typed) {
        dialog.set_text(t.box, t.text);
    }
    return dialog.button_pressed(logic_dialog_result::primary);
}

// One case: what the user types and the exact set of error marks that must then show.
struct check_row {
    std::vector<typing> typed;
    std::set<std::string> shown;  // empty: the dialog closes
};

// Takes a factory instead of a dialog, so errors and text from one row cannot leak into the next.
// The whole set of errors is compared, so an extra mark fails the row just as a missing one does.
void expect_checks(const std::function<std::unique_ptr<setup_dialog_logic>()>& make, const std::vector<check_row>& rows)
{
    for (const auto& row : rows) {
        auto dialog = make();
        const bool closed = confirm_with(*dialog, row.typed);
        // The dialog must close exactly when no error is expected. The first typed text labels a
        // failure, and a row that types nothing gets an empty label because it has no first entry.
        EXPECT_EQ(closed, row.shown.empty()) << (row.typed.empty() ? "" : row.typed[0].text);
        EXPECT_EQ(std::set<std::string>(dialog->shown_errors().begin(), dialog->shown_errors().end()), row.shown)
            << (row.typed.empty() ? "" : row.typed[0].text);
    }
}

// Starts from values that pass the checks, so each test changes only what it is about. The family
// is "arial" in lower case while the installed list has "Arial", and that list is out of order;
// the tests rely on both.
std::unique_ptr<text_placement_item_setup_dialog> text_dialog(std::vector<DataModels::tag_list_item> tags = {})
{
    return std::make_unique<text_placement_item_setup_dialog>(1, 2, 10, 2, "tip", 2000, true, "arial", 1, red, 700, 0,
                                                              0, 1, 3, "Gate", std::move(tags),
                                                              std::vector<std::string>{"Verdana", "Arial"});
}

// Each refused row shows one error even when two boxes are wrong. With left and top both bad only
// left is marked, and an empty text is reported ahead of a bad left. The font size is limited by
// the box height of 2: exactly 2 passes and 2.5 does not. "NaN" and "Infinity" are refused as
// sizes.
TEST(site_plan_dialogs, the_text_dialog_checks_in_order_and_stops_at_the_first_failure)
{
    expect_checks([] { return text_dialog(); },
                  {
                      {{{"left_textbox", "-0.5"}}, {"left_err_image"}},
                      {{{"top_textbox", "abc"}}, {"top_err_image"}},
                      {{{"left_textbox", "-0.5"}, {"top_textbox", "abc"}}, {"left_err_image"}},
                      {{{"font_size_textbox", "2"}}, {}},
                      {{{"font_size_textbox", "2.5"}}, {"font_size_err_image"}},
                      {{{"font_size_textbox", "0"}}, {"font_size_err_image"}},
                      {{{"width_textbox", "NaN"}}, {"width_err_image"}},
                      {{{"height_textbox", "Infinity"}}, {"height_err_image"}},
                      {{{"text_edit_box", ""}, {"left_textbox", "-1"}}, {"text_err_image"}},
                  });
}

TEST(site_plan_dialogs, the_text_dialog_opens_on_the_items_values_and_its_controls_change_them)
{
    // The third string of the tag is what pressing it puts into the text; the button for adding
    // tags shows only when the dialog has been given tags.
    auto d = text_dialog({{"Title", "The show's title", "[[TITLE]]"}});
    // The families come back sorted, although they were passed as Verdana, Arial. The item's
    // "arial" is matched without regard to case, which gives index 0.
    EXPECT_EQ(d->font_families(), (std::vector<std::string>{"Arial", "Verdana"}));
    EXPECT_EQ(d->font_family_selection(), 0U);
    EXPECT_EQ(d->font_weight_selection(), 1U);  // Bold
    EXPECT_EQ(d->text_wrap_selection(), 1U);    // whole words
    EXPECT_TRUE(d->add_tag_button_visible());
    EXPECT_FALSE(text_dialog()->add_tag_button_visible());

    d->italic_toggle_pressed(true);
    EXPECT_EQ(d->font_style, 2);
    d->italic_toggle_pressed(false);
    EXPECT_EQ(d->font_style, 0);
    d->underline_toggle_pressed(true);
    EXPECT_EQ(d->text_decoration, 1);

    // The item opened with alignment 1, which is the left button. One button at a time has the
    // current background, so pressing justify must also return left to the other one.
    EXPECT_EQ(d->alignment_background(d->ta_left), d->current_alignment_background);
    d->alignment_pressed(d->ta_justify);
    EXPECT_EQ(d->text_alignment, 3);
    EXPECT_EQ(d->alignment_background(d->ta_justify), d->current_alignment_background);
    EXPECT_EQ(d->alignment_background(d->ta_left), d->other_alignment_background);
    // An alignment that belongs to no button must not be shown as one of them, so the background
    // comes back empty.
    d->text_alignment = 9;
    EXPECT_FALSE(d->alignment_background(d->ta_left));

    d->tag_pressed(0);
    // The tag text is added behind the existing "Gate", and get_text shows it before any confirm.
    EXPECT_EQ(d->get_text(), "Gate[[TITLE]]");

    // The selections are changed before the confirm and the results read after it. Clearing the
    // weight does not block closing, and the wrapping, never touched, comes back as the 3 it
    // opened with.
    d->select_font_weight(std::nullopt);
    d->select_font_family(1);
    EXPECT_TRUE(d->button_pressed(logic_dialog_result::primary));
    EXPECT_EQ(d->get_font_weight(), 700);  // no selection keeps the item's own
    EXPECT_EQ(d->get_font_family(), "Verdana");
    EXPECT_EQ(d->get_text_wrapping(), 3);
    EXPECT_EQ(d->get_font_colour(), red);
}

// A stored value with no entry in its list leaves that list without a selection. Confirm must
// still succeed and hand back the stored family, weight 123 and wrapping 9, so opening and
// confirming a dialog does not alter an item it cannot fully show.
TEST(site_plan_dialogs, a_family_not_installed_opens_unselected_and_is_kept)
{
    text_placement_item_setup_dialog d(1, 2, 10, 2, "", 0, true, "Lost Sans", 1, red, 123, 0, 0, 1, 9, "x", {},
                                       {"Arial"});
    EXPECT_FALSE(d.font_family_selection());
    EXPECT_FALSE(d.font_weight_selection());
    EXPECT_FALSE(d.text_wrap_selection());
    EXPECT_TRUE(d.button_pressed(logic_dialog_result::primary));
    EXPECT_EQ(d.get_font_family(), "Lost Sans");
    EXPECT_EQ(d.get_font_weight(), 123);
    EXPECT_EQ(d.get_text_wrapping(), 9);
}

// The rows without typing prove that the starting values pass, so a refusal comes from the typed
// value. For the 4 by 3 rectangle a border of 3 passes and 3.5 does not, so the shorter side sets
// the limit. The ellipse refuses 4, although that equals its width. Where two boxes are wrong,
// only the first one checked is marked: bottom left before bottom right, and y2 before the stroke
// thickness.
TEST(site_plan_dialogs, rectangle_ellipse_line_and_marker_checks)
{
    expect_checks(
        [] {
            return std::make_unique<rectangle_placement_item_setup_dialog>(0, 0, 4, 3, "", 0, true, 3, 0, 0, 0, 0,
                                                                           red, red);
        },
        {
            {{}, {}},
            {{{"border_thickness_textbox", "3.5"}}, {"border_thickness_err_image"}},
            {{{"border_thickness_textbox", "-1"}}, {"border_thickness_err_image"}},
            {{{"bottom_left_radius_textbox", "-0.1"}, {"bottom_right_radius_textbox", "-1"}},
             {"bottom_left_radius_err_image"}},
        });
    expect_checks(
        [] { return std::make_unique<ellipse_placement_item_setup_dialog>(0, 0, 4, 3, "", 0, true, 0, red, red); },
        {
            {{}, {}},
            {{{"border_thickness_textbox", "4"}}, {"border_thickness_err_image"}},
            {{{"width_textbox", "0"}}, {"width_err_image"}},
        });
    expect_checks(
        [] { return std::make_unique<line_placement_item_setup_dialog>(1, 1, 0, 2, "", 0, true, red, 2, 0.5); },
        {
            {{}, {}},
            {{{"stroke_thickness_textbox", "0"}}, {"stroke_thickness_err_image"}},
            {{{"y2_textbox", "-1"}, {"stroke_thickness_textbox", "0"}}, {"y2_err_image"}},
        });
    expect_checks(
        [] {
            return std::make_unique<position_placement_item_setup_dialog>(0, 0, 1, 1, "", 0, true, "P1", red, true);
        },
        {
            {{}, {}},
            {{{"height_textbox", "0"}}, {"height_err_image"}},
        });
}

TEST(site_plan_dialogs, line_style_marker_title_and_colours)
{
    line_placement_item_setup_dialog line(1, 1, 2, 2, "", 0, true, red, 4, 1);
    EXPECT_EQ(line.stroke_style_selection(), 4U);
    // Unlike the text dialog's lists, an empty stroke style blocks the confirm and marks its own
    // error. The same dialog then closes once a style is chosen.
    line.select_stroke_style(std::nullopt);
    EXPECT_FALSE(line.button_pressed(logic_dialog_result::primary));
    EXPECT_TRUE(line.error_shown("stroke_err_image"));
    line.select_stroke_style(5);
    // The picker value has alpha in its top byte: 0x8000FF00 is alpha 0x80, red 0, green 0xFF and
    // blue 0, which becomes colour(0, 255, 0, 128).
    line.set_picker_colour("line_colour_picker", 0x8000FF00U);
    EXPECT_TRUE(line.button_pressed(logic_dialog_result::primary));
    EXPECT_EQ(line.stroke_style_id, 5);
    EXPECT_EQ(line.get_line_colour(), colour(0, 255, 0, 128));

    position_placement_item_setup_dialog marker(0, 0, 1, 1, "", 0, true, "P1", red, false);
    EXPECT_EQ(marker.title(), "Marker setup for P1");
    EXPECT_FALSE(marker.get_show_position_name());
    marker.set_show_position_name(true);
    EXPECT_TRUE(marker.get_show_position_name());
    EXPECT_EQ(marker.get_marker_colour(), red);
}

// Registers two pictures with known sizes, giving proportions of 1600 / 800 = 2 and 100 / 400 =
// 0.25. The reader and picker are members, so they outlive the dialogs that a test creates in its
// body.
class picture_dialogs : public ::testing::Test {
protected:
    picture_dialogs()
    {
        pictures.add("/pics/wide.png", 1600, 800);
        pictures.add("/pics/tall.png", 100, 400);
    }
    testing::scripted_picture_reader pictures;
    testing::scripted_file_picker_service picker;
};

TEST_F(picture_dialogs, proportions_come_from_the_picked_picture)
{
    // An image item needs a picture: with none given, the confirm is refused.
    image_placement_item_setup_dialog d(0, 0, 1, 1, "", 0, true, std::nullopt, pictures, picker);
    EXPECT_FALSE(d.button_pressed(logic_dialog_result::primary));
    EXPECT_TRUE(d.error_shown("image_err_image"));

    picker.script_open(std::filesystem::path("/pics/wide.png"));
    d.pick_image_pressed();
    // The pick only asks for the picture's size. The file and the proportions are checked after
    // the reader has answered.
    pictures.answer_all();
    EXPECT_EQ(d.image_file, std::filesystem::path("/pics/wide.png"));
    EXPECT_EQ(d.preview_file(), std::filesystem::path("/pics/wide.png"));
    EXPECT_DOUBLE_EQ(d.aspect_ratio, 2.0);

    // The proportion is width over height, so a width of 10 gives a height of 10 / 2 = 5, and a
    // height of 5 gives a width of 5 * 2 = 10. A width that is not a number marks its box and
    // leaves the height at 5.
    d.set_text("width_textbox", "10");
    d.set_height_to_aspect_pressed();
    EXPECT_EQ(d.text("height_textbox"), "5");
    d.set_text("height_textbox", "5");
    d.set_text("width_textbox", "1");
    d.set_width_to_aspect_pressed();
    EXPECT_EQ(d.text("width_textbox"), "10");
    d.set_text("width_textbox", "x");
    d.set_height_to_aspect_pressed();
    EXPECT_TRUE(d.error_shown("width_err_image"));
    EXPECT_EQ(d.text("height_textbox"), "5");

    // This path was never registered, so the read fails. The earlier file and its proportion must
    // both survive, with the error mark showing.
    picker.script_open(std::filesystem::path("/pics/broken.png"));  // no size: nothing changes
    d.pick_image_pressed();
    pictures.answer_all();
    EXPECT_EQ(d.image_file, std::filesystem::path("/pics/wide.png"));
    EXPECT_DOUBLE_EQ(d.aspect_ratio, 2.0);
    EXPECT_TRUE(d.error_shown("image_err_image"));

    picker.script_open(std::nullopt);  // cancelled
    d.pick_image_pressed();
    EXPECT_EQ(d.image_file, std::filesystem::path("/pics/wide.png"));
    EXPECT_EQ(picker.open_requests().back().file_type_filter,
              (std::vector<std::string>{".jpg", ".gif", ".png", ".bmp"}));
}

// A dialog opened with a file asks for its size by itself, without a pick, so one answer is enough
// to set 100 / 400 = 0.25.
TEST_F(picture_dialogs, an_opened_picture_gives_its_proportions_and_late_answers_are_dropped)
{
    image_placement_item_setup_dialog d(0, 0, 1, 1, "", 0, true, std::filesystem::path("/pics/tall.png"), pictures,
                                        picker);
    pictures.answer_all();
    EXPECT_DOUBLE_EQ(d.aspect_ratio, 0.25);
    {
        // The inner scope destroys the dialog while its read is still waiting. The answer that
        // follows must not touch it; the test has no value to compare and passes by running to its
        // end.
        image_placement_item_setup_dialog closed(0, 0, 1, 1, "", 0, true, std::filesystem::path("/pics/tall.png"),
                                                 pictures, picker);
    }
    pictures.answer_all();  // the dialog is gone; nothing to reach
}

TEST_F(picture_dialogs, site_plan_setup_checks_and_picture)
{
    const auto make = [this] {
        return std::make_unique<site_plan_setup_dialog>(100, 60, 10, 10, std::filesystem::path("/pics/wide.png"),
                                                        pictures, picker);
    };
    // The starting ticks of 10 pass, while 100 and 60, the first two numbers the dialog was made
    // with, are refused as ticks. A length of 0 is reported before a bad width tick.
    expect_checks(make, {
                            {{}, {}},
                            {{{"width_ticks_textbox", "100"}}, {"width_ticks_err_image"}},
                            {{{"length_textbox", "0"}, {"width_ticks_textbox", "100"}}, {"length_err_image"}},
                            {{{"length_ticks_textbox", "60"}}, {"length_ticks_err_image"}},
                            {{{"width_textbox", "NaN"}}, {"width_err_image"}},
                        });
    auto d = make();
    // A site plan may go without a picture, so removing it does not stop the confirm as it would
    // for an image item.
    d->remove_image_pressed();
    EXPECT_TRUE(d->button_pressed(logic_dialog_result::primary));
    EXPECT_FALSE(d->image_file);
    EXPECT_FALSE(d->preview_file());

    picker.script_open(std::filesystem::path("/pics/tall.png"));
    d->pick_image_pressed();
    pictures.answer_all();
    EXPECT_EQ(d->image_file, std::filesystem::path("/pics/tall.png"));
    EXPECT_TRUE(d->button_pressed(logic_dialog_result::close));
}

}  // namespace
}  // namespace Skorvan

namespace Skorvan {
namespace {

// The script page opens its dialogs through the logic dialog service and awaits how they close;
// the scripted service types into the logic as a user would.
TEST(site_plan_dialog_service, a_refused_confirm_keeps_the_dialog_open_until_the_user_mends_the_field)
{
    testing::scripted_picture_reader pictures;
    testing::scripted_file_picker_service picker;
    testing::scripted_logic_dialog_service dialogs;
    site_plan_setup_dialog setup(100, 60, 10, 10, std::nullopt, pictures, picker);
    // Two scripts are queued for one showing. The first confirms with a length of 0 and is
    // refused, so the service goes on to the second, which types 80 and confirms again.
    dialogs.script<site_plan_setup_dialog>([](site_plan_setup_dialog& d) {
        d.set_text("length_textbox", "0");
        return logic_dialog_result::primary;
    });
    dialogs.script<site_plan_setup_dialog>([](site_plan_setup_dialog& d) {
        d.set_text("length_textbox", "80");
        return logic_dialog_result::primary;
    });
    // Starts empty, so the check below also fails if the service never reports that the dialog
    // closed.
    std::optional<logic_dialog_result> closed;
    dialogs.show(setup, [&](logic_dialog_result result) { closed = result; });

    EXPECT_EQ(dialogs.refused_presses(), 1U);
    EXPECT_EQ(closed, logic_dialog_result::primary);
    EXPECT_EQ(setup.length, 80);
}

}  // namespace
}  // namespace Skorvan
