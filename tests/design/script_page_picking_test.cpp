// The sequence editor's pickers (dropping materials and positions into the form, the suggestion
// boxes, a typed part number becoming a material) and the pick lists the page rebuilds from its
// cues on the picking timer.
#include "design/script_page.h"
#include "design/script_picking_rules.h"
#include "design/sequence_editor_fixture.h"

#include "model/cue.h"
#include "model/material_item.h"
#include "model/position.h"
#include "support/script_page_bench.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using DataModels::cue;
using DataModels::material_item;
using DataModels::position;
using testing::recording_script_page_view;
using testing::script_page_bench;

// Drives a script page through its public handlers and reads what came of it from the page's lists
// and from a recording view, whose maps of texts, selections, suggestions and visibilities a test
// both presets and inspects. Data goes from a preset in the view, through a handler call, back
// into the view or into a list. The pick-list tests add cues and then move the bench's clock,
// because the tables are rebuilt by a timer and not by the change itself. Each test makes its own
// bench, so no page, material or running timer passes from one to the next.
constexpr std::string_view part_number_box = "sequence_positions_cue_part_number_suggest_box";
constexpr std::string_view guid_box = "sequence_positions_cue_guid_text_block";
constexpr std::string_view part_number_flyout = "sequence_positions_cue_part_number_flyout";
constexpr std::string_view hand_typed_fields = "sequence_positions_cue_material_item_fields_stack";

// The guid identifies a material and the part number does not: several tests give one part number
// to different guids. Price, mortars and weights stay at the model's defaults here, so tests that
// count or weigh use stock().
std::shared_ptr<material_item> material_with(const std::string& guid, const std::string& part_number)
{
    auto made = std::make_shared<material_item>();
    made->set_guid(guid);
    made->set_part_number(part_number);
    return made;
}

// The empty default wiring group is a real value to the page: the group suggestions list it beside
// the named ones.
std::shared_ptr<position> position_named(const std::string& name, const std::string& wiring_group = "")
{
    auto made = std::make_shared<position>();
    made->set_position_name(name);
    made->set_wiring_group_custom(wiring_group);
    return made;
}

// A material without a part number reads as an empty string here, so a comparison cannot tell a
// missing number from an empty one.
std::vector<std::string> part_numbers(const observable_collection<material_item>& list)
{
    std::vector<std::string> numbers;
    for (const auto& item : list) {
        numbers.push_back(item->part_number().value_or(""));
    }
    return numbers;
}

// The area is made active before the one script is opened, and shown() and seen() both use index
// 0, so they give a page and its own view. A test that opened a second script would have to go
// through page() and view() itself.
struct picking_bench : script_page_bench {
    picking_bench()
    {
        area.becomes_active();
        new_script();
    }
    script_page& shown() { return page(0); }
    recording_script_page_view& seen() { return view(0); }
};

TEST(script_page_picking_test, removing_selected_rows_leaves_exactly_the_others_in_their_order)
{
    picking_bench bench;
    for (int i = 0; i < 8; ++i) {
        bench.shown().sequence_materials_list().add(material_with("g" + std::to_string(i), std::to_string(i)));
    }
    // Rows are given by index, and the removal has to allow for the shift it causes. Erasing row 2
    // first would move row 3 to 2, and the next erase at 3 would then take item 4, which must
    // stay.
    bench.seen().selections["material_selection_grid_view"] = {2, 3, 5};
    bench.shown().material_remove_button_pressed();
    EXPECT_EQ(part_numbers(bench.shown().sequence_materials_list()), (std::vector<std::string>{"0", "1", "4", "6", "7"}));

    bench.seen().selections["material_selection_grid_view"] = {};
    bench.shown().material_remove_button_pressed();
    EXPECT_EQ(bench.shown().sequence_materials_list().size(), 5U) << "nothing selected removes nothing";

    observable_collection<position> positions;
    for (const char* name : {"A", "B", "C"}) {
        positions.add(position_named(name));
    }
    // The rows come unsorted, with one repeat and one past the end of three. Rows 0 and 2 go and B
    // stays; if the second 0 were acted on again after A had gone, B would be lost.
    remove_selected_rows(positions, {7, 0, 0, 2});
    ASSERT_EQ(positions.size(), 1U) << "rows past the end and repeats are ignored";
    EXPECT_EQ(positions[0]->position_name(), "B");
}

TEST(script_page_picking_test, adding_takes_the_source_grids_selection_in_its_order_and_duplicates_too)
{
    picking_bench bench;
    for (const char* number : {"M0", "M1", "M2"}) {
        bench.material.material_items.add(material_with(std::string("guid-") + number, number));
    }
    bench.shown().positions_list().add(position_named("P1"));
    bench.shown().positions_list().add(position_named("P2"));

    // The first press appends M0 and M2, the second appends M2 again. The list keeps both entries,
    // and they are one shared object, not two equal ones.
    bench.seen().selections["materials_data_grid"] = {0, 2};
    bench.shown().material_add_button_pressed();
    bench.seen().selections["materials_data_grid"] = {2};
    bench.shown().material_add_button_pressed();
    EXPECT_EQ(part_numbers(bench.shown().sequence_materials_list()), (std::vector<std::string>{"M0", "M2", "M2"}));
    EXPECT_EQ(bench.shown().sequence_materials_list()[1], bench.shown().sequence_materials_list()[2])
        << "the same material, listed twice";

    // Row 1 is named twice and so adds P2 twice, while row 9 lies outside the two listed
    // positions. Unlike removal, adding acts on repeats.
    bench.seen().selections["positions_data_grid"] = {1, 1, 9};
    bench.shown().sequence_position_add_button_pressed();
    ASSERT_EQ(bench.shown().sequence_positions_list().size(), 2U) << "a row past the grid's end adds nothing";
    EXPECT_EQ(bench.shown().sequence_positions_list()[0]->position_name(), "P2");
    bench.seen().selections["sequence_position_selection_grid_view"] = {0};
    bench.shown().sequence_position_remove_button_pressed();
    EXPECT_EQ(bench.shown().sequence_positions_list().size(), 1U);
    EXPECT_FALSE(bench.shown().changes_made()) << "the form's lists are not the script";
}

TEST(script_page_picking_test, suggestions_list_each_containing_name_once_in_list_order_ignoring_case)
{
    picking_bench bench;
    // Matching ignores case but repeats are judged with case. Of these names, "12" matches P12,
    // p12, X120 and the last P12; p12 stays beside P12 because its case differs, and the last P12
    // is dropped as an exact repeat.
    for (const auto& [name, group] : std::vector<std::pair<std::string, std::string>>{
             {"P12", "North"}, {"Bay 3", ""}, {"p12", "north"}, {"X120", "North"}, {"Q1", ""}, {"P12", "Mid12"}}) {
        bench.shown().positions_list().add(position_named(name, group));
    }
    bench.shown().sequence_positions_cue_position_suggest_box_text_changed("12");
    EXPECT_EQ(bench.seen().suggestions["sequence_positions_cue_position_suggest_box"],
              (std::vector<std::string>{"P12", "p12", "X120"}));
    // An empty text is contained in each name, so it lists them all: six positions give five
    // names, because P12 occurs twice.
    bench.shown().sequence_positions_cue_position_suggest_box_text_changed("");
    EXPECT_EQ(bench.seen().suggestions["sequence_positions_cue_position_suggest_box"],
              (std::vector<std::string>{"P12", "Bay 3", "p12", "X120", "Q1"}));

    // The six positions give North, an empty group, north, North, an empty group and Mid12.
    // Dropping exact repeats leaves four, in the order they were first met.
    bench.shown().script_position_wiring_group_suggest_box_changed("");
    EXPECT_EQ(bench.seen().suggestions["script_position_wiring_group_suggest_box"],
              (std::vector<std::string>{"North", "", "north", "Mid12"}))
        << "the empty group is one of them";
    bench.shown().script_position_wiring_group_suggest_box_changed("NOR");
    EXPECT_EQ(bench.seen().suggestions["script_position_wiring_group_suggest_box"],
              (std::vector<std::string>{"North", "north"}));

    bench.material.material_items.add(material_with("g1", "SH-12"));
    auto typed = material_with("g2", "sh-120");
    typed->set_classification("1.3G");
    typed->set_type("Mine");
    bench.material.material_items.add(typed);
    // The typed text may stand anywhere in the number: "h-12" is found inside SH-12 when case is
    // ignored, and inside sh-120 as it stands.
    bench.shown().sequence_positions_cue_part_number_suggest_box_text_changed("h-12");
    EXPECT_EQ(bench.seen().suggestions[std::string(part_number_box)], (std::vector<std::string>{"SH-12", "sh-120"}));
    bench.shown().sequence_positions_cue_classification_suggest_box_text_changed("1.3g");
    // The front is checked for existence first, since front() on an empty vector is undefined.
    // Checking just the front keeps the test free of how many built-in entries follow.
    ASSERT_FALSE(bench.seen().suggestions["sequence_positions_cue_classification_suggest_box"].empty());
    EXPECT_EQ(bench.seen().suggestions["sequence_positions_cue_classification_suggest_box"].front(), "1.3G")
        << "the database's classifications come before the built-in ones";
    bench.shown().sequence_positions_cue_type_suggest_box_text_changed("mine");
    ASSERT_FALSE(bench.seen().suggestions["sequence_positions_cue_type_suggest_box"].empty());
    EXPECT_EQ(bench.seen().suggestions["sequence_positions_cue_type_suggest_box"].front(), "Mine");
}

TEST(script_page_picking_test, what_the_page_writes_into_the_boxes_asks_for_no_suggestions)
{
    picking_bench bench;
    bench.material.material_items.add(material_with("g1", "SH-12"));
    auto p = position_named("P1", "North");
    bench.shown().positions_list().add(p);
    // The count of view calls proves that the two handlers did write into the boxes. Without it,
    // the empty suggestion map would also pass if they had done nothing.
    const int written_before = bench.seen().calls;
    bench.shown().sequence_positions_cue_part_number_suggest_box_suggestion_chosen("SH-12");
    bench.shown().script_positions_grid_view_selection_changed({0});
    EXPECT_GT(bench.seen().calls, written_before);
    EXPECT_EQ(bench.seen().texts[std::string(part_number_box)], "SH-12");
    EXPECT_EQ(bench.seen().texts["script_position_wiring_group_suggest_box"], "North");
    EXPECT_TRUE(bench.seen().suggestions.empty()) << "only the user's typing reaches the suggestion handlers";
}

TEST(script_page_picking_test, a_part_number_resolves_to_its_material_a_choice_among_several_or_a_hand_typed_one)
{
    picking_bench bench;
    auto single = material_with("guid-single", "ONE");
    single->set_description("Gold willow");
    bench.material.material_items.add(single);
    // Three materials share one part number, so the number alone cannot pick a guid. With the
    // single one before them and the other one after, the database holds five.
    for (const char* guid : {"guid-a", "guid-b", "guid-c"}) {
        bench.material.material_items.add(material_with(guid, "TRIPLE"));
    }
    bench.material.material_items.add(material_with("guid-other", "OTHER"));
    auto& page = bench.shown();
    auto& view = bench.seen();

    view.checked_["sequence_positions_function_cue"] = true;
    // The key and focus handlers are given no text, so the part number must be in the view before
    // they are called.
    view.texts[std::string(part_number_box)] = "ONE";
    page.sequence_positions_cue_part_number_suggest_box_key_up(page_key::enter);
    EXPECT_EQ(view.texts[std::string(guid_box)], "guid-single");
    // Both halves are needed: written_visibility() shows that the page set the element at all, and
    // visible() shows what it set. A hidden result alone could also come from an element the page
    // had not touched.
    EXPECT_TRUE(view.written_visibility(hand_typed_fields) && !view.visible(hand_typed_fields))
        << "a database material needs no typed fields";
    EXPECT_TRUE(view.flyouts_opened.empty());

    // The box is cleared so that a lookup would show. With guid-single left in it, a wrongly
    // accepted key would write the same text and go unnoticed.
    view.texts[std::string(guid_box)] = "";
    page.sequence_positions_cue_part_number_suggest_box_key_up(page_key::other);
    EXPECT_EQ(view.texts[std::string(guid_box)], "") << "only Enter resolves";

    view.texts[std::string(part_number_box)] = "TRIPLE";
    page.sequence_positions_cue_part_number_suggest_box_lost_focus();
    EXPECT_EQ(view.texts["material_filter_text_block"], "TRIPLE");
    EXPECT_EQ(page.material_filter_text(), "TRIPLE");
    // The page narrows by putting the part number into its material filter, which is why the
    // filter text and the view's count are checked together. The materials themselves stay in the
    // database.
    ASSERT_EQ(page.material_items_view().count(), 3U) << "both materials grids narrowed to the three";
    EXPECT_EQ(view.flyouts_opened, (std::vector<std::string>{std::string(part_number_box)}));
    EXPECT_EQ(view.texts[std::string(guid_box)], "") << "the choice is the user's";

    // Row 1 counts in the narrowed view, where the rows are guid-a, guid-b and guid-c, and so
    // means guid-b. Counted in the whole database it would be guid-a, because guid-single comes
    // first.
    view.selections["sequence_positions_cue_materials_data_grid"] = {1};
    page.sequence_positions_cue_part_number_material_select_button_pressed();
    EXPECT_EQ(view.texts[std::string(part_number_box)], "TRIPLE");
    EXPECT_EQ(view.texts[std::string(guid_box)], "guid-b");
    EXPECT_FALSE(view.visible(hand_typed_fields));
    EXPECT_TRUE(view.written_visibility(part_number_flyout) && !view.visible(part_number_flyout)) << "hidden";

    // The record of the earlier hiding is erased, so that any new write to the flyout would show
    // up as a fresh entry.
    view.visibility.erase(std::string(part_number_flyout));
    view.selections["sequence_positions_cue_materials_data_grid"] = {};
    page.sequence_positions_cue_part_number_material_select_button_pressed();
    EXPECT_FALSE(view.written_visibility(part_number_flyout)) << "nothing chosen leaves the flyout open";

    // Clearing the filter brings back 1 + 3 + 1 = 5 materials. Neither filtering nor filling the
    // form marks the script as changed.
    page.material_filter_text_block_changed("");
    EXPECT_EQ(page.material_items_view().count(), 5U);
    EXPECT_FALSE(page.changes_made());
}

TEST(script_page_picking_test, a_part_number_no_material_has_keeps_its_guid_until_it_is_edited)
{
    picking_bench bench;
    bench.material.material_items.add(material_with("guid-known", "KNOWN"));
    auto& page = bench.shown();
    auto& view = bench.seen();

    view.checked_["sequence_positions_function_cue"] = true;
    view.texts[std::string(part_number_box)] = "HAND-1";
    page.sequence_positions_cue_part_number_suggest_box_lost_focus();
    const std::string first = view.texts[std::string(guid_box)];
    EXPECT_TRUE(view.visible(hand_typed_fields)) << "a hand-typed material shows its fields";
    // A guid in its usual text form has 36 characters with a hyphen after the first eight. The
    // value is made while the page runs, so the test checks its shape and not its content.
    ASSERT_EQ(first.size(), 36U);
    EXPECT_EQ(first[8], '-');
    EXPECT_NE(first, "guid-known");

    // Losing focus and pressing Enter both look the number up again. If each lookup made a new
    // guid, one hand-typed material would turn into several as the user moved about the form.
    page.sequence_positions_cue_part_number_suggest_box_lost_focus();
    page.sequence_positions_cue_part_number_suggest_box_key_up(page_key::enter);
    EXPECT_EQ(view.texts[std::string(guid_box)], first) << "the same hand-typed material";

    // Each edit takes two steps, because setting the recording view's text does not call the page.
    // The text ends as it began, so a page that compared part numbers alone would see no edit; it
    // is the text-changed call that ends the old guid.
    view.texts[std::string(part_number_box)] = "HAND-12";
    page.sequence_positions_cue_part_number_suggest_box_text_changed("HAND-12");
    view.texts[std::string(part_number_box)] = "HAND-1";
    page.sequence_positions_cue_part_number_suggest_box_text_changed("HAND-1");
    page.sequence_positions_cue_part_number_suggest_box_lost_focus();
    const std::string second = view.texts[std::string(guid_box)];
    EXPECT_EQ(second.size(), 36U);
    EXPECT_NE(second, first) << "an edit makes another material, even back to the same text";

    // Here the guid box changes without any edit of the part number. The page keeps a guid if it
    // made it itself for this text, and being non-empty is not enough.
    view.texts[std::string(guid_box)] = "filled-from-a-sequence";
    page.sequence_positions_cue_part_number_suggest_box_lost_focus();
    EXPECT_NE(view.texts[std::string(guid_box)], "filled-from-a-sequence");
    EXPECT_NE(view.texts[std::string(guid_box)], second) << "a guid the page did not make is not kept";

    // With no material of an empty number, the lookup makes a guid as for other hand-typed
    // numbers. Once such a material is listed, the same call finds it, so a database match wins
    // over the guid made before.
    view.texts[std::string(part_number_box)] = "";
    page.sequence_positions_cue_part_number_suggest_box_lost_focus();
    EXPECT_EQ(view.texts[std::string(guid_box)].size(), 36U) << "an empty part number is looked up like any other";
    bench.material.material_items.add(material_with("guid-empty", ""));
    page.sequence_positions_cue_part_number_suggest_box_lost_focus();
    EXPECT_EQ(view.texts[std::string(guid_box)], "guid-empty");
}

// Pick lists.

struct pick_list_bench : picking_bench {
    // Adding the cue to the script restarts the picking timer, so the tables do not yet show it
    // when this returns. Cues share the material and position objects passed in, which lets a test
    // compare them by pointer.
    std::shared_ptr<cue> fire(const std::shared_ptr<material_item>& material, const std::shared_ptr<position>& at,
                              double angle = 90.0)
    {
        auto made = std::make_shared<cue>();
        made->set_material(material);
        made->set_position(at);
        made->set_angle(angle);
        shown().script_cue_list().add(made);
        return made;
    }
    // One whole interval after the last change is just enough for the rebuild. A change made in
    // between would start the wait anew.
    void tick() { ui.advance(script_page::picking_update_interval); }
};

// The guid serves as the part number too. The weights 2.0 and 0.5 are exact in binary, so their
// sums can be compared with plain equality, and the default of no mortars keeps a material out of
// the mortar list.
std::shared_ptr<material_item> stock(const std::string& guid, double price, std::int32_t mortars = 0,
                                     const std::string& classification = "1.3G")
{
    auto made = material_with(guid, guid);
    made->set_unit_price(price);
    made->set_mortar_count(mortars);
    made->set_calibre(75.0);
    made->set_classification(classification);
    made->set_gross_weight(2.0);
    made->set_net_explosive_weight(0.5);
    return made;
}

TEST(script_page_picking_test, an_empty_script_picks_nothing_and_weighs_one_total_row)
{
    pick_list_bench bench;
    auto& page = bench.shown();
    // A cue is added and taken out again so that the timer has a change to run for, while the
    // rebuild itself finds no cues.
    bench.fire(stock("g", 3.0), position_named("P1"));
    page.script_cue_list().remove_at(0);
    bench.tick();
    EXPECT_TRUE(page.pick_list().empty());
    EXPECT_TRUE(page.mortar_pick_list().empty());
    // The ALL row is there even with nothing to sum. Code that reads the last row as the total can
    // therefore rely on at least one row after a rebuild.
    ASSERT_EQ(page.class_weights().class_weights.size(), 1U);
    const auto& all = *page.class_weights().class_weights[0];
    EXPECT_EQ(all.classification(), "ALL");
    EXPECT_EQ(all.gross_weight(), 0.0);
    EXPECT_EQ(all.net_explosive_weight(), 0.0);
    EXPECT_EQ(bench.seen().texts["pick_list_total_material_price_text_block"], "0");
}

TEST(script_page_picking_test, the_tables_count_materials_mortars_weights_and_price)
{
    pick_list_bench bench;
    auto& page = bench.shown();
    const auto p1 = position_named("P1");
    const auto p2 = position_named("P2");
    const auto shell = stock("shell", 2.5, 3);
    const auto cake = stock("cake", 0.0, 0, "1.3g");
    bench.fire(shell, p1);
    bench.fire(shell, p2);
    bench.fire(shell, p1);
    bench.fire(cake, p1, 45.0);
    // The copy has another address but the same guid, so it must join the shell's row. Grouping by
    // pointer would give three pick rows here.
    auto copy = std::make_shared<material_item>(*shell);  // another object, the same guid
    bench.fire(copy, p1, 60.0);
    bench.tick();

    ASSERT_EQ(page.pick_list().size(), 2U);
    EXPECT_EQ(page.pick_list()[0]->material(), shell) << "one row per guid, holding the first cue's material";
    // Three cues hold the shell and one its copy, which makes 4. The cake's single cue has a row
    // of its own although its price is zero.
    EXPECT_EQ(page.pick_list()[0]->quantity(), 4);
    EXPECT_EQ(page.pick_list()[1]->quantity(), 1);
    // Four shells at 2.5 make 10 and the cake adds nothing. The price goes by cues fired, not by
    // distinct materials.
    EXPECT_EQ(bench.seen().texts["pick_list_total_material_price_text_block"], "10");

    // Mortar rows are split by position and angle, in the order the cues first need them: P1 at 90
    // degrees, P2 at 90 and P1 at 60. The copy at 60 degrees has its own row although its material
    // is the shell's.
    ASSERT_EQ(page.mortar_pick_list().size(), 3U) << "the cake needs no mortar";
    const auto& first = *page.mortar_pick_list()[0];
    EXPECT_EQ(first.position_name(), "P1");
    EXPECT_EQ(first.angle(), 90.0);
    EXPECT_EQ(first.calibre(), 75.0);
    EXPECT_EQ(first.quantity(), 6) << "3 mortars fired twice at one position and angle";
    EXPECT_EQ(page.mortar_pick_list()[1]->position_name(), "P2");
    EXPECT_EQ(page.mortar_pick_list()[1]->quantity(), 3);
    EXPECT_EQ(page.mortar_pick_list()[2]->angle(), 60.0);

    const auto& weights = page.class_weights().class_weights;
    // Four shell cues weigh 4 x 2.0 = 8 gross and 4 x 0.5 = 2 net. The cake adds 2 and 0.5 under
    // its own spelling of the class, so ALL shows 10 and 2.5.
    ASSERT_EQ(weights.size(), 3U) << "classifications differing in case are two rows, then ALL";
    EXPECT_EQ(weights[0]->classification(), "1.3G");
    EXPECT_EQ(weights[0]->gross_weight(), 8.0);
    EXPECT_EQ(weights[0]->net_explosive_weight(), 2.0);
    EXPECT_EQ(weights[1]->classification(), "1.3g");
    EXPECT_EQ(weights[2]->classification(), "ALL");
    EXPECT_EQ(weights[2]->gross_weight(), 10.0);
    EXPECT_EQ(weights[2]->net_explosive_weight(), 2.5);
}

TEST(script_page_picking_test, the_total_price_shows_as_its_general_number_text)
{
    struct row {
        std::vector<double> prices;
        std::string shown;
    };
    // The second row shows that thousands get no separator. In the third, 0.1 + 0.2 is slightly
    // more than 0.3 as a double, and the text must not show the excess digits.
    for (const row& r : std::vector<row>{{{2.5, 2.5, 2.5}, "7.5"}, {{1000.0, 234.5}, "1234.5"}, {{0.1, 0.2}, "0.3"}}) {
        pick_list_bench bench;
        int n = 0;
        for (const double price : r.prices) {
            // Each price gets its own guid and so its own pick row, which makes the total a sum
            // across rows.
            bench.fire(stock("g" + std::to_string(n++), price), position_named("P"));
        }
        bench.tick();
        EXPECT_EQ(bench.seen().texts["pick_list_total_material_price_text_block"], r.shown);
    }
}

TEST(script_page_picking_test, a_burst_of_sequences_rebuilds_each_table_once_after_the_last_change)
{
    pick_list_bench bench;
    auto& page = bench.shown();
    int pick_resets = 0;
    int weight_resets = 0;
    int pick_view_resets = 0;
    int weights_view_resets = 0;
    int mortar_view_resets = 0;
    // The pick and weight counters count resets alone, so a rebuild is expected as one reset and
    // not as row-by-row changes. The hooks on the weights and mortar views count every notice,
    // which makes any extra one fail the test.
    auto pick_hook = page.pick_list().CollectionChanged.subscribe([&](const auto&, const auto& change) {
        pick_resets += change.action == collection_change_action::reset ? 1 : 0;
    });
    auto weight_hook = page.class_weights().class_weights.CollectionChanged.subscribe(
        [&](const auto&, const auto& change) { weight_resets += change.action == collection_change_action::reset ? 1 : 0; });
    auto pick_view_hook = page.pick_list_view().ViewChanged.subscribe([&](const auto&, const view_change& change) {
        pick_view_resets += change.kind == view_change_kind::reset ? 1 : 0;
    });
    auto weights_view_hook = page.classification_weights_view().ViewChanged.subscribe(
        [&](const auto&, const view_change&) { ++weights_view_resets; });
    auto mortar_view_hook = page.mortar_pick_list_view().ViewChanged.subscribe(
        [&](const auto&, const view_change&) { ++mortar_view_resets; });

    const auto p1 = position_named("P1");
    for (int sequence = 0; sequence < 10; ++sequence) {
        const auto material = stock("g" + std::to_string(sequence), 1.0, 1);
        for (int i = 0; i < 20; ++i) {
            // The angles run from 0 to 190 degrees, twenty in all, and are the same for each
            // material. Position and calibre are shared too, so ten materials merge into 20 mortar
            // rows, while the pick list has 10.
            bench.fire(material, p1, 10.0 * i);
        }
        // The pause is shorter than the 250 ms interval, so each new batch arrives before the
        // timer fires and restarts it. After the last batch 200 ms have passed, and 49 + 1 more
        // bring it to exactly 250.
        bench.ui.advance(200ms);
    }
    EXPECT_EQ(pick_resets, 0) << "nothing rebuilt while the changes go on";
    bench.ui.advance(49ms);
    EXPECT_EQ(pick_resets, 0);
    bench.ui.advance(1ms);
    EXPECT_EQ(pick_resets, 1) << "250 ms after the last change";
    EXPECT_EQ(page.pick_list().size(), 10U);
    EXPECT_EQ(page.mortar_pick_list().size(), 20U);
    EXPECT_EQ(weight_resets, 1) << "the weights are computed once, after the pick lists";
    EXPECT_EQ(pick_view_resets, 1);
    EXPECT_EQ(weights_view_resets, 1) << "each grid refreshes once";
    EXPECT_EQ(mortar_view_resets, 1);
    ASSERT_EQ(page.class_weights().class_weights.size(), 2U);
    // Ten materials with 20 cues each at 2.0 give 200 x 2.0 = 400. All have one classification, so
    // row 1 is the ALL row.
    EXPECT_EQ(page.class_weights().class_weights[1]->gross_weight(), 400.0);
    bench.ui.advance(10s);
    EXPECT_EQ(pick_resets, 1) << "one shot";
}

TEST(script_page_picking_test, ten_sequences_applied_in_a_burst_rebuild_the_pick_lists_once)
{
    testing::sequence_editor_fixture f;
    const auto material = f.database_material("m1");
    material->set_mortar_count(2);
    f.page.sequence_materials_list().add(material);
    f.page.sequence_positions_list().add(f.script_position("P1"));
    f.page.sequence_positions_list().add(f.script_position("P2"));
    // Setting up the form may leave timers running. They are run out before the hook is attached,
    // so that just the rebuilds of the burst are counted.
    f.bench.ui.advance(1s);
    int rebuilds = 0;
    auto hook = f.page.pick_list().CollectionChanged.subscribe(
        [&](const auto&, const auto& change) { rebuilds += change.action == collection_change_action::reset ? 1 : 0; });
    for (int number = 1; number <= 10; ++number) {
        ASSERT_NE(f.apply_loop(std::to_string(number)), nullptr);
        f.bench.ui.advance(100ms);
    }
    // The loop's last step has already moved the clock 100 ms past the tenth sequence. Another 149
    // reach 249 ms, one short of the interval.
    f.bench.ui.advance(149ms);
    EXPECT_EQ(rebuilds, 0);
    f.bench.ui.advance(1ms);
    EXPECT_EQ(rebuilds, 1) << "250 ms after the last sequence";
    // How many cues a sequence makes is left to the sequence editor, so the count is read from the
    // script and the tables are checked against it.
    const auto cues = static_cast<std::int32_t>(f.page.script_cue_list().size());
    ASSERT_GE(cues, 10);
    ASSERT_EQ(f.page.pick_list().size(), 1U);
    EXPECT_EQ(f.page.pick_list()[0]->quantity(), cues);
    std::int32_t mortars = 0;
    // The sum is taken over all rows because the cues may be split over positions and angles.
    // However they are split, two mortars per cue must come out.
    for (const auto& row : f.page.mortar_pick_list()) {
        mortars += row->quantity();
    }
    EXPECT_EQ(mortars, 2 * cues);
}

TEST(script_page_picking_test, the_descriptive_angles_box_restarts_the_timer_and_new_rows_take_its_state)
{
    pick_list_bench bench;
    auto& page = bench.shown();
    bench.fire(stock("shell", 1.0, 2), position_named("P1"), 45.0);
    bench.tick();
    ASSERT_EQ(page.mortar_pick_list().size(), 1U);
    EXPECT_FALSE(page.mortar_pick_list()[0]->using_descriptive_angles());

    // The checkbox in the view and the handler's argument are set alike, as a real click would
    // leave them, so the test does not depend on which of them the page reads.
    bench.seen().checked_["mortar_descriptive_angles_checkbox"] = true;
    page.mortar_descriptive_angles_check_change(true);
    EXPECT_TRUE(page.picking_update_pending());
    bench.ui.advance(249ms);
    // The row on show keeps its old state until the rebuild replaces it; the handler does not
    // reach into existing rows.
    EXPECT_FALSE(page.mortar_pick_list()[0]->using_descriptive_angles());
    bench.ui.advance(1ms);
    ASSERT_EQ(page.mortar_pick_list().size(), 1U);
    EXPECT_TRUE(page.mortar_pick_list()[0]->using_descriptive_angles());
    EXPECT_EQ(page.mortar_pick_list()[0]->quantity(), 2);

    // The box is changed once more so that a rebuild is waiting when the script closes. Closing
    // must stop that timer, and the page object is still readable afterwards, so its lists can be
    // checked.
    bench.seen().checked_["mortar_descriptive_angles_checkbox"] = false;
    page.mortar_descriptive_angles_check_change(false);
    ASSERT_TRUE(page.picking_update_pending());
    page.close_script_pressed();
    ASSERT_TRUE(page.destroyed());
    EXPECT_EQ(bench.ui.running_timers(), 0U) << "a destroyed page rebuilds nothing";
    bench.ui.advance(1s);
    EXPECT_TRUE(page.mortar_pick_list().empty());
}

}  // namespace
}  // namespace Skorvan
