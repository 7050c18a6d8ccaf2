// The site-plan dialog views offscreen: their widgets by name, a refused Confirm that marks the
// field and keeps the dialog open, a picked picture in the preview, and logic changes shown.

#include "qt_application.h"

#include "placement_surface/qt/qt_site_plan_dialog_views.h"
#include "support/scripted_file_picker_service.h"
#include "support/scripted_picture_reader.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <optional>

namespace Skorvan {
namespace {

using DataModels::colour;
const colour red{255, 0, 0, 255};

class site_plan_dialog_views : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is made, and each test builds its
    // views after this constructor has run.
    site_plan_dialog_views() { PlacementSurface::testing_support::application(); }

    // Searches the whole tree below the view. The result is null when no descendant has both the
    // name and the type W; with the default QWidget, a widget of whatever class matches, which
    // suits checks of presence or visibility.
    template <class W = QWidget>
    static W* child(QWidget& view, const char* name)
    {
        return view.findChild<W*>(QString::fromUtf8(name));
    }

    testing::scripted_picture_reader pictures;
    testing::scripted_file_picker_service picker;
};

TEST_F(site_plan_dialog_views, every_view_carries_the_named_controls)
{
    rectangle_placement_item_setup_dialog rectangle(0, 0, 4, 3, "", 0, true, 1, 0, 0, 0, 0, red, red);
    // One view class serves both bordered shapes. It is given the logic object by reference, and
    // the window title checked below differs between rectangle and ellipse although the view class
    // is the same.
    qt_bordered_shape_setup_dialog_view rectangle_view(rectangle, nullptr);
    for (const char* name : {"left_textbox", "top_err_image", "border_thickness_textbox", "bottom_right_radius_err_image",
                             "border_colour_picker", "background_colour_picker"}) {
        EXPECT_NE(child(rectangle_view, name), nullptr) << name;
    }
    EXPECT_EQ(rectangle_view.windowTitle(), QStringLiteral("Rectangle setup"));
    ellipse_placement_item_setup_dialog ellipse(0, 0, 4, 3, "", 0, true, 1, red, red);
    EXPECT_EQ(qt_bordered_shape_setup_dialog_view(ellipse, nullptr).windowTitle(), QStringLiteral("Ellipse setup"));
    line_placement_item_setup_dialog line(0, 0, 1, 1, "", 0, true, red, 2, 1);
    qt_line_placement_item_setup_dialog_view line_view(line, nullptr);
    for (const char* name : {"x1_textbox", "y2_err_image", "stroke_thickness_textbox", "stroke_style_list",
                             "stroke_err_image", "line_colour_picker"}) {
        EXPECT_NE(child(line_view, name), nullptr) << name;
    }
    // The style 2 given to the line's logic has to arrive as the selected row.
    EXPECT_EQ(child<QListWidget>(line_view, "stroke_style_list")->currentRow(), 2);
    text_placement_item_setup_dialog text(0, 0, 5, 2, "", 0, true, "Sans", 1, red, 400, 0, 0, 1, 1, "x",
                                          {{"Title", "help", "[[T]]"}}, installed_font_families());
    qt_text_placement_item_setup_dialog_view text_view(text, nullptr);
    for (const char* name : {"add_tag_button", "text_edit_box", "text_err_image", "tag_list_listview",
                             "text_wrap_option_list", "italic_toggle_button", "underline_toggle_button",
                             "ta_left_toggle_button", "ta_centre_toggle_button", "ta_right_toggle_button",
                             "ta_justify_toggle_button", "font_family_list", "font_size_textbox", "font_size_err_image",
                             "font_weight_list", "font_colour_picker"}) {
        EXPECT_NE(child(text_view, name), nullptr) << name;
    }
    position_placement_item_setup_dialog marker(0, 0, 1, 1, "", 0, true, "P1", red, true);
    qt_position_placement_item_setup_dialog_view marker_view(marker, nullptr);
    EXPECT_EQ(marker_view.windowTitle(), QStringLiteral("Marker setup for P1"));
    EXPECT_TRUE(child<QCheckBox>(marker_view, "show_position_name_checkbox")->isChecked());
    // No picture is chosen here (nullopt), and the image controls must exist all the same.
    site_plan_setup_dialog setup(100, 60, 10, 10, std::nullopt, pictures, picker);
    qt_site_plan_setup_dialog_view setup_view(setup, nullptr);
    for (const char* name : {"image", "pick_image_button", "image_err_image", "remove_image_button",
                             "width_ticks_textbox", "length_ticks_err_image", "width_textbox", "length_err_image"}) {
        EXPECT_NE(child(setup_view, name), nullptr) << name;
    }
}

TEST_F(site_plan_dialog_views, a_bad_value_marks_its_field_and_keeps_the_dialog_open)
{
    ellipse_placement_item_setup_dialog logic(0, 0, 4, 3, "", 0, true, 1, red, red);
    qt_bordered_shape_setup_dialog_view view(logic, nullptr);
    view.show();
    auto* top = child<QLineEdit>(view, "top_textbox");
    // setText() does not emit textEdited, which Qt keeps for changes made by the user. The test
    // emits it by hand so that the view passes the new text on to the logic as it would after
    // typing.
    top->setText("abc");
    Q_EMIT top->textEdited(top->text());
    child<QPushButton>(view, "primary_button")->click();
    EXPECT_TRUE(view.isVisible());
    // isHidden() asks for the icon's own hidden state, independent of whether its window is on
    // screen. Checking the left icon too shows that the refusal marks the bad field and not its
    // neighbours.
    EXPECT_FALSE(child(view, "top_err_image")->isHidden());
    EXPECT_TRUE(child(view, "left_err_image")->isHidden());

    // The same dialog is corrected and confirmed again, so a refusal must leave it usable.
    top->setText("1");
    Q_EMIT top->textEdited(top->text());
    // The half-transparent alpha of 128 has to reach the logic along with the blue, which the last
    // check of this test compares as one colour.
    child<QColorDialog>(view, "border_colour_picker")->setCurrentColor(QColor(0, 0, 255, 128));
    child<QPushButton>(view, "primary_button")->click();
    EXPECT_FALSE(view.isVisible());
    // The dialog's integer result carries the logic's own result value, so a caller can tell which
    // button closed it.
    EXPECT_EQ(view.result(), static_cast<int>(logic_dialog_result::primary));
    EXPECT_EQ(logic.top, 1);
    EXPECT_EQ(logic.get_border_colour(), colour(0, 0, 255, 128));
}

TEST_F(site_plan_dialog_views, a_picked_picture_fills_the_preview_and_logic_changes_reach_the_widgets)
{
    Skorvan::testing::temporary_folder folder;
    const auto png = folder.path() / "plan.png";
    // The pixels are never filled because only the size matters: 64 x 32 gives the 2:1 shape that
    // the height check below relies on.
    QImage(64, 32, QImage::Format_ARGB32).save(QString::fromStdString(png.string()));
    pictures.add(png, 64, 32);
    image_placement_item_setup_dialog logic(0, 0, 10, 1, "", 0, true, std::nullopt, pictures, picker);
    qt_image_placement_item_setup_dialog_view view(logic, nullptr);
    // The answer is scripted before the click, since the click is what asks the picker for a file.
    picker.script_open(png);
    child<QPushButton>(view, "pick_image_button")->click();
    // The scripted reader delivers when told to, so the preview is looked at after this call.
    pictures.answer_all();
    EXPECT_FALSE(child<QLabel>(view, "image")->pixmap().isNull());
    // The width is 10 and the picture is 64 x 32, so the height becomes 10 * 32 / 64 = 5 in place
    // of the 1 given at the start.
    child<QPushButton>(view, "set_height_to_aspect_button")->click();
    EXPECT_EQ(child<QLineEdit>(view, "height_textbox")->text(), QStringLiteral("5"));

    // A fixed family list keeps this dialog independent of the fonts installed on the machine.
    text_placement_item_setup_dialog text(0, 0, 5, 2, "", 0, true, "Sans", 1, red, 400, 0, 0, 1, 1, "Gate",
                                          {{"Title", "help", "[[T]]"}}, {"Sans"});
    qt_text_placement_item_setup_dialog_view text_view(text, nullptr);
    // This goes from widget to logic: the style starts at 0 and the italic button turns it into 2.
    child<QToolButton>(text_view, "italic_toggle_button")->click();
    EXPECT_EQ(text.font_style, 2);
    // This goes the other way: the tag is pressed on the logic, not on the list widget, and the
    // edit box must follow. Tag 0 adds its "[[T]]" to "Gate".
    text.tag_pressed(0);
    EXPECT_EQ(child<QLineEdit>(text_view, "text_edit_box")->text(), QStringLiteral("Gate[[T]]"));
    EXPECT_EQ(child<QListWidget>(text_view, "font_weight_list")->currentRow(), 7);  // Normal
}

// The script page shows each dialog through the Qt logic dialog service, which draws it with the
// view registered for its kind and reports how it closed.
TEST_F(site_plan_dialog_views, the_registered_views_open_through_the_logic_dialog_service)
{
    qt_logic_dialog_service dialogs(nullptr);
    // The views are registered before show(), which needs the one for the setup dialog's kind.
    register_site_plan_dialog_views(dialogs);
    site_plan_setup_dialog setup(100, 60, 10, 10, std::nullopt, pictures, picker);
    // Stays empty until the callback runs, which tells "still open" apart from every way of
    // closing. The callback holds it by reference, so it must live until the dialog has closed.
    std::optional<logic_dialog_result> closed;
    dialogs.show(setup, [&](logic_dialog_result result) { closed = result; });

    // The cast gives null both when no dialog is open and when the service made another kind of
    // view. The assertion stops the test before the pointer is used.
    auto* view = dynamic_cast<qt_site_plan_setup_dialog_view*>(dialogs.open_dialog());
    ASSERT_NE(view, nullptr);
    child<QLineEdit>(*view, "length_textbox")->setText("0");
    Q_EMIT child<QLineEdit>(*view, "length_textbox")->textEdited("0");
    view->press(logic_dialog_result::primary);
    EXPECT_FALSE(closed.has_value()) << "a refused Confirm keeps the dialog open";
    EXPECT_TRUE(view->isVisible());

    // After closing, the checks use the callback's result and the logic object, both owned by the
    // test, and no longer the view. The refused 0 must not have replaced the length of 60.
    view->press(logic_dialog_result::close);
    EXPECT_EQ(closed, logic_dialog_result::close);
    EXPECT_EQ(setup.length, 60) << "cancelled: nothing taken";
}

}  // namespace
}  // namespace Skorvan
