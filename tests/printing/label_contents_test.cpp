// The four label contents: which record field lands in which text block, numbers written as the
// culture writes them, addresses and terminals one-based.

#include "model/angle_helper.h"
#include "model/cue.h"
#include "model/wiring_firing_unit_quellix.h"
#include "printing/firing_unit_al_l7654.h"
#include "printing/material_position_al_j8165.h"
#include "printing/position_al_j8165.h"
#include "printing/recording_label_views.h"
#include "printing/wiring_connection_al_l7654.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Skorvan {
namespace {

using namespace DataModels;
using testing::recording_label_views;

// Fills each kind of label content from hand-made records and compares the text blocks it writes
// with the strings expected on paper. Constructing a label registers its named blocks with the
// recording views, and set_data then writes the texts. The views expose the blocks of the label
// made last, so a test reads texts() before it constructs the next label. Most comparisons take
// the whole map, which makes a missing or extra block fail as well as a wrong one.
class label_contents_test : public ::testing::Test {
protected:
    // Returns a copy of the newest label's texts. A label must have been constructed first,
    // because last_texts is dereferenced unchecked.
    std::map<std::string, std::string> texts() const { return views.last_texts->texts; }

    recording_label_views views;
};

// A connection with a value for each block of the wiring label. The address 0 and terminal 15 are
// zero-based, so the label should print 1 and 16. Descriptive angles are not switched on here.
wiring_connection connection()
{
    wiring_connection c;
    c.set_position_name("Pos A");
    c.set_angle(67.5);
    c.set_firing_address(0);
    c.set_cue_terminal(15);
    c.set_material_part_number(std::string("CK-101"));
    c.set_material_label_description(std::string("Red peony"));
    c.set_material_calibre(30);
    c.set_material_shots(1.5);
    c.set_material_type(std::string("Cake"));
    return c;
}

TEST_F(label_contents_test, a_wiring_label_shows_the_connection_one_based_with_its_calibre_in_mm)
{
    wiring_connection_al_l7654 label(views);
    // Checked before set_data, since the blocks get their names at construction, whatever the
    // record holds.
    EXPECT_EQ(views.last_texts->block_names,
              (std::vector<std::string_view>{"material_part_number", "material_label_description", "type", "calibre", "shots",
                                             "cue_terminal", "firing_address", "descriptive_angle", "position_name"}));
    label.set_data(connection());

    // Numbers carry no padding: 30 becomes "30mm" and 1.5 stays "1.5".
    EXPECT_EQ(texts(), (std::map<std::string, std::string>{{"position_name", "Pos A"},
                                                           {"descriptive_angle", "67.5"},
                                                           {"firing_address", "1"},
                                                           {"cue_terminal", "16"},
                                                           {"material_part_number", "CK-101"},
                                                           {"material_label_description", "Red peony"},
                                                           {"calibre", "30mm"},
                                                           {"shots", "1.5"},
                                                           {"type", "Cake"}}));
}

TEST_F(label_contents_test, a_wiring_label_of_a_show_with_descriptive_angles_shows_the_descriptive_text)
{
    auto c = connection();
    c.set_using_descriptive_angles(true);
    // The highest 16-bit address: 65535 + 1 is 65536, which wraps to 0 instead of printing five
    // digits.
    c.set_firing_address(65535);
    // A missing type still writes its block, as an empty string, so at() below finds the key.
    c.set_material_type(std::nullopt);
    wiring_connection_al_l7654 label(views);
    label.set_data(c);

    EXPECT_EQ(texts().at("descriptive_angle"), angle_helper::descriptive_angle(67.5));
    // The literal fixes the wording itself. Comparing with the helper alone would still pass if
    // the helper's text changed.
    EXPECT_EQ(texts().at("descriptive_angle"), "LEFT 67.5");
    // The address wraps in its own 16 bits, as the unit's address does.
    EXPECT_EQ(texts().at("firing_address"), "0");
    EXPECT_EQ(texts().at("type"), "");
}

TEST_F(label_contents_test, a_firing_unit_label_shows_the_model_the_address_and_the_wiring_group)
{
    wiring_firing_unit_quellix unit;
    // Zero-based, so it prints as 5. The model text is not set in this test; it comes from the
    // unit's own class.
    unit.firing_address = 4;
    unit.set_wiring_group("North bank");
    firing_unit_al_l7654 label(views);
    label.set_data(unit, "Summer gala | Lakeside");

    // The block called "position" receives the wiring group, not the name of a position record.
    EXPECT_EQ(texts(), (std::map<std::string, std::string>{{"model", "QUELLIX"},
                                                           {"position", "North bank"},
                                                           {"show_description", "Summer gala | Lakeside"},
                                                           {"firing_address", "5"}}));
}

TEST_F(label_contents_test, position_and_material_position_labels_show_their_records_with_the_show)
{
    // Held by shared pointer because the cue below takes the same record, so both labels must
    // print the same "Pos 7".
    auto where = std::make_shared<position>();
    where->set_position_name("Pos 7");
    position_al_j8165 position_label(views);
    position_label.set_data(*where, "Gala");
    // Has to be read before the material label is constructed, which makes texts() follow that
    // label instead.
    EXPECT_EQ(texts(), (std::map<std::string, std::string>{{"position_name", "Pos 7"}, {"show_description", "Gala"}}));

    auto material = std::make_shared<material_item>();
    material->set_part_number(std::string("CK-7"));
    // The short label description and the full description differ on purpose, so that swapping
    // their blocks would fail the comparison.
    material->set_label_description(std::string("Gold willow"));
    material->set_description(std::string("Gold willow cake, 25 shots"));
    material->set_type(std::string("Cake"));
    material->set_shots(25);
    material->set_calibre(20.5);
    cue fired;
    fired.set_material(material);
    fired.set_position(where);
    material_position_al_j8165 material_label(views);
    material_label.set_data(fired, "Gala");
    EXPECT_EQ(texts(), (std::map<std::string, std::string>{{"position_name", "Pos 7"},
                                                           {"part_number", "CK-7"},
                                                           {"material_label_description", "Gold willow"},
                                                           {"material_description", "Gold willow cake, 25 shots"},
                                                           {"show_description", "Gala"},
                                                           {"type", "Cake"},
                                                           {"shots", "25"},
                                                           {"calibre", "20.5mm"}}));

    // A cue without its material or position prints what it has.
    material_position_al_j8165 bare_label(views);
    // The map has the show alone: blocks fed by an absent material or position are not written at
    // all, not even as empty strings.
    bare_label.set_data(cue(), "Gala");
    EXPECT_EQ(texts(), (std::map<std::string, std::string>{{"show_description", "Gala"}}));
}

}  // namespace
}  // namespace Skorvan
