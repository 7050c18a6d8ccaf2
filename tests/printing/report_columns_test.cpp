/*
 * Checks the cell texts that the report column tables make from model rows. Most tests fill one
 * row, turn it into a list of strings and compare that list in column order, so a moved, added or
 * dropped column shows up as well as a wrong format. Missing objects must give blank cells, while
 * numbers left unset on an existing object print as 0. The last test goes through a report body
 * and its recording view instead, to show that texts are made when the data is set and not when
 * the row changes.
 */
#include "printing/report_columns.h"

#include "model/debug_log.h"
#include "model/ignition_time.h"
#include "model/number_formatter.h"
#include "model/position.h"
#include "model/sequence.h"
#include "model/wiring_firing_unit_quellix.h"
#include "printing/print_body_reports.h"
#include "printing/recording_report_views.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using namespace DataModels;
using ::testing::ElementsAre;

// Row is deduced from both arguments, so the pointer must name exactly the row type of the
// columns; a pointer to a derived type does not compile here.
template <class Row>
std::vector<std::string> texts_of(std::span<const report_column<Row>> columns, const std::shared_ptr<Row>& row)
{
    return report_row_texts(columns, row);
}

std::shared_ptr<wiring_connection> wiring_row(double angle, bool descriptive)
{
    auto row = std::make_shared<wiring_connection>();
    row->set_angle(angle);
    row->set_using_descriptive_angles(descriptive);
    return row;
}

std::shared_ptr<mortar_pick_list_item> mortar_row(double angle, bool descriptive)
{
    auto row = std::make_shared<mortar_pick_list_item>();
    row->set_angle(angle);
    row->set_using_descriptive_angles(descriptive);
    return row;
}

struct angle_case {
    double angle;
    bool descriptive;
    std::string shown;
};

class angle_column_test : public ::testing::TestWithParam<angle_case> {};

// The direction is column 3 of the wiring report and column 1 of the mortar list. Both are held to
// one expected text, so a change to the wording in one report alone fails.
TEST_P(angle_column_test, shows_the_same_direction_text_in_the_wiring_and_mortar_reports)
{
    const auto& [angle, descriptive, shown] = GetParam();
    EXPECT_EQ(texts_of(wiring_report_columns(), wiring_row(angle, descriptive))[3], shown);
    EXPECT_EQ(texts_of(mortar_pick_list_report_columns(), mortar_row(angle, descriptive))[1], shown);
}

// The four right angles have words of their own. Between them the number is the tilt from the
// nearer horizontal: 120 gives 180 - 120 = 60 to the right, 200 gives 200 - 180 = 20 down and
// right, and 300 gives 360 - 300 = 60 down and left. Without descriptive angles the plain number
// is shown.
INSTANTIATE_TEST_SUITE_P(report_columns, angle_column_test,
                         ::testing::Values(angle_case{0, true, "HARD LEFT"}, angle_case{90, true, "UP"},
                                           angle_case{180, true, "HARD RIGHT"}, angle_case{270, true, "DOWN"},
                                           angle_case{30, true, "LEFT 30"}, angle_case{120, true, "RIGHT 60"},
                                           angle_case{200, true, "DOWN/RIGHT 20"}, angle_case{300, true, "DOWN/LEFT 60"},
                                           angle_case{45, false, "45"}));

TEST(report_columns, every_report_has_its_columns_in_order)
{
    // Only the number of columns is checked here; their order is held by the tests that compare
    // whole rows.
    EXPECT_EQ(wiring_report_columns().size(), 9U);
    EXPECT_EQ(pick_list_report_columns().size(), 10U);
    EXPECT_EQ(mortar_pick_list_report_columns().size(), 4U);
    EXPECT_EQ(cue_list_report_columns().size(), 8U);
    EXPECT_EQ(material_position_report_columns().size(), 6U);
    EXPECT_EQ(classification_weights_report_columns().size(), 3U);
    EXPECT_EQ(firing_units_report_columns().size(), 2U);
}

TEST(report_columns, a_wiring_row_shows_its_addresses_one_based_and_its_material)
{
    auto row = std::make_shared<wiring_connection>();
    row->set_position_name("Front 1");
    // Address and terminal are stored from zero and printed from one, so 0 and 0 come out as "1"
    // and "1".
    row->set_firing_address(0);
    row->set_cue_terminal(0);
    row->set_angle(90);
    row->set_material_part_number(std::string("CK-30"));
    row->set_material_type(std::string("Cake"));
    row->set_material_calibre(30);
    row->set_material_shots(25);
    // An absent description must give an empty cell, so that the row still has nine texts.
    row->set_material_description(std::nullopt);

    EXPECT_THAT(texts_of(wiring_report_columns(), row),
                ElementsAre("Front 1", "1", "1", "90", "CK-30", "Cake", "30", "25", ""));
}

TEST(report_columns, a_firing_unit_shows_its_address_one_based)
{
    auto unit = std::make_shared<wiring_firing_unit_quellix>();
    unit->firing_address = 9;
    unit->wiring_group = "North";

    // The columns are written for the base type, so the pointer is converted first; template
    // deduction would not do that by itself.
    EXPECT_THAT(report_row_texts(firing_units_report_columns(), std::shared_ptr<wiring_firing_unit>(unit)),
                ElementsAre("North", "10"));
}

TEST(report_columns, pick_list_weights_are_the_quantity_times_the_material_weights)
{
    auto material = std::make_shared<material_item>();
    material->set_part_number(std::string("SH-75"));
    material->set_net_explosive_weight(0.1);
    material->set_gross_weight(0.25);
    material->set_calibre(75);
    material->set_classification(std::string("1.3G"));
    auto row = std::make_shared<pick_list_item>();
    row->set_material(material);
    row->set_quantity(3);

    // Gross weight comes before net: 3 x 0.25 = 0.75, then 3 x 0.1 = 0.3. In binary doubles the
    // second product is 0.30000000000000004, so the text has to be rounded.
    EXPECT_THAT(texts_of(pick_list_report_columns(), row),
                ElementsAre("SH-75", "", "3", "0", "75", "", "1.3G", "0.75", "0.3", ""));

    // A quantity of zero is a real value and prints "0" for both weights, unlike a missing
    // material, which leaves them blank.
    row->set_quantity(0);
    const auto none = texts_of(pick_list_report_columns(), row);
    EXPECT_EQ(none[7], "0");
    EXPECT_EQ(none[8], "0");
}

TEST(report_columns, a_cue_list_shows_the_angle_as_a_number_and_its_sequence)
{
    auto material = std::make_shared<material_item>();
    material->set_part_number(std::string("C-1"));
    material->set_duration(2.5);
    material->set_description(std::string("Red comet"));
    auto where = std::make_shared<position>();
    where->set_position_name("Left");
    auto owner = std::make_shared<sequence>(std::make_shared<ignition_time>());
    owner->set_sequence_number(7);
    owner->set_sequence_hint("Opening");
    auto row = std::make_shared<cue>();
    row->set_material(material);
    row->set_position(where);
    row->set_sequence(owner);
    row->set_angle(90);
    row->set_cue_time(12.345);

    EXPECT_THAT(texts_of(cue_list_report_columns(), row),
                ElementsAre("12.345", "7", "Opening", "Left", "2.5", "90", "C-1", "Red comet"));
    // The same cue feeds the material position report. Its two "0" cells are numbers never set on
    // a material that is there; without a material they are blank.
    EXPECT_THAT(texts_of(material_position_report_columns(), row), ElementsAre("Left", "C-1", "0", "0", "", "Red comet"));
}

TEST(report_columns, a_cue_without_material_position_or_sequence_shows_empty_cells)
{
    auto row = std::make_shared<cue>();
    row->set_angle(45);
    row->set_cue_time(1);

    EXPECT_THAT(texts_of(cue_list_report_columns(), row), ElementsAre("1", "", "", "", "", "45", "", ""));
    EXPECT_THAT(texts_of(material_position_report_columns(), row), ElementsAre("", "", "", "", "", ""));

    // The quantity belongs to the row and still prints, but with no material there is nothing to
    // multiply, so the weights are blank and not "0".
    auto orphan = std::make_shared<pick_list_item>();
    orphan->set_quantity(2);
    EXPECT_THAT(texts_of(pick_list_report_columns(), orphan), ElementsAre("", "", "2", "", "", "", "", "", "", ""));
}

TEST(report_columns, doubles_use_the_users_decimal_separator)
{
    // The formatter is shared by the whole program, so the old one is kept and put back once the
    // texts are made. Left in place, the comma would reach later tests that expect "2.5" or
    // "0.75".
    const auto before = number_formatter::current();
    number_formatter::set_current(number_formatter(","));
    auto weight = std::make_shared<classification_weight>();
    weight->set_classification("1.4G");
    weight->set_gross_weight(0.75);
    weight->set_net_explosive_weight(12);

    const auto texts = texts_of(classification_weights_report_columns(), weight);
    number_formatter::set_current(before);

    EXPECT_THAT(texts, ElementsAre("1.4G", "0,75", "12"));
}

TEST(report_columns, a_row_changed_after_layout_keeps_its_printed_text_until_given_again)
{
    debug_log log;
    auto view = std::make_unique<testing::recording_body_view>();
    // The body takes over the view, so this plain pointer is good only while the body lives.
    auto* shown = view.get();
    print_body_mortar_pick_list_report body(log, std::move(view));
    auto row = std::make_shared<mortar_pick_list_item>();
    row->set_position_name("Rear");
    row->set_quantity(4);
    body.set_data({row});

    // The view holds strings made by set_data, so changing the shared row does not reach it.
    // Column 3 stays "4" until set_data runs again and makes "6".
    row->set_quantity(6);
    EXPECT_EQ(shown->shown.rows.at(0).at(3), "4");

    body.set_data({row});
    EXPECT_EQ(shown->shown.rows.at(0).at(3), "6");
}

}  // namespace
}  // namespace Skorvan
