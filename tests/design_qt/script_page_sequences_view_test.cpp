// The sequence editor in a real script page view offscreen: the programme radios swap the
// panels, and a loop typed and applied fills the cues grid and its count.
#include "design/qt/script_page_view.h"

#include "real_script_page_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <map>
#include <memory>
#include <string>

namespace Skorvan {
namespace {

// The base supplies the page, its fakes and the lookup of widgets by name. The tests drive the
// widgets as a user would and then read back both the widgets and the page's lists.
class script_page_sequences_view_test : public ::testing::Test, protected testing::real_script_page_view {
protected:
    // Clears before typing because keys go in at the cursor: a 4 typed after an existing 1 would
    // read 14.
    void type(const char* box, const std::string& text)
    {
        auto& edit = widget<QLineEdit>(box);
        edit.clear();
        QTest::keyClicks(&edit, QString::fromStdString(text));
    }

    // Reads the widget's own hidden flag. isVisible would also be false whenever a parent is
    // hidden, and so would not tell which panel the radio switched.
    bool shown(const char* name) { return !widget<QWidget>(name).isHidden(); }
};

// The three clicks run on one view, so each step also proves that the panel shown by the step
// before has been put away again.
TEST_F(script_page_sequences_view_test, the_programme_radios_swap_the_panels)
{
    widget<QAbstractButton>("sequence_positions_function_cue").click();
    EXPECT_TRUE(shown("sequence_cue_program_function_stack"));
    EXPECT_FALSE(shown("sequence_full_program_function_stack"));
    EXPECT_FALSE(shown("sequence_pause_point_program_function_stack"));
    EXPECT_TRUE(shown("sequence_positions_cue_material_item_fields_stack")) << "no database material named";

    widget<QAbstractButton>("sequence_positions_function_pause_point").click();
    EXPECT_TRUE(shown("sequence_pause_point_program_function_stack"));
    EXPECT_FALSE(shown("sequence_cue_program_function_stack"));

    widget<QAbstractButton>("sequence_positions_function_loop").click();
    EXPECT_TRUE(shown("sequence_full_program_function_stack"));
    EXPECT_FALSE(shown("sequence_pause_point_program_function_stack"));
    EXPECT_FALSE(shown("sequence_cue_program_function_stack"));
}

TEST_F(script_page_sequences_view_test, a_loop_typed_and_applied_fills_the_cues_grid_and_its_count)
{
    // The same material goes into the material database fake and into the sequence's own choice of
    // materials, which is separate from it.
    auto material = std::make_shared<DataModels::material_item>();
    material->set_guid("m1");
    material->set_part_number("PN1");
    material->set_duration(2.0);
    fakes.material.material_items.add(material);
    page->sequence_materials_list().add(material);
    // Two positions are chosen, yet four cues are expected below: the loop's steps set the number
    // of cues, and the positions do not multiply it to eight.
    for (const char* name : {"A", "B"}) {
        page->sequence_positions_list().add(page->position_create(name, "", 0, 0.0, script_page::new_position_colour(),
                                                                  10.0, 10.0, true));
    }
    widget<QAbstractButton>("sequence_positions_function_loop").click();
    // Four outer steps with one inner step each give 4 x 1 = 4 cues. The map is typed in order of
    // the box names, so the result must not depend on the order of entry.
    const std::map<std::string, std::string> boxes{
        {"sequence_number_textbox", "1"},
        {"sequence_positions_steps_textbox", "4"},
        {"sequence_positions_initial_angle_textbox", "90"},
        {"sequence_positions_angle_step_textbox", "0"},
        {"sequence_positions_angle_step_accel_textbox", "1"},
        {"sequence_positions_initial_time_textbox", "3"},
        {"sequence_positions_time_step_textbox", "0.5"},
        {"sequence_positions_time_step_accel_textbox", "1"},
        {"sequence_positions_material_offset_textbox", "0"},
        {"sequence_positions_material_step_textbox", "0"},
        {"sequence_positions_material_count_textbox", "1"},
        {"sequence_position_steps_textbox", "1"},
        {"sequence_position_angle_step_textbox", "0"},
        {"sequence_position_angle_step_accel_textbox", "1"},
        {"sequence_position_time_step_textbox", "0"},
        {"sequence_position_time_step_accel_textbox", "1"},
        {"sequence_position_material_duplicate_textbox", "1"},
    };
    for (const auto& [box, text] : boxes) {
        type(box.c_str(), text);
    }

    QTest::mouseClick(&widget<QAbstractButton>("sequence_apply_button"), Qt::LeftButton);
    // Lets posted updates reach the grid and the label before they are read.
    QApplication::processEvents();

    EXPECT_FALSE(widget<QWidget>("sequence_number_err_image").isVisible());
    auto& cues = widget<QAbstractItemView>("cues_data_grid");
    // Fatal, because the model is dereferenced straight after.
    ASSERT_NE(cues.model(), nullptr);
    // The grid, the label and the page's list must agree on the same four cues.
    EXPECT_EQ(cues.model()->rowCount(), 4);
    EXPECT_EQ(widget<QLabel>("cue_count_text_block").text(), "4");
    EXPECT_EQ(page->script_cue_list().size(), 4U);
    EXPECT_TRUE(page->changes_made());

    // Only the step count is retyped. Zero is refused, and the four cues from the first apply must
    // survive the refusal.
    type("sequence_positions_steps_textbox", "0");
    QTest::mouseClick(&widget<QAbstractButton>("sequence_apply_button"), Qt::LeftButton);
    // isVisible holds only when all the parents are shown as well, so this check needs the view
    // itself on show, not just the image's own flag set.
    EXPECT_TRUE(widget<QWidget>("sequence_positions_steps_err_image").isVisible());
    EXPECT_EQ(cues.model()->rowCount(), 4) << "a refused form changes nothing";
}

}  // namespace
}  // namespace Skorvan
