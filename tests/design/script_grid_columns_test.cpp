// The texts every grid and tile of the script page shows, column by column, over small rows,
// with a point and with a comma as the user's decimal separator.
#include "design/script_grid_columns.h"

#include "model/number_formatter.h"
#include "model/sequence.h"
#include "model/wiring_firing_unit_quellix.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace Skorvan {
namespace {

using namespace DataModels;
using texts = std::vector<std::string>;

// Builds one string for each column in table order, so a test can compare a whole row or pick a
// column by index. std::type_identity_t keeps the second parameter out of template deduction: Row
// comes from the column table alone, and the row argument merely has to convert to it.
template <class Row>
texts row_texts(script_grid_column_table<Row> columns, const std::type_identity_t<Row>& row)
{
    texts shown;
    for (const auto& column : columns) {
        // A column may have no text function, as the colour swatch of the materials grid does. The
        // placeholder keeps such a column's place in the list, so the indexes of the columns after
        // it still match the table.
        shown.push_back(column.text != nullptr ? column.text(row) : std::string("<swatch>"));
    }
    return shown;
}

// Collects the tags in table order for comparison with a written list, which pins down both the
// names and the order of the columns.
template <class Row>
texts tags_of(script_grid_column_table<Row> columns)
{
    texts tags;
    for (const auto& column : columns) {
        // emplace_back constructs a std::string from the tag, which also works where the tag type
        // converts to a string only explicitly, as std::string_view does.
        tags.emplace_back(column.tag);
    }
    return tags;
}

// The user's decimal separator for the life of a test case.
class decimal_separator {
public:
    // The current formatter is shared state outside this object, so every number formatted while
    // the object lives uses the given separator.
    explicit decimal_separator(const std::string& separator) { number_formatter::set_current(number_formatter(separator)); }
    // Goes back to the point rather than to the formatter that was current before. Test cases
    // without this guard rely on that, and a guard nested inside another would leave the outer one
    // with a point.
    ~decimal_separator() { number_formatter::set_current(number_formatter(".")); }
    // A copy would run the destructor a second time and reset the separator while the original is
    // still in use.
    decimal_separator(const decimal_separator&) = delete;
    decimal_separator& operator=(const decimal_separator&) = delete;
};

// A material in which only the calibre varies. It mixes the cases the grids must tell apart:
// absent texts, zero numbers, whole numbers such as 25.0 and fractions such as 1.25.
std::shared_ptr<material_item> peony(double calibre)
{
    auto m = std::make_shared<material_item>();
    m->set_manuf_part_number("MP-7");
    // Absent rather than empty: the manufacturer, the classification and the stock location check
    // that a missing optional gives an empty cell.
    m->set_manuf(std::nullopt);
    m->set_supplier_part_number("SP-7");
    m->set_supplier("Stock Co");
    // Zero is a real value and must be shown as "0", unlike an absent text, which is shown as
    // nothing.
    m->set_net_explosive_weight(0.0);
    m->set_gross_weight(1.25);
    // Differs from the description "Red peony", so a grid that mixed up the two properties would
    // fail.
    m->set_label_description("PEONY");
    m->set_lift_time(2.0);
    m->set_duration(1.5);
    m->set_shots(25.0);
    m->set_calibre(calibre);
    m->set_description("Red peony");
    m->set_type("Shell");
    m->set_part_number("P-100");
    m->set_classification(std::nullopt);
    m->set_unit_price(2.5);
    m->set_stock_level(0.0);
    m->set_stock_location(std::nullopt);
    return m;
}

// Address and terminal are passed as stored, counted from zero; the grids show one more. Terminal
// 15 appears as "16" and address 254 as "255". The descriptive angle flag is not touched here, so
// 22.5 is shown as a number until a test sets the flag.
std::shared_ptr<wiring_connection> connection(std::uint16_t address, std::int32_t terminal, bool printed)
{
    auto c = std::make_shared<wiring_connection>();
    c->set_material_description(std::nullopt);
    c->set_material_label_description(std::nullopt);
    c->set_material_type("Cake");
    c->set_material_calibre(1.5);
    c->set_material_shots(100.0);
    c->set_material_part_number(std::nullopt);
    c->set_angle(22.5);
    c->set_cue_terminal(terminal);
    c->set_firing_address(address);
    c->set_position_name("Left");
    c->set_printed(printed);
    return c;
}

// One separator with the texts expected for 12.5 and 7.5 under it. They are written out by hand,
// because producing them with the formatter under test would prove nothing. Expectations used less
// often are chosen in the tests by comparing the separator.
struct culture_case {
    std::string separator;
    std::string twelve_and_a_half;
    std::string seven_and_a_half;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// culture_case. Without it, a parameter would be printed as raw bytes.
void PrintTo(const culture_case& c, std::ostream* out) { *out << "separator " << c.separator; }

class script_grid_columns_test : public ::testing::TestWithParam<culture_case> {
protected:
    // GetParam() is already valid while the fixture is being constructed, so the separator is in
    // force before the test body runs and is reset when the fixture is destroyed, even after a
    // failed assertion.
    decimal_separator separator{GetParam().separator};
};

TEST_P(script_grid_columns_test, report_grids_show_addresses_and_terminals_from_one_numbers_by_culture_and_absent_texts_empty)
{
    const auto& c = GetParam();
    wiring_firing_unit_quellix first;
    // The lowest address proves the shift by one: 0 is shown as "1". This unit also has no wiring
    // group, which gives the empty second cell.
    first.firing_address = 0;
    wiring_firing_unit_quellix last;
    last.firing_address = 254;
    last.wiring_group = "North";
    EXPECT_EQ(row_texts(script_grid_columns::firing_units(), first), (texts{"1", ""}));
    EXPECT_EQ(row_texts(script_grid_columns::firing_units(), last), (texts{"255", "North"}));

    position left;
    left.set_position_name("Left");
    EXPECT_EQ(row_texts(script_grid_columns::positions_print(), left), (texts{"Left"}));
    EXPECT_EQ(row_texts(script_grid_columns::positions(), left), (texts{"Left"}));

    cue shell;
    // The fraction 12.5 depends on the separator. The later 75.0 does not, since a whole number is
    // shown without decimals.
    shell.set_material(peony(12.5));
    shell.set_position(std::make_shared<position>());
    shell.position()->set_position_name("Right");
    EXPECT_EQ(row_texts(script_grid_columns::material_positions(), shell),
              (texts{"Red peony", "Shell", c.twelve_and_a_half, "25", "P-100", "Right"}));
    // Only the material is replaced; the cue keeps its position, so "Right" must still be in the
    // last column.
    shell.set_material(peony(75.0));
    shell.material()->set_description(std::nullopt);
    EXPECT_EQ(row_texts(script_grid_columns::material_positions(), shell),
              (texts{"", "Shell", "75", "25", "P-100", "Right"}));

    classification_weight all;
    all.set_classification("ALL");
    all.set_net_explosive_weight(0.0);
    all.set_gross_weight(12.5);
    EXPECT_EQ(row_texts(script_grid_columns::classification_weights(), all), (texts{"0", c.twelve_and_a_half, "ALL"}));
    classification_weight unnamed;
    // Only the last column, the classification, is checked, because this row's weights were not
    // set.
    EXPECT_EQ(row_texts(script_grid_columns::classification_weights(), unnamed).back(), "");

    pick_list_item picked;
    // The pick list multiplies by the quantity: gross weight 1.25 * 3 = 3.75 and price 2.5 * 3 =
    // 7.5. The net weight stays 0. The stock level is shown for the material itself.
    picked.set_material(peony(75.0));
    picked.set_quantity(3);
    EXPECT_EQ(row_texts(script_grid_columns::pick_list(), picked),
              (texts{"Red peony", "0", c.separator == "." ? "3.75" : "3,75", c.seven_and_a_half, "0", "3", "", "Shell", "75", "25", "", "P-100"}));
    // A unit price of 411.5 times the quantity 3 gives 1234.5, a subtotal above one thousand,
    // where a thousands separator would appear if the formatter used one. Index 3 is the subtotal
    // column.
    picked.material()->set_unit_price(1234.5 / 3.0);
    EXPECT_EQ(row_texts(script_grid_columns::pick_list(), picked)[3], c.separator == "." ? "1234.5" : "1234,5")
        << "no digit grouping";
}

TEST_P(script_grid_columns_test, wiring_grids_show_the_rows_own_angle_and_printed_texts)
{
    const auto& c = GetParam();
    // The two connections take the ends of the ranges in opposite ways: address 0 with terminal
    // 15, then address 254 with terminal 0. A grid that swapped the two columns would therefore be
    // noticed.
    const auto first = connection(0, 15, false);
    const auto last = connection(254, 0, true);
    // This grid has no columns for type, calibre, shots or printed state, so the angle stands at
    // index 3 here and at index 6 in the grid below.
    EXPECT_EQ(row_texts(script_grid_columns::obsolete_wiring_connections(), *first),
              (texts{"", "", "", c.separator == "." ? "22.5" : "22,5", "16", "1", "Left"}));
    EXPECT_EQ(row_texts(script_grid_columns::wiring_connections(), *first),
              (texts{"", "", "Cake", c.separator == "." ? "1.5" : "1,5", "100", "", c.separator == "." ? "22.5" : "22,5",
                     "16", "1", "Left", "NO"}));
    // Index 8 is the firing address, 7 the cue terminal and 10 the printed state.
    EXPECT_EQ(row_texts(script_grid_columns::wiring_connections(), *last)[8], "255");
    EXPECT_EQ(row_texts(script_grid_columns::wiring_connections(), *last)[7], "1");
    EXPECT_EQ(row_texts(script_grid_columns::wiring_connections(), *last)[10], "YES");
    // The flag sits on the row itself, so the same connection changes from a number to a direction
    // without rebuilding the table. Both wiring grids must follow it.
    last->set_using_descriptive_angles(true);
    last->set_angle(90.0);
    EXPECT_EQ(row_texts(script_grid_columns::wiring_connections(), *last)[6], "UP");
    EXPECT_EQ(row_texts(script_grid_columns::obsolete_wiring_connections(), *last)[3], "UP");
}

TEST_P(script_grid_columns_test, mortar_rows_show_direction_texts_only_with_the_flag)
{
    struct angle_case {
        double angle;
        bool descriptive;
        std::string shown;
    };
    // With the flag set, 0 and 90 have names of their own. 30 keeps its number as "LEFT 30", 135
    // lies 45 beyond upright and gives "RIGHT 45", and 200 lies 20 beyond 180 and gives
    // "DOWN/RIGHT 20". The last row repeats 90 without the flag and must stay a plain number.
    const std::vector<angle_case> table{
        {90.0, true, "UP"},        {0.0, true, "HARD LEFT"},       {30.0, true, "LEFT 30"},
        {135.0, true, "RIGHT 45"}, {200.0, true, "DOWN/RIGHT 20"}, {90.0, false, "90"},
    };
    for (const auto& row : table) {
        // Adds the expected text to a failure message, which otherwise would not tell which row of
        // the loop failed.
        SCOPED_TRACE(row.shown);
        mortar_pick_list_item mortar;
        mortar.set_quantity(12);
        mortar.set_calibre(12.5);
        mortar.set_position_name("Front");
        mortar.set_angle(row.angle);
        mortar.set_using_descriptive_angles(row.descriptive);
        EXPECT_EQ(row_texts(script_grid_columns::mortar_pick_list(), mortar),
                  (texts{"12", GetParam().twelve_and_a_half, row.shown, "Front"}));
    }
}

TEST_P(script_grid_columns_test, design_grids_show_materials_with_a_swatch_and_cues_with_their_sequence)
{
    const auto& c = GetParam();
    const auto material = peony(12.5);
    // The swatch is the thirteenth column, between description and type. Its placeholder here also
    // shows that the column has no text function.
    EXPECT_EQ(row_texts(script_grid_columns::materials(), *material),
              (texts{"MP-7", "", "SP-7", "Stock Co", "0", c.separator == "." ? "1.25" : "1,25", "PEONY", "2",
                     c.separator == "." ? "1.5" : "1,5", "25", c.twelve_and_a_half, "Red peony", "<swatch>", "Shell",
                     "P-100"}));
    // Taken through the named index instead of a literal 12, so the constant is checked against
    // the tag of the column it points to.
    const auto& swatch = script_grid_columns::materials()[script_grid_columns::materials_swatch_column];
    EXPECT_EQ(swatch.tag, "predominant_colours_brush");
    EXPECT_FALSE(swatch.sortable());
    // Set after the text check, so that the brush comparison runs on a material with a colour of
    // its own. The column must hand out the row's brush.
    material->set_predominant_colours({0xFFFF0000});
    EXPECT_EQ(swatch.brush(*material), material->predominant_colours_brush());

    auto owner = std::make_shared<sequence>(std::make_shared<ignition_time>());
    owner->set_sequence_number(7);
    owner->set_sequence_hint("Finale");
    cue shot;
    shot.set_material(material);
    // A position without a name: the cell at index 4 must be empty.
    shot.set_position(std::make_shared<position>());
    // The hint and the number in the row come from the owning sequence, while description, part
    // number and duration come from the material. Angle and cue time are the cue's own.
    shot.set_sequence(owner);
    shot.set_angle(22.5);
    shot.set_cue_time(1234.5);
    EXPECT_EQ(row_texts(script_grid_columns::cues(), shot),
              (texts{"Red peony", "P-100", c.separator == "." ? "22.5" : "22,5", c.separator == "." ? "1.5" : "1,5", "",
                     "Finale", "7", c.separator == "." ? "1234.5" : "1234,5"}));
}

// Runs each TEST_P of the fixture twice. The name function is needed because GoogleTest accepts
// only letters, digits and underscores in a test name, so "." and "," cannot serve as names
// themselves.
INSTANTIATE_TEST_SUITE_P(cultures, script_grid_columns_test,
                         ::testing::Values(culture_case{".", "12.5", "7.5"}, culture_case{",", "12,5", "7,5"}),
                         [](const auto& info) { return info.param.separator == "." ? std::string("point") : std::string("comma"); });

TEST(script_grid_tiles_test, tiles_show_a_name_a_part_number_or_a_group_number_over_its_name)
{
    position left;
    left.set_position_name("Left");
    EXPECT_EQ(row_texts(script_grid_columns::position_tiles(), left), (texts{"Left"}));
    position unnamed;
    EXPECT_EQ(row_texts(script_grid_columns::position_tiles(), unnamed), (texts{""}));
    material_item material;
    // Absent first, then set on the same item: the tile must give an empty text rather than fail
    // on the missing optional.
    material.set_part_number(std::nullopt);
    EXPECT_EQ(row_texts(script_grid_columns::material_tiles(), material), (texts{""}));
    material.set_part_number("P-100");
    EXPECT_EQ(row_texts(script_grid_columns::material_tiles(), material), (texts{"P-100"}));

    // Number and name share one text with a line break between them. Zero is the telling value, as
    // a tile that counted from one like the address columns would show 1.
    const material_safety_group_item material_group(0, "Shells");
    EXPECT_EQ(row_texts(script_grid_columns::material_safety_group_tiles(), material_group), (texts{"0\nShells"}))
        << "the number as stored, not one more";
    // The script's group is built on a default group and takes the number 3 from it. Its own name
    // is empty, which makes the tile fall back to "Front line".
    const auto defaults = std::make_shared<position_safety_group_item>(3, "Front line");
    const position_safety_group_item script_group(defaults, "");
    EXPECT_EQ(row_texts(script_grid_columns::position_safety_group_tiles(), script_group), (texts{"3\nFront line"}))
        << "a group without a name of its own shows its default's";
}

// Each tag names the property its column shows, so the sort a click starts is the column's own.
TEST(script_grid_tags_test, every_tag_is_found_once_per_grid_and_only_the_swatch_does_not_sort)
{
    // A generic lambda, since each grid has its own row type and so its own table type. The
    // expected tags are written in column order, so this also guards the indexes used by the tests
    // above.
    const auto check = [](auto columns, const texts& expected) {
        EXPECT_EQ(tags_of(columns), expected);
        // A set drops duplicates, so equal sizes prove that no tag occurs twice. With a repeated
        // tag, a lookup by tag could not tell the two columns apart.
        EXPECT_EQ(std::set<std::string>(expected.begin(), expected.end()).size(), expected.size());
        for (const auto& column : columns) {
            EXPECT_FALSE(column.header.empty());
            const auto* found = script_grid_columns::find_sortable(columns, column.tag);
            // Compares addresses: the lookup must return the element of the table itself, not a
            // column that merely looks the same. For a column that does not sort, the tag is known
            // but the result must still be null.
            EXPECT_EQ(found, column.sortable() ? &column : nullptr) << column.tag;
        }
        // An unknown tag is an ordinary miss reported as null, so callers have to test the result.
        EXPECT_EQ(script_grid_columns::find_sortable(columns, "no_such_property"), nullptr);
    };
    check(script_grid_columns::firing_units(), {"firing_address_display", "wiring_group"});
    check(script_grid_columns::positions_print(), {"position_name"});
    check(script_grid_columns::material_positions(),
          {"material_description", "material_type", "material_calibre", "material_shots", "part_number", "position_name"});
    check(script_grid_columns::mortar_pick_list(), {"quantity", "calibre", "descriptive_angle", "position_name"});
    check(script_grid_columns::classification_weights(), {"net_explosive_weight", "gross_weight", "classification"});
    check(script_grid_columns::pick_list(),
          {"material_description", "net_explosive_weight", "gross_weight", "sub_total_price", "stock_level", "quantity",
           "material_classification", "material_type", "material_calibre", "material_shots", "stock_location",
           "part_number"});
    // The angle, terminal and address columns carry the tags of the displayed properties, not
    // those of the stored numbers.
    check(script_grid_columns::obsolete_wiring_connections(),
          {"material_description", "material_label_description", "material_part_number", "descriptive_angle",
           "cue_terminal_display", "firing_address_display", "position_name"});
    check(script_grid_columns::wiring_connections(),
          {"material_description", "material_label_description", "material_type", "material_calibre", "material_shots",
           "material_part_number", "descriptive_angle", "cue_terminal_display", "firing_address_display",
           "position_name", "printed_state"});
    check(script_grid_columns::positions(), {"position_name"});
    check(script_grid_columns::materials(),
          {"manuf_part_number", "manuf", "supplier_part_number", "supplier", "net_explosive_weight", "gross_weight",
           "label_description", "lift_time", "duration", "shots", "calibre", "description", "predominant_colours_brush",
           "type", "part_number"});
    // The cue grid uses "angle" where the wiring and mortar grids use "descriptive_angle", in line
    // with the plain number its row shows.
    check(script_grid_columns::cues(), {"material_description", "part_number", "angle", "duration", "position_name",
                                        "sequence_hint", "sequence_number", "cue_time"});
}

}  // namespace
}  // namespace Skorvan
