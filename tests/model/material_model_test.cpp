/*
 * Checks the material record, the suggestion and lookup helpers that work on lists of shared
 * records, and the database object that owns such a list. The notification tests attach a recorder
 * to a record, drive its setters or its media collection, and compare the announced property names
 * in order, so a silent call shows up as a name that is absent. Helper tests build small lists by
 * hand and compare results together with their order. One test replaces the current number
 * formatter, which is shared state, and has to put a default one back before it ends.
 */
#include "model/material_db.h"
#include "model/material_item.h"
#include "model/material_utils.h"
#include "model/number_formatter.h"

#include "support/property_change_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using Skorvan::testing::property_change_recorder;
using texts = std::vector<std::string>;

// Records come back as shared pointers because the helpers take lists of them and the lookups are
// checked by pointer identity. A part number left out is stored as empty text, which is not the
// same as an absent one.
std::shared_ptr<material_item> material_of_type(const std::string& type, const std::string& part_number = "")
{
    auto m = std::make_shared<material_item>();
    m->set_type(type);
    m->set_part_number(part_number);
    return m;
}

TEST(MaterialItem, NewMaterialIsEmpty)
{
    const material_item m;
    EXPECT_EQ(m.guid(), "");
    EXPECT_EQ(m.stock_location(), "");
    EXPECT_EQ(m.calibre(), 0.0);
    EXPECT_EQ(m.safety_group_assignments(), 0U);
    EXPECT_TRUE(m.media().empty());
    EXPECT_TRUE(m.predominant_colours().empty());
    EXPECT_FALSE(m.is_switch());
}

// Eleven setter calls yield nine names: the second "A1" and the second 1.5 equal the stored value
// and stay silent, while each other call changes something.
TEST(MaterialItem, SettersAnnounceTheirOwnNameOnlyOnChange)
{
    material_item m;
    property_change_recorder changes(m);
    m.set_part_number("A1");
    m.set_part_number("A1");
    m.set_part_number(std::nullopt);  // absent differs from any text
    m.set_part_number(std::string());
    m.set_lift_time(1.5);
    m.set_lift_time(1.5);
    m.set_muzzle_velocity(std::nan(""));
    // NaN is unequal even to itself, so an inequality check sees a change each time and the name
    // is announced twice.
    m.set_muzzle_velocity(std::nan(""));
    m.set_is_switch(true);
    m.set_mortar_count(2);
    m.set_safety_group_assignments(0x80000001U);
    EXPECT_EQ(changes.names, (texts{"part_number", "part_number", "part_number", "lift_time", "muzzle_velocity",
                                    "muzzle_velocity", "is_switch", "mortar_count", "safety_group_assignments"}));
}

// No setter is called here. The record listens to its own collection and passes on an add and a
// removal alike under the one name "media".
TEST(MaterialItem, MediaChangesAreAnnouncedAsMedia)
{
    material_item m;
    property_change_recorder changes(m);
    m.media().add("media/peony.jpg");
    m.media().remove_at(0);
    EXPECT_EQ(changes.names, (texts{"media", "media"}));
}

// The comparison respects order: the repeated red, blue list is silent, but blue, red counts as a
// new list, so three calls give two names. What is announced is the brush derived from the
// colours, not the list that was set.
TEST(MaterialItem, PredominantColoursAnnounceTheBrushOnlyWhenTheListDiffers)
{
    material_item m;
    property_change_recorder changes(m);
    m.set_predominant_colours({0xFFFF0000, 0xFF0000FF});
    m.set_predominant_colours({0xFFFF0000, 0xFF0000FF});
    m.set_predominant_colours({0xFF0000FF, 0xFFFF0000});
    EXPECT_EQ(changes.names, (texts{"predominant_colours_brush", "predominant_colours_brush"}));
    // Each colour is written as # and eight hex digits, alpha first, with nothing between colours.
    EXPECT_EQ(m.predominant_colours_string(), "#FF0000FF#FFFF0000");
}

TEST(MaterialItem, BrushShowsEqualHardEdgedBands)
{
    material_item m;
    // Without colours the brush falls back to solid opaque white, and the string reports that one
    // white instead of being empty.
    EXPECT_EQ(m.predominant_colours_brush().brush_kind, colour_brush::kind::solid);
    EXPECT_EQ(m.predominant_colours_brush().solid_argb, 0xFFFFFFFFU);
    EXPECT_EQ(m.predominant_colours_string(), "#FFFFFFFF");

    m.set_predominant_colours({0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    const colour_brush brush = m.predominant_colours_brush();
    EXPECT_EQ(brush.brush_kind, colour_brush::kind::horizontal_linear_gradient);
    // With n colours, band i runs from i/n to (i+1)/n and gives two stops of the same colour.
    // Neighbouring bands share an offset, which makes the colour jump instead of blend: red ends
    // at 1/3 exactly where green starts.
    const std::vector<gradient_stop> expected{{0xFFFF0000, 0.0},       {0xFFFF0000, 1.0 / 3.0}, {0xFF00FF00, 1.0 / 3.0},
                                              {0xFF00FF00, 2.0 / 3.0}, {0xFF0000FF, 2.0 / 3.0}, {0xFF0000FF, 1.0}};
    EXPECT_EQ(brush.stops, expected);
    m.set_predominant_colours({0xFFFF0000, 0xFF0000FF});
    EXPECT_EQ(m.predominant_colours_string(), "#FFFF0000#FF0000FF");
}

TEST(MaterialItem, FilterStringJoinsTheSearchedFields)
{
    material_item m;
    m.set_part_number("PN7");
    m.set_type("Shell");
    m.set_classification(std::nullopt);
    m.set_description("Peony");
    m.set_gross_weight(0.5);
    m.set_calibre(75);
    m.set_lift_time(1.25);
    m.set_manuf("Acme");
    // Fields are joined without separators and the absent classification adds nothing. Numbers get
    // fixed decimals, so weight 0.5 reads 0.50 and lift time 1.25 reads 1.250.
    EXPECT_EQ(m.ToFilterString(), "PN7ShellPeony0.50750" "1.250Acme");
    // The formatter is looked up at each call, so the same unchanged record now reads with decimal
    // commas.
    number_formatter::set_current(number_formatter(","));
    EXPECT_EQ(m.ToFilterString(), "PN7ShellPeony0,50750" "1,250Acme");
    // The current formatter outlives this test. Without this line, later tests in the same process
    // would see commas. A failed EXPECT does not return early, so the line is still reached.
    number_formatter::set_current(number_formatter());
}

TEST(MaterialItem, CopyTakesValuesNotSubscribers)
{
    material_item original;
    original.set_guid("g1");
    original.media().add("a.png");
    original.set_predominant_colours({0xFF00FF00});
    int announced = 0;
    auto hook = original.PropertyChanged.subscribe([&](const bindable&, std::string_view) { ++announced; });

    material_item copy(original);
    copy.set_guid("g2");
    copy.media().add("b.png");
    // The copy's new guid and new media item must not reach the subscriber of the source record.
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(copy.media().size(), 2U);
    EXPECT_EQ(copy.predominant_colours(), original.predominant_colours());
    // The copy's media collection has to be wired to the copy itself: clearing it is announced
    // there.
    property_change_recorder copy_changes(copy);
    copy.media().clear();
    EXPECT_EQ(copy_changes.names, (texts{"media"}));
}

// The filter ignores case and matches inside the text, so "shell" finds "Big shell" and drops
// "Cake". Duplicates are removed by exact text: the second "Big shell" goes, "BIG SHELL" stays.
// Three database types in list order are followed by ten built-in ones.
TEST(MaterialUtils, TypeSuggestionsListDatabaseTypesFirstThenBuiltInOnes)
{
    const std::vector<std::shared_ptr<material_item>> db{material_of_type("Shell"), material_of_type("Big shell"),
                                                         material_of_type("Cake"), material_of_type("BIG SHELL"),
                                                         material_of_type("Big shell")};
    const auto found = material_utils::type_suggestions_get(db, "shell");
    const texts expected{"Shell",           "Big shell",        "BIG SHELL",        "Shell 50mm/2in",
                         "Shell 75mm/3in",  "Shell 100mm/4in",  "Shell 125mm/5in",  "Shell 150mm/6in",
                         "Shell 200mm/8in", "Shell 250mm/10in", "Shell 300mm/12in", "Shell 400mm/16in",
                         "Shell 600mm/24in"};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(material_utils::type_suggestions_get({}, "").size(), material_utils::material_types_builtin.size());
}

TEST(MaterialUtils, ClassificationAndPartNumberSuggestions)
{
    auto a = material_of_type("Cake", "AB-1");
    a->set_classification("1.4G custom");
    auto b = material_of_type("Cake", "ab-2");
    b->set_classification(std::nullopt);
    const std::vector<std::shared_ptr<material_item>> db{a, b};
    // The record without a classification contributes nothing, and the built-in "1.4G" comes after
    // the text found in the database.
    EXPECT_EQ(material_utils::classification_suggestions_get(db, "1.4g"),
              (texts{"1.4G custom", "1.4G"}));
    // The filter ignores case, but each part number is returned in its own spelling.
    EXPECT_EQ(material_utils::part_number_suggestions_get(db, "AB"), (texts{"AB-1", "ab-2"}));
    EXPECT_EQ(material_utils::classification_types_builtin.size(), 28U);
}

// Unlike the suggestions, lookups respect case. A part number may be shared, so that lookup
// returns each match in list order, while the guid lookup returns one record or null.
TEST(MaterialUtils, LookupsCompareExactly)
{
    auto a = material_of_type("Cake", "PN-1");
    a->set_guid("guid-a");
    auto b = material_of_type("Cake", "pn-1");
    b->set_guid("guid-b");
    auto c = material_of_type("Mine", "PN-1");
    const std::vector<std::shared_ptr<material_item>> db{a, b, c};
    EXPECT_EQ(material_utils::material_item_find_by_part_number(db, "PN-1"),
              (std::vector<std::shared_ptr<material_item>>{a, c}));
    EXPECT_EQ(material_utils::material_item_find_by_guid(db, "guid-b"), b);
    EXPECT_EQ(material_utils::material_item_find_by_guid(db, "GUID-B"), nullptr);
}

TEST(MaterialDb, StartsEmptyAndKeepsOneListObject)
{
    material_db db;
    EXPECT_TRUE(db.material_items.empty());
    EXPECT_FALSE(db.save_needed);
    const auto* list = &db.material_items;
    db.material_items.add(std::make_shared<material_item>());
    // Assigning a whole collection replaces the contents in place. Code that holds a pointer to
    // the list keeps a valid one and sees the new, empty state.
    db.material_items = observable_collection<material_item>{};
    EXPECT_EQ(list, &db.material_items);
    EXPECT_TRUE(db.material_items.empty());
}

}  // namespace
}  // namespace Skorvan::DataModels
