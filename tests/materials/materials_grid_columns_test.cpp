// What each cell of the materials grid shows and which notification refreshes it.
#include "materials/materials_grid_columns.h"

#include "model/number_formatter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using DataModels::material_item;
using DataModels::number_formatter;

// Checks the column table of the materials grid: the text of each kind of cell, the order of the
// columns, which of them a property notification refreshes, and which can be sorted. Cell texts
// are looked up by property name through the real table, while refreshes are given as indexes into
// it, so the order test also fixes what those indexes mean.
class materials_grid_columns_test : public ::testing::Test {
protected:
    // The current formatter is shared by the whole process, so it is put back after each test;
    // otherwise the decimal comma set below would leak into later ones.
    ~materials_grid_columns_test() override { number_formatter::set_current(number_formatter(".")); }

    static std::string text_of(std::string_view property, const material_item& m)
    {
        for (const auto& column : materials_grid_columns::columns) {
            if (column.property == property) {
                return materials_grid_columns::cell_text(column, m);
            }
        }
        // Fails the test explicitly, so the empty text returned next cannot pass for an empty
        // cell.
        ADD_FAILURE() << "no column shows " << property;
        return {};
    }
};

TEST_F(materials_grid_columns_test, cells_show_texts_numbers_and_truth_values)
{
    number_formatter::set_current(number_formatter(","));
    material_item m;
    m.set_part_number(std::nullopt);
    m.set_description("Red peony");
    m.set_calibre(3);
    m.set_shots(2.5);
    m.set_is_switch(true);
    EXPECT_EQ(text_of("part_number", m), "") << "an absent text shows empty";
    EXPECT_EQ(text_of("description", m), "Red peony");
    EXPECT_EQ(text_of("calibre", m), "3");
    EXPECT_EQ(text_of("shots", m), "2,5") << "with the user's decimal separator";
    EXPECT_EQ(text_of("is_switch", m), "True");
    m.set_is_switch(false);
    EXPECT_EQ(text_of("is_switch", m), "False");
    // The swatch column is addressed by index and yields no text.
    EXPECT_EQ(materials_grid_columns::cell_text(materials_grid_columns::columns[materials_grid_columns::swatch_column], m), "");
}

TEST_F(materials_grid_columns_test, the_columns_are_in_their_order)
{
    std::vector<std::string_view> properties;
    for (const auto& column : materials_grid_columns::columns) {
        properties.push_back(column.property);
    }
    // Moving a column shifts the indexes expected in the refresh test, such as 18 for stock_level.
    EXPECT_THAT(properties,
                ElementsAre("part_number", "is_switch", "type", "predominant_colours_brush", "description", "calibre", "shots",
                            "duration", "lift_time", "label_description", "gross_weight", "net_explosive_weight",
                            "classification", "supplier", "supplier_part_number", "manuf", "manuf_part_number", "unit_price",
                            "stock_level", "projectile_mass", "projectile_diameter", "burst_diameter", "muzzle_velocity",
                            "stock_location"));
}

// The colours cell listens to the brush property and not to predominant_colours, and a property
// without a column refreshes nothing. An empty name stands for all properties and refreshes all 24
// columns.
TEST_F(materials_grid_columns_test, a_notification_refreshes_only_the_column_of_its_property)
{
    EXPECT_THAT(materials_grid_columns::columns_refreshed_by("stock_level"), ElementsAre(18U)) << "column 19, counted from 1";
    EXPECT_THAT(materials_grid_columns::columns_refreshed_by("predominant_colours_brush"), ElementsAre(3U));
    EXPECT_TRUE(materials_grid_columns::columns_refreshed_by("predominant_colours").empty());
    EXPECT_TRUE(materials_grid_columns::columns_refreshed_by("media").empty());
    EXPECT_EQ(materials_grid_columns::columns_refreshed_by("").size(), 24U);
}

// A null result has two causes here: the brush has a column but cannot be sorted, and guid has no
// column at all.
TEST_F(materials_grid_columns_test, only_columns_that_show_a_property_sort)
{
    ASSERT_NE(materials_grid_columns::find_sortable("calibre"), nullptr);
    EXPECT_EQ(materials_grid_columns::find_sortable("calibre")->kind, grid_cell_kind::number);
    EXPECT_EQ(materials_grid_columns::find_sortable("predominant_colours_brush"), nullptr);
    EXPECT_EQ(materials_grid_columns::find_sortable("guid"), nullptr);
}

}  // namespace
}  // namespace Skorvan
