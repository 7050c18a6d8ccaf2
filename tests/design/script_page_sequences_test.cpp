// The sequence editor: what the form accepts and marks, what validating leaves alone and placing
// commits, applying and removing sequences with their timeline items and cues, loading a sequence
// back into the form, and the firing pulse.
#include "design/script_page.h"

#include "placement_surface/cue_placement_item.h"
#include "placement_surface/pause_point_placement_item.h"
#include "placement_surface/sequence_placement_item.h"
#include "placement_surface/timeline_placement_item.h"
#include "sequence_editor_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::cue;
using DataModels::sequence;
using PlacementSurface::coverage_placement_item;
using PlacementSurface::cue_placement_item;
using PlacementSurface::placement_item;
using testing::no_top;
using testing::sequence_editor_fixture;

// The error marks the view shows.
std::set<std::string> shown_marks(const sequence_editor_fixture& f)
{
    // Walks the page's own list of marks, so a mark that is not in error_marks would go unnoticed
    // here. The result is a set, which lets callers compare without caring about the order of that
    // list.
    std::set<std::string> shown;
    for (const auto mark : script_page::error_marks) {
        if (f.view.visible(mark)) {
            shown.emplace(mark);
        }
    }
    return shown;
}

// One case for run_form_table: type prepares a fresh fixture, mark decides whether the form must
// be refused or taken, and check looks at the result of a form that was taken.
struct form_row {
    const char* what;
    std::function<void(sequence_editor_fixture&)> type;
    // The only mark shown; empty: the form is taken.
    std::string mark;
    // Runs only when mark is empty, since a refused form has no result to look at. The default
    // does nothing, for rows where being accepted is the whole point.
    std::function<void(const sequence_form_result&)> check = [](const sequence_form_result&) {};
};

// A loop over position "A" with material "m1", both in the form's lists.
void ready_loop(sequence_editor_fixture& f)
{
    // Both lists have to be filled for a loop to validate; the rows that leave one or both empty
    // are refused. type_loop comes last, and callers may call it again to change the number or the
    // step count without touching the lists.
    f.page.sequence_positions_list().add(f.script_position("A"));
    f.page.sequence_materials_list().add(f.database_material("m1"));
    f.type_loop("3");
}

void ready_cue(sequence_editor_fixture& f)
{
    // "A" and "PN7" are only typed names here: no position and no material is created. That is why
    // results built on this form carry a new_position and a new_material, unless a row adds a
    // match first.
    f.type_cue("3", "A", "PN7");
}

void run_form_table(const std::vector<form_row>& table)
{
    // Each row gets its own fixture, so neither text, marks nor list contents leak from one row
    // into the next.
    for (const auto& r : table) {
        SCOPED_TRACE(r.what);
        sequence_editor_fixture f;
        r.type(f);
        const auto result = f.page.sequence_validate();
        if (r.mark.empty()) {
            // A failed ASSERT returns from this function, so the rows after it are not run. It is
            // needed because the check below dereferences the result.
            ASSERT_TRUE(result.has_value());
            EXPECT_TRUE(shown_marks(f).empty());
            r.check(*result);
        } else {
            EXPECT_FALSE(result.has_value());
            // Compares the whole set, so a second mark shown beside the expected one fails the row
            // as well.
            EXPECT_EQ(shown_marks(f), std::set<std::string>{r.mark});
        }
    }
}

TEST(script_page_sequences_test, the_generator_form_marks_the_first_field_past_its_bound_and_takes_the_bound)
{
    // Starts from a form that validates and changes a single box, so a refusal can only come from
    // that box. The closure keeps the two pointers, which is fine for string literals because they
    // live as long as the program.
    const auto with = [](const char* box, const char* text) {
        return [box, text](sequence_editor_fixture& f) {
            ready_loop(f);
            f.view.texts[box] = text;
        };
    };
    // Limits are tested in pairs where there is one: steps 0 is marked and steps 1 taken, time
    // -0.001 is marked and 0 taken. The number 2147483648 is 2 to the power 31, one more than a
    // signed 32-bit integer can hold.
    const std::vector<form_row> table{
        {"number -1", with("sequence_number_textbox", "-1"), "sequence_number_err_image"},
        {"number with a group separator", with("sequence_number_textbox", "1,5"), "sequence_number_err_image"},
        {"number beyond 32 bits", with("sequence_number_textbox", "2147483648"), "sequence_number_err_image"},
        {"number 0", with("sequence_number_textbox", "0"), "",
         [](const sequence_form_result& r) { EXPECT_EQ(r.s->sequence_number(), 0); }},
        {"both lists empty mark the materials only",
         [](sequence_editor_fixture& f) { f.type_loop("3"); }, "sequence_material_err_image"},
        {"no position", [](sequence_editor_fixture& f) {
             // The material has to be there for the position check to be reached. The row before
             // shows that with both lists empty the missing materials are what gets marked.
             f.page.sequence_materials_list().add(f.database_material("m1"));
             f.type_loop("3");
         }, "sequence_positions_err_image"},
        {"steps 0", with("sequence_positions_steps_textbox", "0"), "sequence_positions_steps_err_image"},
        {"steps 1", with("sequence_positions_steps_textbox", "1"), ""},
        {"material count 0", with("sequence_positions_material_count_textbox", "0"),
         "sequence_positions_material_count_err_image"},
        {"material count 1", with("sequence_positions_material_count_textbox", "1"), ""},
        {"duplicate 0", with("sequence_position_material_duplicate_textbox", "0"),
         "sequence_position_material_duplicate_err_image"},
        {"position steps 0", with("sequence_position_steps_textbox", "0"), "sequence_position_steps_err_image"},
        {"material offset -1", with("sequence_positions_material_offset_textbox", "-1"),
         "sequence_positions_material_offset_err_image"},
        {"initial time -0.001", with("sequence_positions_initial_time_textbox", "-0.001"),
         "sequence_positions_initial_time_err_image"},
        {"initial time 0", with("sequence_positions_initial_time_textbox", "0"), "",
         [](const sequence_form_result& r) { EXPECT_DOUBLE_EQ(r.s->positions_initial_time(), 0.0); }},
        {"an angle that is no number", with("sequence_positions_initial_angle_textbox", "ninety"),
         "sequence_positions_initial_angle_err_image"},
        {"negative steps and accelerations are taken",
         [](sequence_editor_fixture& f) {
             // These boxes have no lower bound, unlike the offset, the counts and the initial
             // time. A negative material step, for instance, is passed on as -1 and not clamped.
             ready_loop(f);
             f.view.texts["sequence_positions_angle_step_textbox"] = "-5";
             f.view.texts["sequence_positions_angle_step_accel_textbox"] = "-2";
             f.view.texts["sequence_positions_time_step_textbox"] = "-1";
             f.view.texts["sequence_position_angle_step_textbox"] = "-3";
             f.view.texts["sequence_position_time_step_textbox"] = "-0.5";
             f.view.texts["sequence_positions_material_step_textbox"] = "-1";
         },
         "",
         [](const sequence_form_result& r) {
             EXPECT_DOUBLE_EQ(r.s->positions_angle_step(), -5.0);
             EXPECT_DOUBLE_EQ(r.s->positions_angle_step_accel(), -2.0);
             EXPECT_DOUBLE_EQ(r.s->positions_time_step(), -1.0);
             EXPECT_DOUBLE_EQ(r.s->position_angle_step(), -3.0);
             EXPECT_DOUBLE_EQ(r.s->position_time_step(), -0.5);
             EXPECT_EQ(r.s->positions_material_step(), -1);
         }},
        {"only the first failure is marked",
         [](sequence_editor_fixture& f) {
             // Three boxes are out of bounds at once, and the validation stops at the steps. The
             // count and the duplicate stay unmarked until the user has corrected what comes
             // before them.
             ready_loop(f);
             f.view.texts["sequence_positions_steps_textbox"] = "0";
             f.view.texts["sequence_positions_material_count_textbox"] = "0";
             f.view.texts["sequence_position_material_duplicate_textbox"] = "0";
         },
         "sequence_positions_steps_err_image"},
        {"the radios and check boxes are read",
         [](sequence_editor_fixture& f) {
             // Of the four reset boxes just two are ticked, one for each of the two levels and on
             // different quantities. A mix-up between time and angle, or between positions and
             // position, would therefore show in the four checks below.
             ready_loop(f);
             f.choose_programme("sequence_positions_function_wout");
             f.view.checked_["sequence_position_function_z"] = true;
             f.view.checked_["sequence_positions_time_cycle_reset_checkbox"] = true;
             f.view.checked_["sequence_position_angle_cycle_reset_checkbox"] = true;
             f.view.texts["sequence_hint_textbox"] = "opening";
         },
         "",
         [](const sequence_form_result& r) {
             EXPECT_EQ(r.s->positions_step_function(), DataModels::SEQUENCE_STEP_FUNCTION_W_OUT);
             EXPECT_EQ(r.s->position_step_function(), DataModels::SEQUENCE_STEP_FUNCTION_Z);
             EXPECT_TRUE(r.s->positions_time_cycle_reset());
             EXPECT_FALSE(r.s->positions_angle_cycle_reset());
             EXPECT_TRUE(r.s->position_angle_cycle_reset());
             EXPECT_FALSE(r.s->position_time_cycle_reset());
             EXPECT_EQ(r.s->sequence_hint(), "opening");
             EXPECT_EQ(r.s->positions().size(), 1U);
             EXPECT_EQ(r.s->sequence_material_items().size(), 1U);
             EXPECT_FALSE(r.new_material);
             EXPECT_FALSE(r.new_position);
             // form_materials is set only when placing has to replace the form's material list,
             // which the single-cue form needs and a generator programme does not.
             EXPECT_FALSE(r.form_materials.has_value()) << "a generator programme leaves the form's lists alone";
         }},
    };
    run_form_table(table);
}

TEST(script_page_sequences_test, the_single_cue_form_checks_mortars_and_fills_what_is_left_empty)
{
    // Same idea as in the generator test, but on top of a valid single cue.
    const auto with = [](const char* box, const char* text) {
        return [box, text](sequence_editor_fixture& f) {
            ready_cue(f);
            f.view.texts[box] = text;
        };
    };
    const std::vector<form_row> table{
        {"cue time -0.001", with("sequence_positions_cue_time_textbox", "-0.001"), "sequence_positions_cue_time_err_image"},
        {"no position name", with("sequence_positions_cue_position_suggest_box", ""),
         "sequence_positions_cue_position_err_image"},
        {"no part number", with("sequence_positions_cue_part_number_suggest_box", ""),
         "sequence_positions_cue_part_number_err_image"},
        {"duration 0", with("sequence_positions_cue_duration_textbox", "0"), "sequence_positions_cue_duration_err_image"},
        {"mortars 2, calibre 0",
         [](sequence_editor_fixture& f) {
             // The calibre's bound depends on the mortar count: 0 is refused as soon as mortars
             // are needed. The next row has the same calibre with no mortars and is taken.
             ready_cue(f);
             f.view.texts["sequence_positions_cue_mortar_count_textbox"] = "2";
             f.view.texts["sequence_positions_cue_calibre_textbox"] = "0";
         },
         "sequence_positions_cue_calibre_err_image"},
        {"mortars 0, calibre 0",
         [](sequence_editor_fixture& f) {
             ready_cue(f);
             f.view.texts["sequence_positions_cue_mortar_count_textbox"] = "0";
             f.view.texts["sequence_positions_cue_calibre_textbox"] = "0";
         },
         "",
         [](const sequence_form_result& r) {
             // A failed ASSERT leaves only this lambda, which is enough to keep the next line from
             // dereferencing a null material. With no mortars the calibre of 0 is not kept but
             // becomes 1.
             ASSERT_TRUE(r.new_material);
             EXPECT_DOUBLE_EQ(r.new_material->calibre(), 1.0);
             EXPECT_EQ(r.s->positions_material_step(), 1);
         }},
        {"empty type, classification and description",
         [](sequence_editor_fixture& f) {
             // Emptied on purpose: the type and classification fall back to fixed words, while the
             // description falls back to the part number, here "PN7".
             ready_cue(f);
             f.view.texts["sequence_positions_cue_type_suggest_box"] = "";
             f.view.texts["sequence_positions_cue_classification_suggest_box"] = "";
             f.view.texts["sequence_positions_cue_description_textbox"] = "";
         },
         "",
         [](const sequence_form_result& r) {
             ASSERT_TRUE(r.new_material);
             const auto& m = *r.new_material;
             EXPECT_EQ(m.type(), "Undefined");
             EXPECT_EQ(m.classification(), "Unclassified");
             EXPECT_EQ(m.description(), "PN7");
             EXPECT_EQ(m.label_description(), "PN7");
             EXPECT_EQ(m.guid(), "guid-typed");
             EXPECT_DOUBLE_EQ(m.duration(), 3.0);
             EXPECT_DOUBLE_EQ(m.lift_time(), 1.0);
             EXPECT_EQ(m.mortar_count(), 1);
             EXPECT_DOUBLE_EQ(m.gross_weight(), 1.0);
             EXPECT_DOUBLE_EQ(m.net_explosive_weight(), 1.0);
             EXPECT_DOUBLE_EQ(m.shots(), 1.0);
             // A single cue stores its time and angle in the sequence's initial time and initial
             // angle, the same fields the generator programmes use.
             EXPECT_DOUBLE_EQ(r.s->positions_initial_time(), 5.0) << "the cue time";
             EXPECT_DOUBLE_EQ(r.s->positions_initial_angle(), 80.0) << "the cue angle";
             ASSERT_TRUE(r.form_materials.has_value());
             // The result carries the list the form is to show once the sequence is placed,
             // holding the very object in new_material. Validation itself does not touch the
             // form's list.
             EXPECT_EQ(*r.form_materials, std::vector<std::shared_ptr<DataModels::material_item>>{r.new_material});
             ASSERT_TRUE(r.new_position);
             EXPECT_EQ(r.new_position->position_name(), "A");
             EXPECT_EQ(r.s->positions()[0], r.new_position);
         }},
        {"typed texts are kept",
         [](sequence_editor_fixture& f) {
             ready_cue(f);
             f.view.texts["sequence_positions_cue_type_suggest_box"] = "Shell";
             f.view.texts["sequence_positions_cue_classification_suggest_box"] = "1.3G";
             f.view.texts["sequence_positions_cue_description_textbox"] = "Red peony";
         },
         "",
         [](const sequence_form_result& r) {
             EXPECT_EQ(r.new_material->type(), "Shell");
             EXPECT_EQ(r.new_material->classification(), "1.3G");
             EXPECT_EQ(r.new_material->description(), "Red peony");
         }},
        {"a database guid gives that material and material step 0",
         [](sequence_editor_fixture& f) {
             // With a guid the database knows, the typed material fields are skipped altogether:
             // "not read" in the duration box would otherwise be refused. The material step is 0
             // in this case and 1 for a newly typed material.
             ready_cue(f);
             f.database_material("db-1");
             f.view.texts["sequence_positions_cue_guid_text_block"] = "db-1";
             f.view.texts["sequence_positions_cue_duration_textbox"] = "not read";
         },
         "",
         [](const sequence_form_result& r) {
             EXPECT_FALSE(r.new_material);
             ASSERT_EQ(r.s->sequence_material_items().size(), 1U);
             EXPECT_EQ(r.s->sequence_material_items()[0]->guid(), "db-1");
             EXPECT_EQ(r.s->positions_material_step(), 0);
         }},
        {"an existing position, ignoring case",
         [](sequence_editor_fixture& f) {
             // Created before ready_cue types "A". The lookup ignores case, so the script's own
             // "a" is used and keeps its spelling, and no new position is made.
             f.script_position("a");
             ready_cue(f);
         },
         "",
         [](const sequence_form_result& r) {
             EXPECT_FALSE(r.new_position);
             EXPECT_EQ(r.s->positions()[0]->position_name(), "a");
         }},
        {"groups 1 and 33 give mask 2",
         [](sequence_editor_fixture& f) {
             // Selections hold row indices, not group numbers, and group 33 is the row added here.
             // The mask has 32 bits, so group 33 wraps round to bit 33 - 32 = 1, the same bit as
             // group 1. Both together give 1 << 1 = 2.
             f.bench.material_groups.add(std::make_shared<DataModels::material_safety_group_item>(33));
             ready_cue(f);
             f.view.selections["sequence_positions_cue_safety_group_grid_view"] = {1, 4};
         },
         "",
         [](const sequence_form_result& r) { EXPECT_EQ(r.new_material->safety_group_assignments(), 2U); }},
        {"every value the single cue does not read at its default",
         ready_cue,
         "",
         [](const sequence_form_result& r) {
             // Placing reads these fields for a single cue as for a loop, so they need values that
             // yield exactly one cue: one step, one material, one position step, no duplicates,
             // and accelerations of 1.
             const auto& s = *r.s;
             EXPECT_EQ(s.positions_step_function(), DataModels::SEQUENCE_STEP_FUNCTION_CUE);
             EXPECT_EQ(s.positions_step_count(), 1);
             EXPECT_DOUBLE_EQ(s.positions_angle_step_accel(), 1.0);
             EXPECT_DOUBLE_EQ(s.positions_time_step_accel(), 1.0);
             EXPECT_EQ(s.positions_material_count(), 1);
             EXPECT_EQ(s.position_step_count(), 1);
             EXPECT_EQ(s.position_material_duplicate(), 1);
             EXPECT_DOUBLE_EQ(s.position_time_step_accel(), 1.0);
             EXPECT_FALSE(s.positions_time_cycle_reset());
             EXPECT_FALSE(s.position_angle_cycle_reset());
         }},
    };
    run_form_table(table);
}

TEST(script_page_sequences_test, a_mortar_count_without_calibre_says_why)
{
    sequence_editor_fixture f;
    ready_cue(f);
    f.view.texts["sequence_positions_cue_mortar_count_textbox"] = "2";
    f.view.texts["sequence_positions_cue_calibre_textbox"] = "0";
    EXPECT_FALSE(f.page.sequence_validate().has_value());
    EXPECT_EQ(f.view.tooltips["sequence_positions_cue_calibre_err_image"], "value must be positive when mortars are needed");
    // The calibre is still 0 at this point, yet now only the duration is marked: it is checked
    // before the calibre. The old calibre mark has to go, or the user would see an error left over
    // from the previous attempt.
    f.view.texts["sequence_positions_cue_duration_textbox"] = "-1";
    EXPECT_FALSE(f.page.sequence_validate().has_value());
    EXPECT_EQ(f.view.tooltips["sequence_positions_cue_duration_err_image"], "value must be positive");
    EXPECT_FALSE(f.view.visible("sequence_positions_cue_calibre_err_image")) << "every mark is hidden first";
}

TEST(script_page_sequences_test, a_pause_point_reads_its_time_only_and_keeps_every_other_value_at_its_default)
{
    sequence_editor_fixture f;
    f.type_pause_point("9", "12.5");
    // A zero here would stop a loop, as the generator table shows. Left in the form, it proves
    // that hidden generator boxes cannot block a pause point.
    f.view.texts["sequence_positions_steps_textbox"] = "0";  // not read
    const auto result = f.page.sequence_validate();
    ASSERT_TRUE(result.has_value());
    const auto& s = *result->s;
    EXPECT_EQ(s.positions_step_function(), DataModels::SEQUENCE_STEP_FUNCTION_PAUSE_POINT);
    EXPECT_DOUBLE_EQ(s.positions_initial_time(), 12.5);
    EXPECT_DOUBLE_EQ(s.positions_initial_angle(), 90.0);
    EXPECT_EQ(s.positions_step_count(), 1);
    EXPECT_DOUBLE_EQ(s.positions_angle_step(), 0.0);
    EXPECT_DOUBLE_EQ(s.positions_angle_step_accel(), 1.0);
    EXPECT_DOUBLE_EQ(s.positions_time_step(), 0.0);
    EXPECT_DOUBLE_EQ(s.positions_time_step_accel(), 1.0);
    EXPECT_EQ(s.positions_material_offset(), 0);
    EXPECT_EQ(s.positions_material_step(), 0);
    EXPECT_EQ(s.positions_material_count(), 1);
    EXPECT_EQ(s.position_step_count(), 1);
    EXPECT_EQ(s.position_step_function(), DataModels::SEQUENCE_STEP_FUNCTION_LOOP);
    EXPECT_DOUBLE_EQ(s.position_angle_step(), 0.0);
    EXPECT_DOUBLE_EQ(s.position_angle_step_accel(), 1.0);
    EXPECT_DOUBLE_EQ(s.position_time_step(), 0.0);
    EXPECT_DOUBLE_EQ(s.position_time_step_accel(), 1.0);
    EXPECT_EQ(s.position_material_duplicate(), 1);
    EXPECT_FALSE(s.positions_time_cycle_reset());
    EXPECT_FALSE(s.positions_angle_cycle_reset());
    EXPECT_FALSE(s.position_time_cycle_reset());
    EXPECT_FALSE(s.position_angle_cycle_reset());
    // Compares pointers: the sequence refers to the page's own pulse object and not to a copy of
    // its value.
    EXPECT_EQ(s.firing_pulse(), f.page.firing_pulse());

    f.view.texts["sequence_positions_pause_point_time_textbox"] = "-1";
    EXPECT_FALSE(f.page.sequence_validate().has_value());
    // The fixture still holds the zero steps, so an exact match also shows that the refusal comes
    // from the time alone.
    EXPECT_EQ(shown_marks(f), std::set<std::string>{"sequence_positions_pause_point_time_err_image"});
}

// Intents.

struct script_state {
    // A snapshot of what placing a sequence may alter: the material database, the script's lists,
    // the form's lists and the next number. Taken before and after a call, two equal snapshots
    // show that the call committed nothing.
    std::size_t materials;
    bool save_needed;
    std::size_t positions;
    std::size_t site_plan_items;
    std::vector<std::shared_ptr<DataModels::material_item>> form_materials;
    std::vector<std::shared_ptr<DataModels::position>> form_positions;
    std::size_t sequences;
    std::size_t cues;
    bool changes_made;
    std::int32_t sequence_next;

    static script_state of(sequence_editor_fixture& f)
    {
        // Aggregate initialisation goes by position, so this order must follow the members.
        // Several are of the same type, and swapping two of those would compile without a word.
        // The two form lists are copied, so later changes to the page do not reach the snapshot.
        return {f.bench.material.material_items.size(),
                f.bench.material.save_needed,
                f.page.positions_list().size(),
                f.page.site_plan_placement_items().size(),
                f.page.sequence_materials_list().items(),
                f.page.sequence_positions_list().items(),
                f.page.sequences_list().size(),
                f.page.script_cue_list().size(),
                f.page.changes_made(),
                f.page.sequence_next()};
    }
    // The vectors hold shared pointers, which compare by identity: an equal-looking material in
    // place of the old one counts as a difference, but an edit inside the same object does not.
    bool operator==(const script_state&) const = default;
};

TEST(script_page_sequences_test, validating_changes_nothing_and_applying_commits_the_material_once_and_the_position)
{
    sequence_editor_fixture f;
    // An unrelated material sits in the form's list beforehand, so the test can see that
    // validating leaves it there and that applying replaces it with the cue's material.
    const auto kept_material = f.database_material("old");
    f.page.sequence_materials_list().add(kept_material);
    f.type_cue("3", "New spot", "PN7");
    const auto before = script_state::of(f);

    // Validated twice, because a validation that added the material or the position would leave a
    // trace in the snapshot or give the second call something different to find.
    ASSERT_TRUE(f.page.sequence_validate().has_value());
    ASSERT_TRUE(f.page.sequence_validate().has_value());
    EXPECT_EQ(script_state::of(f), before);

    f.page.sequence_apply_pressed();

    ASSERT_EQ(f.bench.material.material_items.size(), before.materials + 1);
    // The old size is the index of the element just appended.
    const auto added = f.bench.material.material_items[before.materials];
    EXPECT_EQ(added->guid(), "guid-typed");
    EXPECT_TRUE(f.bench.material.save_needed);
    ASSERT_EQ(f.page.positions_list().size(), 1U);
    const auto made = f.page.positions_list()[0];
    EXPECT_EQ(made->position_name(), "New spot");
    EXPECT_EQ(made->wiring_group_custom(), "");
    EXPECT_EQ(made->safety_group_assignments(), 0U);
    const auto marker = f.page.position_placement_item_find(made);
    ASSERT_NE(marker, nullptr);
    EXPECT_DOUBLE_EQ(marker->left_get(), 0.0);
    EXPECT_DOUBLE_EQ(marker->top_get(), 0.0);
    EXPECT_DOUBLE_EQ(marker->width_get(), 25.0);
    EXPECT_DOUBLE_EQ(marker->height_get(), 25.0);
    EXPECT_TRUE(marker->get_show_position_name());
    // "old" has left the form's list but not the database, whose size grew by one.
    EXPECT_EQ(f.page.sequence_materials_list().items(), std::vector<std::shared_ptr<DataModels::material_item>>{added});
    EXPECT_EQ(f.page.sequence_positions_list().items(), std::vector<std::shared_ptr<DataModels::position>>{made});
    const auto placed = f.page.sequence_find(3);
    ASSERT_NE(placed, nullptr);
    // The placed sequence must use the same objects that went into the database and the position
    // list, not copies. Otherwise later edits to the material or position would not reach its
    // cues.
    EXPECT_EQ(placed->sequence_material_items()[0], added);
    EXPECT_EQ(placed->positions()[0], made);
    EXPECT_EQ(f.page.script_cue_list().size(), 1U);

    // Applied again, the guid now names a database material and the position exists.
    f.page.sequence_apply_pressed();
    // The form still holds number 3, so this apply replaces the sequence. Had the typed guid or
    // position name been taken as new again, each press would add a duplicate.
    EXPECT_EQ(f.bench.material.material_items.size(), before.materials + 1);
    EXPECT_EQ(f.page.positions_list().size(), 1U);
    EXPECT_EQ(f.page.sequences_list().size(), 1U);
}

TEST(script_page_sequences_test, a_sequence_that_cannot_make_its_cues_changes_nothing_and_says_why)
{
    sequence_editor_fixture f;
    f.type_cue("3", "New spot", "PN7");
    // Validation has to succeed first, because the form itself refuses an empty position list.
    // Clearing the positions in the finished result is how the test gets to the refusal inside
    // sequence_place.
    auto result = f.page.sequence_validate();
    ASSERT_TRUE(result.has_value());
    const auto before = script_state::of(f);
    result->s->positions().clear();  // nothing to fire from

    EXPECT_FALSE(f.page.sequence_place(*result, nullptr, no_top));

    // The result still carries a new material and a new position. An unchanged snapshot means the
    // cues are generated before either is committed, so a failure leaves nothing to undo.
    EXPECT_EQ(script_state::of(f), before);
    EXPECT_TRUE(f.view.visible("sequence_positions_err_image"));
    EXPECT_EQ(f.view.tooltips["sequence_positions_err_image"], "The sequence has no position to fire from");
}

// Apply and remove.

std::shared_ptr<placement_item> item_of(const std::shared_ptr<sequence>& s)
{
    // Gives the timeline item now showing the sequence, or null once the sequence has been
    // removed. Tests that want to watch an item through a removal must therefore fetch it
    // beforehand.
    return coverage_placement_item(s->coverage_item);
}

TEST(script_page_sequences_test, applying_an_existing_number_replaces_that_sequence_and_marks_the_script_changed)
{
    sequence_editor_fixture f;
    ready_loop(f);
    // Types over the loop from ready_loop with two steps. One position and one material give one
    // cue for each step, hence two cues now and five after the second apply.
    f.type_loop("3", 2);
    f.page.sequence_apply_pressed();
    // The pointer is held across the second apply. The old sequence stays alive, so its address
    // cannot be reused, and the comparison below really tells two objects apart.
    const auto first = f.page.sequence_find(3);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(f.page.changes_made());
    EXPECT_EQ(f.page.script_cue_list().size(), 2U);
    // A copy of the old cues, kept so that each can be looked for in the cue list after the
    // replacement. The count alone could not tell whether old cues had stayed and new ones were
    // missing.
    const auto first_cues = first->generated_cues();

    f.type_loop("3", 5);
    f.page.sequence_apply_pressed();

    const auto second = f.page.sequence_find(3);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(f.page.sequences_list().size(), 1U);
    EXPECT_EQ(f.page.script_cue_list().size(), 5U);
    for (const auto& c : first_cues) {
        EXPECT_FALSE(f.page.script_cue_list().contains(c));
    }
    EXPECT_EQ(f.view.cue_count, 5U);
    // One past the number just applied, 3 + 1; applying the same number twice does not move it
    // further.
    EXPECT_EQ(f.page.sequence_next(), 4);
}

TEST(script_page_sequences_test, the_new_number_button_hands_out_numbers_past_every_applied_one)
{
    sequence_editor_fixture f;
    ready_loop(f);
    // The number is used up by the press, not by applying: three presses give 0, 1 and 2 and leave
    // the next number at 3, though no sequence exists yet.
    f.page.sequence_new_number_pressed();
    EXPECT_EQ(f.view.texts["sequence_number_textbox"], "0");
    f.page.sequence_new_number_pressed();
    EXPECT_EQ(f.view.texts["sequence_number_textbox"], "1") << "two presses, two numbers";
    f.page.sequence_new_number_pressed();
    EXPECT_EQ(f.page.sequence_next(), 3);

    // Applying 10 lifts the next number from 3 to 11, and the press hands that out and leaves 12.
    // Applying 5 afterwards must not pull it back, or numbers already in use would be handed out
    // again.
    f.type_loop("10");
    f.page.sequence_apply_pressed();
    f.page.sequence_new_number_pressed();
    EXPECT_EQ(f.view.texts["sequence_number_textbox"], "11");

    f.type_loop("5");
    f.page.sequence_apply_pressed();
    f.page.sequence_new_number_pressed();
    EXPECT_EQ(f.view.texts["sequence_number_textbox"], "12") << "a lower number leaves it alone";
}

TEST(script_page_sequences_test, the_remove_number_button_marks_bad_text_ignores_unknown_numbers_and_keeps_the_form)
{
    sequence_editor_fixture f;
    ready_loop(f);
    f.type_loop("3", 3);
    f.page.sequence_apply_pressed();
    // The sequence and both items are held here because the script lets go of them on removal. The
    // later checks need the removed sequence and the items it was shown by.
    const auto applied = f.page.sequence_find(3);
    const auto item = item_of(applied);
    const auto cue_item = coverage_placement_item(applied->generated_cues()[0]->coverage_item);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(cue_item, nullptr);

    // None of these reads as a non-negative whole number. The applied sequence must survive each
    // attempt, so bad text is never taken as some other number.
    for (const char* bad : {"-1", "x", "", "1.5"}) {
        SCOPED_TRACE(bad);
        f.view.texts["sequence_number_textbox"] = bad;
        f.page.sequence_remove_number_pressed();
        EXPECT_TRUE(f.view.visible("sequence_number_err_image"));
        EXPECT_EQ(f.page.sequences_list().size(), 1U);
    }
    // A valid number without a sequence is no error: the mark left by the last bad text is hidden
    // and nothing is removed.
    f.view.texts["sequence_number_textbox"] = "4";
    f.page.sequence_remove_number_pressed();
    EXPECT_FALSE(f.view.visible("sequence_number_err_image"));
    EXPECT_EQ(f.page.sequences_list().size(), 1U);

    f.view.texts["sequence_number_textbox"] = "3";
    f.page.sequence_remove_number_pressed();
    EXPECT_TRUE(f.page.sequences_list().empty());
    EXPECT_TRUE(f.page.script_cue_list().empty());
    EXPECT_EQ(f.view.cue_count, 0U);
    // Items are pooled, so removal makes them inactive and does not destroy them. The link from
    // the sequence is cut as well, as the check on item_of shows; a stale link would let the
    // removed sequence reach an item that by then shows something else.
    EXPECT_EQ(item->get_state(), PlacementSurface::placement_item_state_inactive);
    EXPECT_EQ(cue_item->get_state(), PlacementSurface::placement_item_state_inactive);
    EXPECT_EQ(item_of(applied), nullptr) << "the pooled item may show another sequence next";
    EXPECT_EQ(f.view.texts["sequence_positions_steps_textbox"], "3") << "the form keeps its contents";

    // Works without retyping, because removal touched the script only and left the number, the
    // texts and both lists in the form.
    f.page.sequence_apply_pressed();
    EXPECT_EQ(f.page.script_cue_list().size(), 3U) << "applying again restores it";
}

TEST(script_page_sequences_test, a_pause_point_over_a_pause_point_leaves_one_entry_and_cue_items_flag_what_it_interrupts)
{
    sequence_editor_fixture f;
    f.type_pause_point("1", "100");
    f.page.sequence_apply_pressed();
    const auto first = f.page.sequence_find(1);
    ASSERT_NE(first, nullptr);
    const auto mark = item_of(first);
    ASSERT_TRUE(std::dynamic_pointer_cast<PlacementSurface::pause_point_placement_item>(mark));

    // The same number at another time. The list of pause points is kept apart from the sequences
    // list, so the old entry has to be taken out there too, or cues would still be checked against
    // 100 s.
    f.type_pause_point("1", "10.5");
    f.page.sequence_apply_pressed();
    const auto second = f.page.sequence_find(1);
    ASSERT_NE(second, first);
    ASSERT_EQ(f.page.pause_point_sequences_list().size(), 1U);
    EXPECT_EQ(f.page.pause_point_sequences_list()[0], second);
    EXPECT_EQ(item_of(second), mark) << "the mark is taken over";
    // The mark sits at its time in seconds, so 10.5 s gives a left edge of 10.5 after the move
    // from 100.
    EXPECT_DOUBLE_EQ(mark->left_get(), 10.5);

    // A cue from 10 s whose launch window holds the pause point at 10.5 s is flagged.
    ready_loop(f);
    f.type_loop("2");
    f.view.texts["sequence_positions_initial_time_textbox"] = "11";
    f.page.sequence_apply_pressed();
    const auto loop = f.page.sequence_find(2);
    const auto cue_item = std::dynamic_pointer_cast<cue_placement_item>(
        coverage_placement_item(loop->generated_cues()[0]->coverage_item));
    ASSERT_NE(cue_item, nullptr);
    EXPECT_EQ(cue_item->rectangle().look().fill, PlacementSurface::timeline_placement_item::error_brush);

    f.view.texts["sequence_number_textbox"] = "1";
    f.page.sequence_remove_number_pressed();
    EXPECT_TRUE(f.page.pause_point_sequences_list().empty());
    // The cue was not applied again. Removing the pause point has to re-check the cue items
    // already on the timeline, or the error colour would stay with nothing left to explain it.
    EXPECT_EQ(cue_item->rectangle().look().fill, PlacementSurface::timeline_placement_item::okay_brush);
}

TEST(script_page_sequences_test, reapplying_takes_over_cue_items_at_their_tops_takes_new_ones_for_more_and_returns_spares)
{
    struct row {
        int before;
        int after;
    };
    // The three ways a replacement can go: as many cues as before, more, and fewer.
    for (const row r : {row{3, 3}, row{2, 4}, row{4, 2}}) {
        SCOPED_TRACE(std::to_string(r.before) + " then " + std::to_string(r.after));
        sequence_editor_fixture f;
        ready_loop(f);
        f.type_loop("3", r.before);
        f.page.sequence_apply_pressed();
        const auto old = f.page.sequence_find(3);
        std::vector<std::shared_ptr<placement_item>> old_items;
        std::vector<double> old_tops;
        // Items and tops are noted before the second apply, because the old cues lose their items
        // to the new ones.
        for (const auto& c : old->generated_cues()) {
            old_items.push_back(coverage_placement_item(c->coverage_item));
            old_tops.push_back(old_items.back()->top_get());
        }
        const auto old_bar = item_of(old);

        f.type_loop("3", r.after);
        f.page.sequence_apply_pressed();

        const auto now = f.page.sequence_find(3);
        EXPECT_EQ(item_of(now), old_bar);
        const auto& cues = now->generated_cues();
        ASSERT_EQ(cues.size(), static_cast<std::size_t>(r.after));
        for (std::size_t k = 0; k < cues.size(); ++k) {
            const auto item = coverage_placement_item(cues[k]->coverage_item);
            ASSERT_NE(item, nullptr);
            EXPECT_NE(item->get_state(), PlacementSurface::placement_item_state_inactive);
            // Items are matched by index. Going from 2 to 4 cues, cues 0 and 1 keep the old items
            // in their rows and cues 2 and 3 get items that were not among the old ones. A user's
            // arrangement of rows thus survives a new apply.
            if (k < old_items.size()) {
                EXPECT_EQ(item, old_items[k]);
                EXPECT_DOUBLE_EQ(item->top_get(), old_tops[k]);
            } else {
                EXPECT_EQ(std::find(old_items.begin(), old_items.end(), item), old_items.end());
            }
        }
        // Runs only when there are fewer cues than before: from 4 to 2, items 2 and 3 have no new
        // cue and must go inactive, or they would stay on the timeline showing cues that are gone.
        for (std::size_t k = cues.size(); k < old_items.size(); ++k) {
            EXPECT_EQ(old_items[k]->get_state(), PlacementSurface::placement_item_state_inactive) << "a spare goes back";
        }
    }
}

TEST(script_page_sequences_test, a_selected_cue_fills_the_form_with_its_sequence_its_first_material_and_position)
{
    sequence_editor_fixture f;
    f.type_cue("6", "Front", "PN9");
    f.view.texts["sequence_positions_cue_time_textbox"] = "12.25";
    f.view.texts["sequence_positions_cue_angle_textbox"] = "75.5";
    f.view.texts["sequence_positions_cue_type_suggest_box"] = "Comet";
    f.view.texts["sequence_hint_textbox"] = "left";
    f.view.selections["sequence_positions_cue_safety_group_grid_view"] = {0, 2};
    f.page.sequence_apply_pressed();
    ASSERT_EQ(f.page.script_cue_list().size(), 1U);

    // Everything typed is wiped and another programme chosen, so each value found later must have
    // been written by the selection and cannot be a leftover from typing.
    f.view.texts.clear();
    f.view.selections.clear();
    f.choose_programme("sequence_positions_function_loop");
    f.page.sequence_materials_list().clear();
    f.page.sequence_positions_list().clear();
    // Nothing selected must not clear or fill the form. The texts are still empty from the line
    // above, so a single write would show.
    f.page.cues_data_grid_selection_changed({});
    EXPECT_TRUE(f.view.texts.empty()) << "an empty selection does nothing";

    f.page.cues_data_grid_selection_changed({0});

    // A reference, so it shows the boxes as they are now. Reading with at() throws for a box that
    // was never written, where operator[] would quietly give an empty text.
    const auto& t = f.view.texts;
    EXPECT_EQ(t.at("sequence_number_textbox"), "6");
    EXPECT_EQ(t.at("sequence_hint_textbox"), "left");
    EXPECT_TRUE(f.view.is_checked("sequence_positions_function_cue"));
    EXPECT_FALSE(f.view.is_checked("sequence_positions_function_loop"));
    // Times are written with five padded whole digits and three decimals, so 12.25 becomes
    // 00012.250; the angle is written plainly. The one initial time goes into the time box of each
    // of the three forms, so switching programme keeps it.
    EXPECT_EQ(t.at("sequence_positions_initial_time_textbox"), "00012.250");
    EXPECT_EQ(t.at("sequence_positions_cue_time_textbox"), "00012.250");
    EXPECT_EQ(t.at("sequence_positions_pause_point_time_textbox"), "00012.250");
    EXPECT_EQ(t.at("sequence_positions_cue_angle_textbox"), "75.5");
    EXPECT_EQ(t.at("sequence_positions_material_step_textbox"), "1");
    EXPECT_EQ(t.at("sequence_positions_cue_guid_text_block"), "guid-typed");
    EXPECT_EQ(t.at("sequence_positions_cue_part_number_suggest_box"), "PN9");
    EXPECT_EQ(t.at("sequence_positions_cue_duration_textbox"), "00003.000");
    EXPECT_EQ(t.at("sequence_positions_cue_lift_time_textbox"), "00001.000");
    EXPECT_EQ(t.at("sequence_positions_cue_calibre_textbox"), "50");
    EXPECT_EQ(t.at("sequence_positions_cue_type_suggest_box"), "Comet");
    EXPECT_EQ(t.at("sequence_positions_cue_position_suggest_box"), "Front");
    EXPECT_EQ(f.view.selections["sequence_positions_cue_safety_group_grid_view"], (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(f.page.sequence_materials_list().size(), 1U);
    EXPECT_EQ(f.page.sequence_positions_list().size(), 1U);
    EXPECT_TRUE(f.view.visible("sequence_cue_program_function_stack"));
    EXPECT_FALSE(f.view.visible("sequence_full_program_function_stack"));
    EXPECT_FALSE(f.view.visible("sequence_positions_cue_material_item_fields_stack"))
        << "the guid now names a database material";

    // What the form holds reads back as the same sequence.
    const auto again = f.page.sequence_validate();
    // The padded texts have to parse back to the same values. Since the first apply put the
    // material and the position into the database and the script, this validation finds both and
    // creates neither.
    ASSERT_TRUE(again.has_value());
    EXPECT_DOUBLE_EQ(again->s->positions_initial_time(), 12.25);
    EXPECT_DOUBLE_EQ(again->s->positions_initial_angle(), 75.5);
    EXPECT_FALSE(again->new_material);
    EXPECT_FALSE(again->new_position);
}

TEST(script_page_sequences_test, a_sequence_without_materials_leaves_the_single_cue_fields_alone)
{
    sequence_editor_fixture f;
    // A pause point carries no materials, so there is nothing to fill the single-cue fields from.
    // What the user typed there has to stay, while the panels still switch to the pause point.
    f.type_pause_point("2", "4");
    f.page.sequence_apply_pressed();
    f.view.texts["sequence_positions_cue_part_number_suggest_box"] = "typed";
    f.page.sequence_editor_fill_from_sequence(f.page.sequence_find(2));
    EXPECT_EQ(f.view.texts["sequence_positions_cue_part_number_suggest_box"], "typed");
    EXPECT_TRUE(f.view.visible("sequence_pause_point_program_function_stack"));
    EXPECT_FALSE(f.view.visible("sequence_cue_program_function_stack"));
}

TEST(script_page_sequences_test, the_checked_programme_shows_its_panel)
{
    sequence_editor_fixture f;
    f.database_material("db");
    const struct {
        const char* radio;
        const char* guid;
        bool full, pause, cue, typed_fields;
    } table[] = {
        {"sequence_positions_function_z", "", true, false, false, false},
        {"sequence_positions_function_pause_point", "", false, true, false, false},
        {"sequence_positions_function_cue", "new", false, false, true, true},
        {"sequence_positions_function_cue", "db", false, false, true, false},
    };
    // Unlike the other tables this one keeps a single fixture, so a row also shows that the panel
    // opened by the row before is hidden again.
    for (const auto& r : table) {
        SCOPED_TRACE(std::string(r.radio) + " " + r.guid);
        f.choose_programme(r.radio);
        f.view.texts["sequence_positions_cue_guid_text_block"] = r.guid;
        // Drops the value left by the previous row, so that the check below sees only what this
        // call did. The typed fields belong to a material not yet in the database: "new" shows
        // them and "db" does not.
        f.view.visibility.erase("sequence_positions_cue_material_item_fields_stack");
        f.page.sequence_positions_function_checked(r.radio);
        EXPECT_EQ(f.view.visible("sequence_full_program_function_stack"), r.full);
        EXPECT_EQ(f.view.visible("sequence_pause_point_program_function_stack"), r.pause);
        EXPECT_EQ(f.view.visible("sequence_cue_program_function_stack"), r.cue);
        EXPECT_EQ(f.view.visible("sequence_positions_cue_material_item_fields_stack"), r.typed_fields);
    }
}

// The firing pulse.

TEST(script_page_sequences_test, the_pulse_box_checks_its_igniter_and_refuses_a_pulse_a_unit_cannot_fire)
{
    struct row {
        const char* text;
        bool taken;
        bool ematch;
        bool talon;
    };
    // 0.05 selects the ematch radio and 2 the talon radio. 0.5 is a valid pulse that belongs to
    // neither, so both end up unchecked. Empty text, words, negative values and 0 are refused.
    const std::vector<row> table{
        {"0.05", true, true, false}, {"2", true, false, true},   {"0.5", true, false, false},
        {"", false, false, false},   {"abc", false, false, false}, {"-1", false, false, false},
        {"0", false, false, false},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.text);
        sequence_editor_fixture g;
        g.view.texts["firing_pulse_textbox"] = r.text;
        g.page.firing_pulse_textbox_changed();

        EXPECT_EQ(g.view.visible("firing_pulse_err_image"), !r.taken);
        if (r.taken) {
            EXPECT_EQ(g.page.firing_pulse()->time(), std::stod(r.text));
            EXPECT_EQ(g.view.is_checked("igniter_used_ematch_radio_button"), r.ematch);
            EXPECT_EQ(g.view.is_checked("igniter_used_talon_radio_button"), r.talon);
            // A new page starts with a pulse of 0.05, so typing that value again must not mark the
            // script as changed.
            EXPECT_EQ(g.page.changes_made(), std::string(r.text) != "0.05") << "only a changed pulse is a change";
        } else {
            EXPECT_DOUBLE_EQ(g.page.firing_pulse()->time(), 0.05) << "the last good pulse stays";
            EXPECT_TRUE(g.view.is_checked("igniter_used_ematch_radio_button")) << "the radios stay";
            EXPECT_FALSE(g.view.is_checked("igniter_used_talon_radio_button"));
            EXPECT_FALSE(g.page.changes_made());
        }
        // Runs after refused and accepted rows alike: a mark that is up must go, and one that is
        // down must stay down.
        g.view.texts["firing_pulse_textbox"] = "0.05";
        g.page.firing_pulse_textbox_changed();
        EXPECT_FALSE(g.view.visible("firing_pulse_err_image")) << "a good pulse hides the mark";
    }
}

TEST(script_page_sequences_test, a_talon_click_writes_2_and_moves_every_fire_time_at_once)
{
    sequence_editor_fixture f;
    ready_loop(f);
    f.type_loop("1", 4);
    f.page.sequence_apply_pressed();
    // Holds the same cue objects the script holds. The fire times are read again from these after
    // the click, so the pulse must reach existing cues and not only newly generated ones.
    const auto cues = f.page.script_cue_list().items();
    ASSERT_EQ(cues.size(), 4U);
    std::vector<double> before;
    for (const auto& c : cues) {
        before.push_back(c->fire_time());
    }

    // The view is a recorder, so the test sets the radio itself, as a real click would, before
    // telling the page about it.
    f.view.checked_["igniter_used_talon_radio_button"] = true;
    f.page.igniter_used_radio_checked("talon");

    EXPECT_EQ(f.view.texts["firing_pulse_textbox"], "2");
    EXPECT_DOUBLE_EQ(f.page.firing_pulse()->time(), 2.0);
    EXPECT_TRUE(f.view.is_checked("igniter_used_talon_radio_button"));
    EXPECT_FALSE(f.view.is_checked("igniter_used_ematch_radio_button"));
    for (std::size_t i = 0; i < cues.size(); ++i) {
        // Only the pulse part of the fire time changes: it grows by 2 - 0.05 = 1.95, and each cue
        // has to fire that much earlier to keep its cue time.
        EXPECT_DOUBLE_EQ(cues[i]->fire_time(), before[i] - 1.95);
    }

    f.page.igniter_used_radio_checked("ematch");
    EXPECT_EQ(f.view.texts["firing_pulse_textbox"], "0.05");
    EXPECT_DOUBLE_EQ(f.page.firing_pulse()->time(), 0.05);
}

TEST(script_page_sequences_test, the_igniter_radios_do_nothing_before_the_page_loaded_and_a_loaded_page_shows_ematch)
{
    // The page is built by hand here, because this test needs one that has not been loaded yet.
    // The page requires an events object, but nothing in the test depends on its calls.
    struct silent_events final : script_events {
        void script_event_close(script_page&) override {}
        void script_event_change_title(script_page&, const std::string&) override {}
    };
    // The page is handed these three and is declared after them, so locals go away in the right
    // order: the page first, then what it refers to.
    testing::script_page_fakes fakes;
    testing::recording_script_page_view view;
    silent_events events;
    auto page = std::make_shared<script_page>(fakes.log, events, fakes.material_groups, fakes.position_groups,
                                              fakes.material, fakes.app_settings, std::nullopt, fakes.clipboard,
                                              fakes.services);
    page->attach_view(&view);
    // Before page_is_loaded both the radio and the text box are ignored. A view may report changes
    // while its controls are still being set up, and those must not alter the pulse.
    page->igniter_used_radio_checked("talon");
    view.texts["firing_pulse_textbox"] = "2";
    page->firing_pulse_textbox_changed();
    EXPECT_DOUBLE_EQ(page->firing_pulse()->time(), 0.05);
    EXPECT_FALSE(view.is_checked("igniter_used_talon_radio_button"));

    // Puts back the default, since the ignored attempt left "2" in the box. Loading then shows the
    // radio that fits the pulse, and showing it does not count as a change to the script.
    view.texts["firing_pulse_textbox"] = "0.05";
    page->page_is_loaded();
    EXPECT_TRUE(view.is_checked("igniter_used_ematch_radio_button"));
    EXPECT_FALSE(view.is_checked("igniter_used_talon_radio_button"));
    EXPECT_FALSE(page->changes_made());
    // Called while the view and the events object still exist.
    page->destroy();
}

}  // namespace
}  // namespace Skorvan

namespace Skorvan {
namespace {

TEST(script_page_sequences_test, a_destroyed_page_places_removes_and_reads_nothing)
{
    testing::sequence_editor_fixture f;
    f.page.sequence_positions_list().add(f.script_position("A"));
    f.page.sequence_materials_list().add(f.database_material("m1"));
    // Sequence 1 is placed and kept alive by this pointer, so it can still be offered to the page
    // for removal and copying after the script has dropped it.
    const auto kept = f.apply_loop("1");
    ASSERT_NE(kept, nullptr);
    // The form is left ready to apply with a new position and a new material, so an apply that
    // still worked would visibly add something.
    f.type_cue("2", "B", "PN2");
    const std::size_t materials = f.bench.material.material_items.size();
    f.page.destroy();
    // Counted after destroy, so calls made during the teardown itself are allowed; what matters is
    // that none follow.
    const int calls = f.view.calls;

    f.page.sequence_apply_pressed();
    f.page.sequence_remove_number_pressed();
    f.page.sequence_new_number_pressed();
    f.page.firing_pulse_textbox_changed();
    f.page.igniter_used_radio_checked("talon");
    f.page.cues_data_grid_selection_changed({0});
    f.page.sequence_positions_function_checked("sequence_positions_function_cue");
    EXPECT_FALSE(f.page.sequence_validate().has_value());
    // Still returns a position to its caller, so that callers need no null check, but the position
    // does not enter the script: the position list is found empty below.
    EXPECT_EQ(f.page.position_create("C", "", 0, 0.0, script_page::new_position_colour(), 1.0, 1.0, true)->position_name(), "C");
    EXPECT_EQ(f.page.position_remove(kept->positions()[0]), std::nullopt);
    PlacementSurface::clipboard_sequence record;
    record.s = kept;
    EXPECT_FALSE(f.page.sequence_copy(record, 0.0));

    EXPECT_EQ(f.view.calls, calls) << "the view is never called again";
    EXPECT_TRUE(f.page.sequences_list().empty());
    EXPECT_TRUE(f.page.positions_list().empty());
    // The database belongs to the bench and outlives the page, so it is not emptied like the
    // page's lists. The count shows that the material typed for sequence 2 never got in.
    EXPECT_EQ(f.bench.material.material_items.size(), materials);
    EXPECT_DOUBLE_EQ(f.page.firing_pulse()->time(), 0.05);
}

}  // namespace
}  // namespace Skorvan
