// The script's position form (adding, changing, renaming, adopting, creating and removing
// positions, filling the form from the grid, deselecting) and its safety-group form.
#include "design/script_page.h"
#include "design/script_position_rules.h"

#include "model/position.h"
#include "model/position_safety_group_item.h"
#include "design/sequence_editor_fixture.h"
#include "support/script_page_bench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::position;
using testing::recording_script_page_view;
using testing::script_page_bench;
using testing::sequence_editor_fixture;

// Puts text and selections into a recording view, presses the form's buttons through the page's
// handlers, and then checks the script's positions, their markers on the site plan, the error
// marks and the changed flag. A press looks for the typed name among the script's positions first,
// and may then rename the selected one, adopt one that a sequence or the sequence form holds, or
// create a new one. Tests on the grid go the other way, from a selected row into the form's boxes.
// Deselecting is put off to the dispatcher, so those tests run it by hand.
constexpr std::string_view name_mark = "script_position_name_err_image";
constexpr std::string_view group_mark = "script_position_wiring_group_err_image";
constexpr std::string_view height_mark = "script_position_height_err_image";
constexpr std::string_view positions_grid = "script_positions_group_grid_view";

// The default height of 5.0 matters to the table below: the row that expects no change types "5",
// and would count as a change with another default.
std::shared_ptr<position> position_named(const std::string& name, const std::string& wiring_group = "",
                                         double height = 5.0)
{
    auto made = std::make_shared<position>();
    made->set_position_name(name);
    made->set_wiring_group_custom(wiring_group);
    made->set_height(height);
    return made;
}

struct position_form_bench : script_page_bench {
    position_form_bench()
    {
        area.becomes_active();
        new_script();
    }
    script_page& shown() { return page(0); }
    recording_script_page_view& seen() { return view(0); }

    // Fills the boxes without calling any handler. The button handlers take no arguments, so what
    // is in the view at the press is what counts.
    void type(const std::string& name, const std::string& group, const std::string& height)
    {
        seen().texts["script_position_name_text_block"] = name;
        seen().texts["script_position_wiring_group_suggest_box"] = group;
        seen().texts["script_position_height_text_block"] = height;
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> listed;
        for (const auto& p : shown().positions_list()) {
            listed.push_back(p->position_name());
        }
        return listed;
    }
    // Lists the marks in the fixed order name, group, height, so a table row that expects two of
    // them must give them in that order.
    std::vector<std::string> shown_marks()
    {
        std::vector<std::string> shown_now;
        for (const auto mark : {name_mark, group_mark, height_mark}) {
            if (seen().visible(mark)) {
                shown_now.emplace_back(mark);
            }
        }
        return shown_now;
    }
};

TEST(script_page_position_form_test, the_add_change_button_changes_renames_or_refuses_by_the_form)
{
    struct listed_position {
        std::string name;
        std::string group;
    };
    struct row {
        std::string label;
        std::vector<listed_position> listed;
        // No value means nothing is selected in the grid, which is not the same as 0, the first
        // row.
        std::optional<std::size_t> selected;
        std::string name, group, height;
        std::vector<std::string> marks;
        std::vector<std::string> names_after;
        bool changed;
        std::vector<std::string> form = {};  // the sequence form's positions, not the script's
        // Counts the script's positions that have a marker, not all markers on the plan.
        std::size_t markers_after = 0;
    };
    const std::string n(name_mark), g(group_mark), h(height_mark);
    // The rows fix which rule wins. With A selected and "c" typed, the listed C is changed and A
    // keeps its name, so a rename needs a name not yet listed. An empty name, a group naming a
    // position and a height in letters are three failures, yet just the name is marked, so
    // checking stops at the first. A name equal to its group is one failure that marks both boxes.
    // "North" is refused as a name because A is grouped under it.
    const std::vector<row> table{
        {"P1 changes p1, which keeps its case", {{"p1", ""}}, {}, "P1", "North", "2.5", {}, {"p1"}, true},
        {"the selected A is renamed B", {{"A", ""}, {"C", ""}}, 0, "B", "", "5", {}, {"B", "C"}, true},
        {"a listed name wins over the selection", {{"A", ""}, {"C", ""}}, 0, "c", "", "1", {}, {"A", "C"}, true},
        {"the same values change nothing", {{"A", "North"}}, {}, "A", "North", "5", {}, {"A"}, false},
        {"height 0 is taken", {{"A", ""}}, {}, "A", "", "0", {}, {"A"}, true},
        {"an empty name", {{"A", ""}}, 0, "", "", "1", {n}, {"A"}, false},
        {"a group that names a position", {{"A", ""}}, {}, "B", "a", "1", {g}, {"A"}, false},
        {"a name other positions group under", {{"A", "North"}}, {}, "North", "", "1", {n}, {"A"}, false},
        {"a name equal to its group", {{"A", ""}}, {}, "X", "X", "1", {n, g}, {"A"}, false},
        {"height -1", {{"A", ""}}, {}, "A", "", "-1", {h}, {"A"}, false},
        {"height in letters", {{"A", ""}}, {}, "A", "", "abc", {h}, {"A"}, false},
        {"height with a group separator", {{"A", ""}}, {}, "A", "", "1,5", {h}, {"A"}, false},
        {"only the first failure marks", {{"A", ""}}, {}, "", "A", "abc", {n}, {"A"}, false},
        {"a new name is created", {{"A", ""}}, {}, "B", "North", "3", {}, {"A", "B"}, true, {}, 1},
        {"the form's position is adopted", {{"A", ""}}, {}, "f1", "", "3", {}, {"A", "F1"}, true, {"F1"}, 1},
        {"a refused name adopts nothing", {{"A", ""}}, {}, "F1", "F1", "3", {n, g}, {"A"}, false, {"F1"}, 0},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.label);
        position_form_bench bench;
        for (const auto& p : r.listed) {
            // Adding straight to the list gives a position no marker and leaves the changed flag
            // unset. Markers and changes seen after the press therefore come from the press
            // itself.
            bench.shown().positions_list().add(position_named(p.name, p.group));
        }
        for (const auto& name : r.form) {
            bench.shown().sequence_positions_list().add(position_named(name));
        }
        if (r.selected) {
            bench.seen().selections[std::string(positions_grid)] = {*r.selected};
        }
        // Each press has to clear the marks of the one before. Left alone, this one would appear
        // in every row that expects no height mark.
        bench.seen().visibility[std::string(height_mark)] = true;  // a mark from an earlier press
        bench.type(r.name, r.group, r.height);
        bench.shown().script_position_add_change_button_pressed();
        EXPECT_EQ(bench.shown_marks(), r.marks);
        EXPECT_EQ(bench.names(), r.names_after);
        EXPECT_EQ(bench.shown().changes_made(), r.changed);
        std::size_t markers = 0;
        for (const auto& p : bench.shown().positions_list()) {
            markers += bench.shown().position_placement_item_find(p) ? 1 : 0;
        }
        EXPECT_EQ(markers, r.markers_after);
        // Applies to the row that adopts F1. The script listed A alone, so the adopted position is
        // at index 1, and it must be the same object: a copy would let the form and the script
        // drift apart.
        if (!r.form.empty() && r.marks.empty()) {
            EXPECT_EQ(bench.shown().positions_list()[1], bench.shown().sequence_positions_list()[0])
                << "the very object the form holds";
        }
    }
}

TEST(script_page_position_form_test, a_new_position_gets_a_dark_orange_marker_a_twentieth_of_the_plan_at_its_corner)
{
    position_form_bench bench;
    auto& page = bench.shown();
    // Row 2 of the safety groups is selected, and the new position must store it as bit 2, which
    // is the value 4.
    bench.seen().selections["position_safety_group_grid_view"] = {2};
    bench.type("Bay 7", "North", "1.5");
    page.script_position_add_change_button_pressed();
    ASSERT_EQ(page.positions_list().size(), 1U);
    const auto& made = page.positions_list()[0];
    EXPECT_EQ(made->wiring_group_custom(), "North");
    EXPECT_EQ(made->height(), 1.5);
    EXPECT_EQ(made->safety_group_assignments(), 1U << 2U);
    const auto marker = page.position_placement_item_find(made);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->left_get(), 0.0);
    EXPECT_EQ(marker->top_get(), 0.0);
    // The size is taken from the surface and not written as a number, so the test holds for
    // whatever size the plan has.
    EXPECT_DOUBLE_EQ(marker->width_get(), page.site_plan_placement_surface().width_get() / 20.0);
    EXPECT_DOUBLE_EQ(marker->height_get(), page.site_plan_placement_surface().height_get() / 20.0);
    // The colour is packed with alpha first: FF opaque, FF red, 8C green and 00 blue.
    EXPECT_EQ(marker->get_marker_colour().get_colour(), 0xFFFF8C00U);
    EXPECT_TRUE(marker->get_show_position_name());
}

TEST(script_page_position_form_test, a_position_a_sequence_uses_is_adopted_before_the_forms_and_is_not_removed)
{
    sequence_editor_fixture f;
    f.database_material("m1");
    const auto used = f.script_position("Bay 1");
    f.page.sequence_materials_list().add(f.bench.material.material_items[0]);
    f.page.sequence_positions_list().add(used);
    ASSERT_NE(f.apply_loop("3"), nullptr);
    // The sequence's cues still hold the position after the script's list has lost it. This makes
    // a name that is in use but not listed.
    f.page.positions_list().remove(used);  // as a script saved without it would load
    f.page.sequence_positions_list().clear();
    // A second object has the same name but for case, so two positions could be adopted. The
    // sequence's must win, or its cues would point at a position the script does not list.
    f.page.sequence_positions_list().add(position_named("BAY 1"));

    // The typed name matches neither spelling exactly. The adopted position keeps "Bay 1" and
    // takes just the other values of the form, such as the height 4.
    f.view.texts["script_position_name_text_block"] = "bay 1";
    f.view.texts["script_position_wiring_group_suggest_box"] = "";
    f.view.texts["script_position_height_text_block"] = "4";
    f.page.script_position_add_change_button_pressed();
    ASSERT_EQ(f.page.positions_list().size(), 1U);
    EXPECT_EQ(f.page.positions_list()[0], used) << "the sequence's own position, in its own case";
    EXPECT_EQ(used->position_name(), "Bay 1");
    EXPECT_EQ(used->height(), 4.0);
    EXPECT_NE(f.page.position_placement_item_find(used), nullptr);

    // Removal finds the position without regard to case and refuses it because sequence 3 uses it.
    // The tooltip names that sequence, and list and marker stay as they were.
    f.view.texts["script_position_name_text_block"] = "BAY 1";
    f.page.script_position_remove_button_pressed();
    EXPECT_EQ(f.page.positions_list().size(), 1U);
    EXPECT_TRUE(f.view.visible("script_position_name_err_image"));
    EXPECT_EQ(f.view.tooltips["script_position_name_err_image"], "Used by sequence 3");
    EXPECT_NE(f.page.position_placement_item_find(used), nullptr);
}

TEST(script_page_position_form_test, a_free_position_is_removed_with_its_marker_and_an_unknown_name_does_nothing)
{
    position_form_bench bench;
    auto& page = bench.shown();
    // The positions are made through the button and not added to the list, because the press is
    // what gives them their markers.
    bench.type("Bay 1", "", "0");
    page.script_position_add_change_button_pressed();
    bench.type("Bay 2", "", "0");
    page.script_position_add_change_button_pressed();
    const auto second = page.positions_list()[1];
    // The marker is kept from before the removal, since afterwards it can no longer be looked up
    // by its position.
    const auto marker = page.position_placement_item_find(second);
    ASSERT_NE(marker, nullptr);
    page.sequence_positions_list().add(second);
    const std::size_t items = page.site_plan_placement_items().size();

    // The mark is set beforehand to show that an unknown name still clears old marks, though it
    // removes nothing and reports nothing.
    bench.seen().visibility[std::string(name_mark)] = true;
    bench.seen().texts["script_position_name_text_block"] = "Bay 9";
    page.script_position_remove_button_pressed();
    EXPECT_EQ(page.positions_list().size(), 2U);
    EXPECT_FALSE(bench.seen().visible(name_mark)) << "nothing reported";

    // The lower-case name finds "Bay 2". Its removal has to reach four places: the script's list,
    // the sequence form's list, the placement items and the surface.
    bench.seen().texts["script_position_name_text_block"] = "bay 2";
    page.script_position_remove_button_pressed();
    ASSERT_EQ(page.positions_list().size(), 1U);
    EXPECT_EQ(page.positions_list()[0]->position_name(), "Bay 1");
    EXPECT_TRUE(page.sequence_positions_list().empty()) << "the form holds no position the script lost";
    EXPECT_EQ(page.site_plan_placement_items().size(), items - 1);
    EXPECT_EQ(page.position_placement_item_find(second), nullptr);
    const auto& on_surface = page.site_plan_placement_surface().all_placement_items();
    EXPECT_EQ(std::count(on_surface.begin(), on_surface.end(), marker), 0) << "the marker went back to the surface";
}

TEST(script_page_position_form_test, a_changed_position_takes_the_groups_height_and_mask_of_the_form)
{
    position_form_bench bench;
    auto& page = bench.shown();
    auto p1 = position_named("p1");
    page.positions_list().add(p1);
    bench.seen().selections["position_safety_group_grid_view"] = {1, 3};
    bench.type("P1", "North", "2.5");
    page.script_position_add_change_button_pressed();
    EXPECT_EQ(p1->position_name(), "p1");
    EXPECT_EQ(p1->wiring_group_custom(), "North");
    EXPECT_EQ(p1->height(), 2.5);
    // Rows 1 and 3 set bits 1 and 3, so the mask is 2 + 8 = 10.
    EXPECT_EQ(p1->safety_group_assignments(), 0b1010U);

    // Selecting the position turns the mask back into rows. Getting {1, 3} again shows that saving
    // and filling use the same mapping.
    page.script_positions_grid_view_selection_changed({0});
    EXPECT_EQ(bench.seen().texts["script_position_height_text_block"], "2.5");
    EXPECT_EQ(bench.seen().selections["position_safety_group_grid_view"], (std::vector<std::size_t>{1, 3}));
}

TEST(script_page_position_form_test, safety_group_bits_map_to_rows_by_their_number_modulo_32)
{
    std::vector<std::shared_ptr<DataModels::position_safety_group_item>> groups;
    // The numbers differ from their rows on purpose: the mask goes by a group's number, not by its
    // place in the list.
    for (const std::int32_t number : {0, 33, -1, 5}) {
        groups.push_back(std::make_shared<DataModels::position_safety_group_item>(number));
    }
    const std::vector<std::size_t> rows{1, 2, 9};
    // Row 1 holds number 33, and 33 - 32 = 1. Row 2 holds -1, which wraps to 31. Row 9 is past the
    // four groups and is skipped.
    EXPECT_EQ(safety_group_mask_of(groups, rows), (1U << 1U) | (1U << 31U)) << "33 is bit 1, -1 is bit 31; row 9 none";
    // The way back is given a row count and no groups, so it takes the row index as the number.
    // With 4 rows bit 5 finds no row; with 40, rows 2 and 34 share bit 2, as 34 - 32 = 2.
    EXPECT_EQ(safety_group_rows_of((1U << 1U) | (1U << 3U) | (1U << 5U), 4), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(safety_group_rows_of(1U << 2U, 40), (std::vector<std::size_t>{2, 34})) << "row 34 is bit 2 again";
}

TEST(script_page_position_form_test, selecting_a_position_fills_the_form_and_no_selection_leaves_it)
{
    position_form_bench bench;
    auto& page = bench.shown();
    auto p = position_named("Bay 1", "North", 1.25);
    // Bits 0, 2 and 20 are set, but the script has four groups, so bit 20 must be passed over when
    // rows are selected and not give a row that does not exist.
    p->set_safety_group_assignments((1U << 0U) | (1U << 2U) | (1U << 20U));
    page.positions_list().add(p);
    page.script_positions_grid_view_selection_changed({0});
    auto& view = bench.seen();
    EXPECT_EQ(view.texts["script_position_name_text_block"], "Bay 1");
    EXPECT_EQ(view.texts["script_position_wiring_group_suggest_box"], "North");
    EXPECT_EQ(view.texts["script_position_height_text_block"], "1.25");
    EXPECT_EQ(view.selections["position_safety_group_grid_view"], (std::vector<std::size_t>{0, 2}))
        << "the four groups of the script; bit 20 has no row";

    // Neither an empty selection nor row 7 of a one-row list gives a position to show. The form
    // keeps its text, so what the user has typed is not wiped by a lost selection.
    page.script_positions_grid_view_selection_changed({});
    page.script_positions_grid_view_selection_changed({7});
    EXPECT_EQ(view.texts["script_position_name_text_block"], "Bay 1");
}

TEST(script_page_position_form_test, a_click_on_the_selected_tile_deselects_it_once_the_dispatcher_ran)
{
    position_form_bench bench;
    auto& page = bench.shown();
    page.positions_list().add(position_named("A"));
    page.positions_list().add(position_named("B"));
    auto& view = bench.seen();
    view.selections[std::string(positions_grid)] = {1};

    // The click is on row 0 while row 1 is selected. The dispatcher is run before checking, since
    // a wrong deselection would show up no sooner than that.
    page.script_positions_grid_view_selection_clicked(0);
    bench.ui.run_until_idle();
    EXPECT_EQ(view.selections[std::string(positions_grid)], (std::vector<std::size_t>{1})) << "another tile";

    // The handler queues the deselection and leaves the grid as it is. Checking both before and
    // after the dispatcher runs proves the delay as well as the result.
    page.script_positions_grid_view_selection_clicked(1);
    EXPECT_EQ(view.selections[std::string(positions_grid)], (std::vector<std::size_t>{1})) << "not yet";
    bench.ui.run_until_idle();
    EXPECT_TRUE(view.selections[std::string(positions_grid)].empty());

    // The grid selects on the press and tells of the click on the release.
    view.selections[std::string(positions_grid)] = {0};
    // The calls come in the grid's order, change first and click second. The page must remember
    // that this click made the selection, or each first click would undo itself.
    page.script_positions_grid_view_selection_changed({0});
    page.script_positions_grid_view_selection_clicked(0);
    bench.ui.run_until_idle();
    EXPECT_EQ(view.selections[std::string(positions_grid)], (std::vector<std::size_t>{0})) << "the click that selected it";
    // The memory covers one click. The second click comes with no selection change before it, so
    // it counts as a click on a selected tile and clears it.
    page.script_positions_grid_view_selection_clicked(0);
    bench.ui.run_until_idle();
    EXPECT_TRUE(view.selections[std::string(positions_grid)].empty()) << "the next click on it";

    // The script is closed while a deselection is still queued. The call count is taken after
    // closing, so it tells apart what closing itself wrote and what the queued step would add.
    view.selections[std::string(positions_grid)] = {1};
    page.script_positions_grid_view_selection_clicked(1);
    page.close_script_pressed();
    ASSERT_TRUE(page.destroyed());
    const int calls = view.calls;
    bench.ui.run_until_idle();
    EXPECT_EQ(view.calls, calls) << "a destroyed page does not reach its view";
}

TEST(script_page_position_form_test, a_safety_group_is_renamed_by_number_and_an_empty_name_restores_its_default)
{
    position_form_bench bench;
    auto& page = bench.shown();
    auto& view = bench.seen();
    const auto& groups = page.position_script_safety_groups();
    ASSERT_EQ(groups.size(), 4U);
    // The default name is read from the group before any rename, so the test does not depend on
    // its wording.
    const std::string default_name = groups[3]->group_name();

    // Both marks are set as if left from a refused save; selecting a group has to clear them along
    // with filling the boxes.
    view.visibility["safety_group_number_err_image"] = true;
    view.visibility["safety_group_name_err_image"] = true;
    page.safety_group_grid_view_selection_changed({3});
    EXPECT_EQ(view.texts["safety_group_number_text_block"], "3");
    EXPECT_EQ(view.texts["safety_group_name_text_block"], default_name);
    EXPECT_FALSE(view.visible("safety_group_number_err_image"));
    EXPECT_FALSE(view.visible("safety_group_name_err_image"));

    // Four groups make 0 to 3 the valid numbers, so "4" is the first one past the end. "1.5"
    // starts like a valid number and must be refused as a whole, and "99999999999" does not fit in
    // 32 bits.
    for (const char* refused : {"4", "-1", "abc", "", "1.5", "99999999999"}) {
        SCOPED_TRACE(refused);
        view.texts["safety_group_number_text_block"] = refused;
        view.texts["safety_group_name_text_block"] = "Crowd";
        page.save_safety_group_pressed();
        EXPECT_TRUE(view.visible("safety_group_number_err_image"));
        EXPECT_FALSE(page.changes_made());
    }

    view.texts["safety_group_number_text_block"] = "3";
    view.texts["safety_group_name_text_block"] = "Crowd";
    page.save_safety_group_pressed();
    EXPECT_FALSE(view.visible("safety_group_number_err_image"));
    EXPECT_EQ(groups[3]->group_name(), "Crowd");
    EXPECT_TRUE(page.changes_made());
    // The script's groups are objects apart from the application's, so a rename in one script must
    // not show in the defaults that others start from.
    EXPECT_NE(bench.position_groups[3]->group_name(), "Crowd") << "the application's default keeps its name";

    // An empty name drops the group's own name rather than storing an empty one to show.
    // group_name() falls back to the default, which is also written into the box, while
    // own_group_name() stays empty.
    view.texts["safety_group_name_text_block"] = "";
    page.save_safety_group_pressed();
    EXPECT_EQ(view.texts["safety_group_name_text_block"], default_name);
    EXPECT_EQ(groups[3]->own_group_name(), "");
}

TEST(script_page_position_form_test, saving_a_group_name_it_already_has_is_no_change)
{
    position_form_bench bench;
    auto& page = bench.shown();
    auto& view = bench.seen();
    view.texts["safety_group_number_text_block"] = "0";
    // The name typed is the one the group shows, here its default since it was not renamed. The
    // page has to compare it with the shown name, or pressing save on an untouched form would mark
    // the script as changed.
    view.texts["safety_group_name_text_block"] = page.position_script_safety_groups()[0]->group_name();
    page.save_safety_group_pressed();
    EXPECT_FALSE(page.changes_made());
}

}  // namespace
}  // namespace Skorvan
