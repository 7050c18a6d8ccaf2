// The script's positions: a new one with its marker, removing one (refused while a sequence uses
// it), and copying positions and sequences from a clipboard record.
#include "design/script_page.h"

#include "placement_surface/clipboard_records.h"
#include "placement_surface/position_placement_item.h"
#include "placement_surface/visual_basics.h"
#include "sequence_editor_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::position;
using testing::sequence_editor_fixture;

// Builds a position that belongs to no script yet. The defaults leave it without a wiring group,
// mask bits or height, so a table row spells out only the property its case depends on.
std::shared_ptr<position> position_of(const std::string& name, const std::string& wiring_group = "",
                                      std::uint32_t mask = 0, double height = 0.0)
{
    auto p = std::make_shared<position>();
    p->set_position_name(name);
    p->set_wiring_group_custom(wiring_group);
    p->set_safety_group_assignments(mask);
    p->set_height(height);
    return p;
}

// The list index becomes the group's number, which ties each name to a mask bit: names[0] goes
// with bit 0, names[1] with bit 1. The order of the names is therefore part of the test data.
std::vector<std::shared_ptr<DataModels::position_safety_group_item>> groups_named(const std::vector<std::string>& names)
{
    std::vector<std::shared_ptr<DataModels::position_safety_group_item>> groups;
    for (std::size_t i = 0; i < names.size(); ++i) {
        groups.push_back(std::make_shared<DataModels::position_safety_group_item>(static_cast<std::int32_t>(i), names[i]));
    }
    return groups;
}

// Compares shared pointers, so it asks for this very marker object and not for one with equal
// contents.
bool holds(const std::vector<std::shared_ptr<PlacementSurface::placement_item>>& items,
           const std::shared_ptr<PlacementSurface::placement_item>& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

TEST(script_page_positions_test, a_new_position_joins_the_script_with_its_marker_at_the_top_left_corner)
{
    sequence_editor_fixture f;
    // The mask 0x5 sets bits 0 and 2. The marker size is asked of the page itself, so the size
    // checks further down test the page's own calculation.
    const auto p = f.page.position_create("P1", "G", 0x5, 2.5, script_page::new_position_colour(),
                                          f.page.new_position_marker_width(), f.page.new_position_marker_height(), true);

    ASSERT_EQ(f.page.positions_list().size(), 1U);
    EXPECT_EQ(f.page.positions_list()[0], p);
    EXPECT_EQ(p->position_name(), "P1");
    EXPECT_EQ(p->wiring_group_custom(), "G");
    EXPECT_EQ(p->safety_group_assignments(), 0x5U);
    EXPECT_DOUBLE_EQ(p->height(), 2.5);
    // The marker is looked up through its position, then checked against the site plan's items, so
    // both ways of reaching it must agree.
    const auto marker = f.page.position_placement_item_find(p);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(holds(f.page.site_plan_placement_items(), marker));
    EXPECT_DOUBLE_EQ(marker->left_get(), 0.0);
    EXPECT_DOUBLE_EQ(marker->top_get(), 0.0);
    // 500 / 20 gives 25 for the width, and the height follows the same rule.
    EXPECT_DOUBLE_EQ(marker->width_get(), 500.0 / 20) << "a twentieth of the plan's visible width";
    EXPECT_DOUBLE_EQ(marker->height_get(), 500.0 / 20);
    EXPECT_EQ(marker->get_marker_colour(), DataModels::colour(PlacementSurface::named_colours::dark_orange));
    EXPECT_TRUE(marker->get_show_position_name());
    EXPECT_EQ(marker->user_visibility(), PlacementSurface::visibility::visible);
    EXPECT_TRUE(f.page.changes_made());
}

TEST(script_page_positions_test, a_position_a_sequence_uses_stays_and_a_free_one_goes_with_its_marker)
{
    sequence_editor_fixture f;
    const auto used = f.script_position("A");
    const auto spare = f.script_position("B");
    // Sequence 7 is applied while only A is in the form's position list, so A is the one position
    // it uses. Adding B before the apply would make it a used position too.
    f.page.sequence_positions_list().add(used);
    f.page.sequence_materials_list().add(f.database_material("m1"));
    ASSERT_NE(f.apply_loop("7"), nullptr);
    // Added twice on purpose: the check that the form no longer contains B passes only if the
    // removal takes out both entries.
    f.page.sequence_positions_list().add(spare);
    f.page.sequence_positions_list().add(spare);
    // Both markers are fetched before any removal, because the lookup by position returns null
    // once the position is gone. The shared pointer also keeps the removed marker alive so its
    // state can be read.
    const auto used_marker = f.page.position_placement_item_find(used);
    const auto spare_marker = f.page.position_placement_item_find(spare);

    // The result is the reason for a refusal, here naming the sequence, and an empty optional
    // means the position was removed.
    EXPECT_EQ(f.page.position_remove(used), std::optional<std::string>("Used by sequence 7"));
    EXPECT_TRUE(f.page.positions_list().contains(used));
    EXPECT_TRUE(holds(f.page.site_plan_placement_items(), used_marker));
    EXPECT_TRUE(f.page.sequence_positions_list().contains(used)) << "a refusal changes nothing";

    EXPECT_EQ(f.page.position_remove(spare), std::nullopt);
    EXPECT_FALSE(f.page.positions_list().contains(spare));
    EXPECT_FALSE(holds(f.page.site_plan_placement_items(), spare_marker));
    EXPECT_EQ(f.page.position_placement_item_find(spare), nullptr);
    EXPECT_EQ(spare_marker->get_state(), PlacementSurface::placement_item_state_inactive);
    EXPECT_FALSE(f.page.sequence_positions_list().contains(spare)) << "the form holds no position the script lost";
    EXPECT_TRUE(f.page.sequence_positions_list().contains(used));
}

// position_copy: the refusals, the reuse, and the safety groups matched by name.
TEST(script_page_positions_test, copying_a_position_refuses_tangled_wiring_groups_reuses_names_and_translates_groups)
{
    // One case of copying a source position into a script that already holds some positions. The
    // flags are read in order: a refused row checks only the null result and the count, a reusing
    // row only identity and the count, and the mask matters only when a real copy is made.
    struct row {
        const char* what;
        std::vector<std::shared_ptr<position>> here;
        std::shared_ptr<position> source;
        std::vector<std::string> source_groups;
        // Names given to this script's groups 0, 1, 2, 3.
        std::vector<std::string> target_groups;
        bool refused;
        bool reuses;
        // Expected mask in this script's numbering. For 0b1011 the source bits 0, 1 and 3 are A, B
        // and D; here A is group 2, B is found as "b" at group 0 and D has no match, giving 0b101.
        // For 0b100001 bit 0 is A, which is group 1 here, and bit 5 has no source entry, leaving
        // 0b10.
        std::uint32_t mask;
    };
    // The two refusal rules differ in how they compare. A wiring group here must equal the
    // source's name exactly, so "p1" does not block "P1", while a position name here blocks the
    // source's group in either letter case, so "g1" blocks "G1".
    const std::vector<row> table{
        {"a position here is grouped under the source's name", {position_of("X", "P1")}, position_of("P1"), {}, {}, true,
         false, 0},
        {"grouped under it in another letter case is not", {position_of("X", "p1")}, position_of("P1"), {}, {}, false,
         false, 0},
        {"a position here is named like the source's group, ignoring case", {position_of("g1")},
         position_of("P1", "G1"), {}, {}, true, false, 0},
        {"an empty group never refuses", {position_of("X")}, position_of("P1", ""), {}, {}, false, false, 0},
        {"an existing name, ignoring case, is reused", {position_of("p1")}, position_of("P1"), {}, {}, false, true, 0},
        {"groups are matched by name and unmatched bits dropped", {}, position_of("P1", "", 0b1011),
         {"A", "B", "C", "D"}, {"b", "x", "A", "y"}, false, false, 0b101},
        {"a bit without a source group entry is skipped", {}, position_of("P1", "", 0b100001), {"A"},
         {"x", "A", "y", "z"}, false, false, 0b10},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.what);
        // A new page for each row, since positions adopted for one case would cause refusals or
        // reuse in the next.
        sequence_editor_fixture f;
        for (const auto& p : r.here) {
            f.page.position_adopt(p, script_page::new_position_colour(), 5.0, 5.0, true);
        }
        // Renames the script's own group items in place, starting at group 0; groups past the end
        // of the row's list keep the names they had.
        for (std::size_t i = 0; i < r.target_groups.size(); ++i) {
            f.page.position_script_safety_groups()[i]->set_group_name(r.target_groups[i]);
        }
        const auto source_groups = groups_named(r.source_groups);
        // Counted after the row's own positions are adopted, so a difference later comes from the
        // copy alone.
        const std::size_t before = f.page.positions_list().size();

        // The 7 by 8 marker size differs from the 5 by 5 used for the adopted positions, so the
        // size checks can tell the new marker from an old one.
        const auto copy = f.page.position_copy(r.source, source_groups, script_page::new_position_colour(), 7.0, 8.0, true);

        if (r.refused) {
            EXPECT_EQ(copy, nullptr);
            EXPECT_EQ(f.page.positions_list().size(), before);
            continue;
        }
        ASSERT_NE(copy, nullptr);
        if (r.reuses) {
            // Reuse hands back the object already in the script, not an equal one.
            EXPECT_EQ(copy, r.here.front());
            EXPECT_EQ(f.page.positions_list().size(), before);
            continue;
        }
        EXPECT_NE(copy, r.source) << "a copy is a position of its own";
        EXPECT_EQ(copy->position_name(), r.source->position_name());
        EXPECT_EQ(copy->wiring_group_custom(), r.source->wiring_group_custom());
        EXPECT_EQ(copy->safety_group_assignments(), r.mask);
        EXPECT_EQ(f.page.positions_list().size(), before + 1);
        const auto marker = f.page.position_placement_item_find(copy);
        ASSERT_NE(marker, nullptr);
        EXPECT_DOUBLE_EQ(marker->width_get(), 7.0);
        EXPECT_DOUBLE_EQ(marker->height_get(), 8.0);
    }
}

TEST(script_page_positions_test, a_pasted_sequence_takes_the_next_number_the_given_time_and_copies_of_its_positions)
{
    sequence_editor_fixture source;
    const auto a = source.script_position("A");
    const auto b = source.script_position("B", "GA");  // refused where a position is named "ga"
    source.page.sequence_positions_list().add(a);
    source.page.sequence_positions_list().add(b);
    source.page.sequence_materials_list().add(source.database_material("m1"));
    // The form is filled without applying, so that the hint can still be typed before the apply
    // button turns it into sequence 4 with two steps.
    source.type_loop("4", 2);
    source.view.texts["sequence_hint_textbox"] = "finale";
    source.page.sequence_apply_pressed();
    const auto copied = source.page.sequence_find(4);
    ASSERT_NE(copied, nullptr);

    sequence_editor_fixture target;
    const auto ga = target.script_position("ga");
    // Moves the target's next number away from the source's 4, so finding the paste under 2 shows
    // that the target numbers it.
    target.page.sequence_new_number_pressed();
    target.page.sequence_new_number_pressed();  // sequence_next is 2
    PlacementSurface::clipboard_sequence record;
    record.s = copied;
    // The source's groups travel with the record because mask bits are translated by group name,
    // and the target's groups may be in another order.
    record.position_safety_groups.assign(source.page.position_script_safety_groups().begin(),
                                         source.page.position_script_safety_groups().end());

    ASSERT_TRUE(target.page.sequence_copy(record, 42.0));

    const auto pasted = target.page.sequence_find(2);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(target.page.sequence_next(), 3);
    EXPECT_DOUBLE_EQ(pasted->positions_initial_time(), 42.0);
    EXPECT_EQ(pasted->sequence_hint(), "finale");
    EXPECT_EQ(pasted->positions_step_count(), 2);
    ASSERT_EQ(pasted->positions().size(), 1U) << "B is left out: a position here is named like its group";
    EXPECT_EQ(pasted->positions()[0]->position_name(), "A");
    // The target had no position named A, so the paste adds a copy to its script and the sequence
    // points at that copy.
    EXPECT_NE(pasted->positions()[0], a);
    EXPECT_TRUE(target.page.positions_list().contains(pasted->positions()[0]));
    EXPECT_EQ(pasted->sequence_material_items()[0], copied->sequence_material_items()[0]) << "materials are shared";
    EXPECT_FALSE(pasted->generated_cues().empty());
    EXPECT_EQ(target.page.script_cue_list().size(), pasted->generated_cues().size());
    EXPECT_TRUE(target.page.changes_made());
    (void)ga;

    // Into its own script: the positions are reused and none is made.
    const std::size_t before = source.page.positions_list().size();
    // In the source script the next free number after 4 is 5, and the name A finds the original
    // object.
    ASSERT_TRUE(source.page.sequence_copy(record, 0.0));
    EXPECT_EQ(source.page.positions_list().size(), before);
    EXPECT_EQ(source.page.sequence_find(5)->positions()[0], a);
}

TEST(script_page_positions_test, a_pasted_sequence_left_with_no_position_changes_nothing)
{
    sequence_editor_fixture source;
    const auto a = source.script_position("A", "G");
    source.page.sequence_positions_list().add(a);
    source.page.sequence_materials_list().add(source.database_material("m1"));
    const auto copied = source.apply_loop("1");
    ASSERT_NE(copied, nullptr);

    sequence_editor_fixture target;
    // The only position of the sequence is grouped under "G", which this "g" blocks, so nothing is
    // left to paste.
    target.script_position("g");
    // Compared with its earlier value and not with false, because adding "g" may itself count as a
    // change.
    const bool changed_before = target.page.changes_made();
    PlacementSurface::clipboard_sequence record;
    record.s = copied;

    EXPECT_FALSE(target.page.sequence_copy(record, 1.0));
    EXPECT_TRUE(target.page.sequences_list().empty());
    EXPECT_EQ(target.page.positions_list().size(), 1U);
    // A failed paste must not use up a sequence number.
    EXPECT_EQ(target.page.sequence_next(), 0);
    EXPECT_EQ(target.page.changes_made(), changed_before);
}

}  // namespace
}  // namespace Skorvan
