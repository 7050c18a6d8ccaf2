// The site plan's z-order commands and its clipboard: copy, cut (delete) and paste of drawing
// items and markers, within a page and between pages.

#include "design/script_page.h"
#include "placement_surface/clipboard_records.h"
#include "placement_surface/position_placement_item.h"
#include "placement_surface/position_placement_item_setup_dialog.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/text_placement_item.h"
#include "sequence_editor_fixture.h"
#include "site_plan_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using PlacementSurface::placement_item;
using PlacementSurface::placement_item_z_order;
using testing::script_page_bench;

struct site_plan_clipboard_fixture : testing::site_plan_fixture {
    // Adding appends to the page's list, so the new item is the last one. The fixed size and the
    // shared z-order leave the position as the one thing that differs between rectangles.
    std::shared_ptr<placement_item> add_rectangle(double left, double top)
    {
        page->site_plan_rectangle_add(left, top, 10, 10, {}, placement_item_z_order::dynamic, true, 0, 0, 0, 0, 0,
                                      {0, 0, 0, 255}, {255, 255, 255, 255});
        return page->site_plan_placement_items().back();
    }
    // Adds to the selection: selecting a second item keeps the first, which the group and marker
    // tests depend on.
    void select(const std::shared_ptr<placement_item>& item)
    {
        page->site_plan_placement_surface().recursively_select(*item, 0, 0, 1, 1);
    }
};

TEST_F(site_plan_clipboard_fixture, each_z_order_command_moves_exactly_the_selected_items)
{
    struct row {
        const char* what;
        // A pointer to member function, so one loop can drive the four commands through the same
        // steps.
        void (script_page::*press)();
        std::vector<int> expected_order;  // the three rectangles from bottom to top; 1 is selected
    };
    const std::vector<row> rows{
        {"top", &script_page::site_plan_z_top_pressed, {0, 2, 1}},
        {"bottom", &script_page::site_plan_z_bottom_pressed, {1, 0, 2}},
        {"up", &script_page::site_plan_z_up_pressed, {0, 2, 1}},
        {"down", &script_page::site_plan_z_down_pressed, {1, 0, 2}},
    };
    for (const auto& r : rows) {
        // Each command gets its own bench, because it needs untouched z values and a change flag
        // that is still clear. The fixture's page pointer is redirected so that add_rectangle and
        // select work on the new page.
        script_page_bench fresh;
        fresh.area.becomes_active();
        page = &fresh.new_script();
        const std::vector<std::shared_ptr<placement_item>> shapes{add_rectangle(0, 0), add_rectangle(20, 0),
                                                                  add_rectangle(40, 0)};
        (page->*r.press)();
        EXPECT_FALSE(page->changes_made()) << r.what << ": nothing selected, nothing moves";
        select(shapes[1]);
        (page->*r.press)();
        // Sorts the indexes by z value, lowest first, and so compares the stacking and not the
        // values themselves. Moving rectangle 1 to the top gives {0, 2, 1}. With one neighbour on
        // each side, a single step up gives the same order.
        std::vector<int> order{0, 1, 2};
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return shapes[a]->z_order_get() < shapes[b]->z_order_get(); });
        EXPECT_EQ(order, r.expected_order) << r.what;
        EXPECT_TRUE(page->changes_made()) << r.what;
    }
}

TEST_F(site_plan_clipboard_fixture, a_copy_of_nothing_empties_the_clipboard_and_a_paste_then_adds_nothing)
{
    // A leftover record from the timeline, which uses the same clipboard. An empty copy must clear
    // it as well, or a later paste could still find it.
    bench.clipboard.emplace_back(PlacementSurface::clipboard_sequence{});
    page->site_plan_copy_item_pressed();
    EXPECT_TRUE(bench.clipboard.empty()) << "timeline records go too";
    const std::size_t before = page->site_plan_placement_items().size();
    page->site_plan_paste_item_pressed();
    EXPECT_EQ(page->site_plan_placement_items().size(), before);
    EXPECT_FALSE(page->changes_made());
}

TEST_F(site_plan_clipboard_fixture, a_copied_group_pastes_twice_keeping_its_shape_and_z_values)
{
    // The offsets are what counts: b lies 20 to the right of a and 5 below it. Pasted with the
    // corner at 0, 0, the pair must stand at (0, 0) and (20, 5).
    const auto a = add_rectangle(30, 40);
    const auto b = add_rectangle(50, 45);
    select(a);
    select(b);
    page->site_plan_copy_item_pressed();
    EXPECT_EQ(bench.clipboard.size(), 2U);
    EXPECT_FALSE(page->changes_made()) << "a copy changes nothing";
    page->site_plan_paste_item_pressed();
    page->site_plan_paste_item_pressed();
    const auto items = items_other_than_the_grid();
    ASSERT_EQ(items.size(), 6U);
    // The two originals hold indexes 0 and 1, and each paste appends two items, so the pasted
    // groups start at 2 and 4. Both land on the same spot, because a second paste adds no offset.
    for (std::size_t pasted : {2U, 4U}) {
        EXPECT_EQ(items[pasted]->left_get(), 0.0) << "the group's corner at the pointer";
        EXPECT_EQ(items[pasted]->top_get(), 0.0);
        EXPECT_EQ(items[pasted + 1]->left_get(), 20.0);
        EXPECT_EQ(items[pasted + 1]->top_get(), 5.0);
        EXPECT_EQ(items[pasted]->z_order_get(), a->z_order_get());
        EXPECT_EQ(items[pasted + 1]->z_order_get(), b->z_order_get());
    }
    EXPECT_TRUE(page->changes_made());
}

TEST_F(site_plan_clipboard_fixture, delete_is_a_cut_whose_items_leave_the_plan_and_the_surface_and_paste_back)
{
    const auto doomed = add_rectangle(5, 5);
    select(doomed);
    page->site_plan_delete_item_pressed();
    EXPECT_TRUE(items_other_than_the_grid().empty());
    // The surface keeps a list of its own beside the page's, so removal has to be checked in both.
    const auto& live = page->site_plan_placement_surface().all_placement_items();
    EXPECT_EQ(std::find(live.begin(), live.end(), doomed), live.end());
    EXPECT_TRUE(page->changes_made());
    ASSERT_EQ(bench.clipboard.size(), 1U);
    page->site_plan_paste_item_pressed();
    // The plan was empty before the paste, so the rectangle found here can only come from the
    // clipboard.
    EXPECT_NE(only_added<PlacementSurface::rectangle_placement_item>(), nullptr);
}

TEST_F(site_plan_clipboard_fixture, a_paste_after_the_source_page_closed_reads_only_what_the_clipboard_owns)
{
    page->site_plan_text_add(1, 2, 10, 10, "note", placement_item_z_order::dynamic, true, "Arial", 10, {0, 0, 0, 255},
                             400, 0, 0, 1, 2, "[[TITLE]]");
    select(page->site_plan_placement_items().back());
    page->site_plan_copy_item_pressed();
    // Destroyed between copy and paste: the record must carry everything it needs and not refer
    // back to the item or its page.
    page->destroy();
    // The second page comes from the same bench and therefore shares its clipboard.
    script_page& other = bench.new_script();
    other.site_plan_paste_item_pressed();
    const auto& pasted = other.site_plan_placement_items();
    ASSERT_FALSE(pasted.empty());
    const auto text = std::dynamic_pointer_cast<PlacementSurface::text_placement_item>(pasted.back());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->get_text(), "[[TITLE]]");
}


// Markers on the clipboard: a cut takes their positions out of the script unless a sequence uses
// them, and a paste brings the position back by name.
struct marker_clipboard_fixture : ::testing::Test, testing::sequence_editor_fixture {
    // Gives null when the position has no marker on the plan, which the tests use as proof that a
    // marker is gone.
    std::shared_ptr<PlacementSurface::position_placement_item> marker_of(const std::shared_ptr<DataModels::position>& p)
    {
        return page.position_placement_item_find(p);
    }
    void select(const std::shared_ptr<placement_item>& item)
    {
        page.site_plan_placement_surface().recursively_select(*item, 0, 0, 1, 1);
    }
    // Looks up by name rather than by pointer, since a paste creates a new position object under
    // the old name.
    bool has_position(const std::string& name) const
    {
        return std::any_of(page.positions_list().begin(), page.positions_list().end(),
                           [&](const auto& p) { return p->position_name() == name; });
    }
};

TEST_F(marker_clipboard_fixture, a_marker_in_use_stays_with_one_dialog_naming_it_and_a_free_one_goes)
{
    const auto used = script_position("P1");
    const auto free = script_position("P2");
    // A position counts as used once a sequence refers to it. The position and a material are
    // listed first, and apply_loop then builds the sequence from them; a null result would mean
    // there is no use to protect.
    page.sequence_positions_list().add(used);
    page.sequence_materials_list().add(database_material("m1"));
    ASSERT_NE(apply_loop("1"), nullptr);
    // Both markers are selected for a single delete, so the command has to decide for each one and
    // may not refuse the whole selection.
    select(marker_of(used));
    select(marker_of(free));
    page.site_plan_delete_item_pressed();

    EXPECT_TRUE(has_position("P1"));
    EXPECT_NE(marker_of(used), nullptr);
    EXPECT_FALSE(has_position("P2"));
    EXPECT_EQ(marker_of(free), nullptr);
    ASSERT_EQ(bench.dialogs.shown().size(), 1U);
    EXPECT_EQ(bench.dialogs.shown()[0].title, "Position in use.");
    EXPECT_EQ(bench.dialogs.shown()[0].content, "These positions are used by sequences and were not removed: P1");
    EXPECT_EQ(bench.clipboard.size(), 2U) << "both markers were still copied";
}

TEST_F(marker_clipboard_fixture, editing_a_marker_keeps_the_position_it_follows_and_its_own_z_value)
{
    const auto p = script_position("P4");
    const auto marker = marker_of(p);
    // Read before the edit, because the dialog below enters a different z value that must be
    // ignored.
    const double z_before = marker->z_order_get();
    select(marker);
    // Plays the user: the callback receives the open dialog, checks the name it starts with,
    // changes width and z-order, and accepts. Of the two changes, just the width may reach the
    // marker.
    bench.logic_dialogs.script<position_placement_item_setup_dialog>([](position_placement_item_setup_dialog& d) {
        EXPECT_EQ(d.position_name, "P4");
        d.set_text("width_textbox", "30");
        d.z_order = 5;
        return logic_dialog_result::primary;
    });
    page.site_plan_edit_item_pressed();
    EXPECT_EQ(marker->width_get(), 30.0);
    // The same position object, not one with an equal name: sequences may refer to it.
    EXPECT_EQ(marker->position_get(), p);
    EXPECT_EQ(marker->z_order_get(), z_before);
    EXPECT_TRUE(page.changes_made());
}

TEST_F(marker_clipboard_fixture, a_cut_marker_pastes_back_at_the_origin_with_its_groups_or_reuses_a_namesake)
{
    // The bits 0b101 assign the position to groups 0 and 2. Group 0 is renamed after the copy and
    // group 2 is left alone, so the paste has one group it cannot match and one it can.
    const auto p = page.position_create("P7", "", 0b101, 12.5, script_page::new_position_colour(), 10, 10, true);
    // Named before the delete, as the copy stores group names as they are at that moment.
    page.position_script_safety_groups()[0]->set_group_name("Front");
    select(marker_of(p));
    page.site_plan_delete_item_pressed();
    ASSERT_FALSE(has_position("P7"));
    page.position_script_safety_groups()[0]->set_group_name("Renamed after the copy");

    page.site_plan_paste_item_pressed();
    ASSERT_TRUE(has_position("P7"));
    // A pasted position is appended, so it is the last in the list.
    const auto back = page.positions_list()[page.positions_list().size() - 1];
    EXPECT_EQ(back->height(), 12.5);
    EXPECT_EQ(back->safety_group_assignments() & 0b1U, 0U)
        << "group 0 was \"Front\" when copied; no group here has that name now";
    // Groups are matched by name and not by bit number: from 0b101, bit 2 comes back because its
    // group kept its name, while bit 0 is lost.
    EXPECT_EQ(back->safety_group_assignments() & 0b100U, 0b100U);
    EXPECT_EQ(marker_of(back)->left_get(), 0.0);
    EXPECT_EQ(marker_of(back)->top_get(), 0.0);

    const std::size_t count = page.positions_list().size();
    // The first paste has already restored "P7", so this one meets an existing position of that
    // name and must not add a second.
    page.site_plan_paste_item_pressed();
    EXPECT_EQ(page.positions_list().size(), count) << "a position of that name is reused";
}

}  // namespace
}  // namespace Skorvan
