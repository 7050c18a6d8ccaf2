// The materials page's editor and database commands, headless: the save checks, switch items,
// saving, deleting and opening materials, the reminder, sorting and suggestions.
#include "materials_page_fixture.h"

#include "materials/csv_import_values.h"
#include "model/atomic_file.h"
#include "model/material_file_utils.h"

#include <gmock/gmock.h>

#include <regex>
#include <set>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using testing::materials_page_fixture;
using field = material_editor_field;

// Each test plays the user through the page's handlers and then reads the outcome in three places:
// the recorded view, the in-memory database and the scripted dialogs. GoogleTest builds a new
// fixture for each test, so marks, materials and dialogs do not carry over from one test to the
// next. Within a test they do add up, which is why some tests reset a flag or take a count before
// the step they check.
class material_editor_test : public materials_page_fixture {
protected:
    // The whole set is handed out, so comparing it with a one-element set also proves that no
    // second field is marked.
    std::set<field> errors() const { return view.errors; }
    // Reads the editor's own value rather than the view's box; the copy test compares the two to
    // show that a generated guid reaches both.
    std::string guid_text() const { return page.editor().text(field::guid); }

    // A stored material that the editor can save again unchanged.
    std::shared_ptr<DataModels::material_item> add_valid_material(const std::string& guid)
    {
        // The part number follows from the guid, so "g-1" gives "PN-g-1". The values set below are
        // those a save insists on; the remaining fields keep the model's defaults, which have to
        // pass the checks as well.
        auto m = add_material(guid, "PN-" + guid);
        m->set_type("Shell");
        // The reminder test types exactly this "d" back to return to the unchanged state, so the
        // two texts have to change together.
        m->set_description("d");
        m->set_label_description("l");
        // An empty classification or "All" in any case would stop the save.
        m->set_classification("1.3G");
        m->set_gross_weight(1);
        // Equal to the gross weight of 1, which is the highest net weight the checks accept.
        m->set_net_explosive_weight(1);
        // 1 is the lowest calibre that passes: it has to be whole and above 0.
        m->set_calibre(1);
        m->set_shots(1);
        return m;
    }
};

// One row of the save table. The texts in typed go over a valid material in the order given, so a
// row may also adjust the fields that its bound depends on; failing names the one field expected
// to be marked.
struct save_case {
    const char* name;
    std::vector<std::pair<field, std::string>> typed;
    std::optional<field> failing;  // none: the save stores the material
};

// Each bound once at the limit and once just past it, on top of a material every check accepts.
const std::vector<save_case> save_cases{
    {"price 0", {{field::unit_price, "0"}}, std::nullopt},
    {"price below 0", {{field::unit_price, "-0.01"}}, field::unit_price},
    {"price no number", {{field::unit_price, "1,000"}}, field::unit_price},
    {"classification empty", {{field::classification, ""}}, field::classification},
    {"classification All", {{field::classification, "All"}}, field::classification},
    {"classification aLL", {{field::classification, "aLL"}}, field::classification},
    {"mortars 0", {{field::mortar_count, "0"}}, std::nullopt},
    {"mortars below 0", {{field::mortar_count, "-1"}}, field::mortar_count},
    {"mortars not whole", {{field::mortar_count, "1.5"}}, field::mortar_count},
    {"gross 0", {{field::gross_weight, "0"}}, field::gross_weight},
    {"gross just above 0", {{field::gross_weight, "0.001"}, {field::net_explosive_weight, "0.001"}, {field::projectile_mass, "0"}}, std::nullopt},
    {"net equal to gross", {{field::net_explosive_weight, "100"}}, std::nullopt},
    {"net above gross", {{field::net_explosive_weight, "100.01"}}, field::net_explosive_weight},
    {"net 0", {{field::net_explosive_weight, "0"}}, field::net_explosive_weight},
    {"mass 0", {{field::projectile_mass, "0"}}, std::nullopt},
    {"mass equal to gross", {{field::projectile_mass, "100"}}, std::nullopt},
    {"mass above gross", {{field::projectile_mass, "100.5"}}, field::projectile_mass},
    {"burst 0", {{field::burst_diameter, "0"}, {field::projectile_diameter, "0"}}, std::nullopt},
    {"burst below 0", {{field::burst_diameter, "-0.1"}}, field::burst_diameter},
    {"calibre 1", {{field::calibre, "1"}, {field::projectile_diameter, "1"}}, std::nullopt},
    {"calibre 0", {{field::calibre, "0"}}, field::calibre},
    {"calibre 25.0", {{field::calibre, "25.0"}}, field::calibre},
    {"diameter equal to calibre", {{field::projectile_diameter, "75"}}, std::nullopt},
    {"diameter above calibre", {{field::projectile_diameter, "75.5"}}, field::projectile_diameter},
    {"diameter below 0", {{field::projectile_diameter, "-1"}}, field::projectile_diameter},
    {"diameter 50 burst 0.05", {{field::projectile_diameter, "50"}, {field::burst_diameter, "0.05"}}, std::nullopt},
    {"diameter 50 burst 0.04", {{field::projectile_diameter, "50"}, {field::burst_diameter, "0.04"}}, field::projectile_diameter},
    {"velocity 0", {{field::muzzle_velocity, "0"}}, std::nullopt},
    {"velocity below 0", {{field::muzzle_velocity, "-1"}}, field::muzzle_velocity},
    {"shots 1", {{field::shots, "1"}}, std::nullopt},
    {"shots 0", {{field::shots, "0"}}, field::shots},
    {"shots not whole", {{field::shots, "1.5"}}, field::shots},
    {"lift 0", {{field::lift_time, "0"}}, std::nullopt},
    {"lift below 0", {{field::lift_time, "-0.5"}}, field::lift_time},
    {"stock 0", {{field::stock_level, "0"}}, std::nullopt},
    {"stock below 0", {{field::stock_level, "-1"}}, field::stock_level},
    {"link without id", {{field::stock_link, "https://stock.example/"}}, field::stock_link_id},
    {"id without link", {{field::stock_link_id, "A-1"}}, field::stock_link},
    {"link and id", {{field::stock_link, "https://stock.example/"}, {field::stock_link_id, "A-1"}}, std::nullopt},
    {"part number empty", {{field::part_number, ""}}, field::part_number},
    {"type empty", {{field::type, ""}}, field::type},
    {"description empty", {{field::description, ""}}, field::description},
    {"label 25 characters", {{field::label_description, std::string(25, 'x')}}, std::nullopt},
    {"label 25 characters, not bytes", {{field::label_description, std::string(12, 'x') + "\xC3\xA9" + std::string(12, 'y')}}, std::nullopt},
    {"label 26 characters", {{field::label_description, std::string(26, 'x')}}, field::label_description},
    {"label empty", {{field::label_description, ""}}, field::label_description},
    {"duration 0", {{field::duration, "0"}}, std::nullopt},
    {"duration below 0", {{field::duration, "-1"}}, field::duration},
    {"only the first failure shows", {{field::duration, "-1"}, {field::shots, "0"}, {field::unit_price, "-1"}}, field::unit_price},
};

// All rows share one page and one database, so a passing row leaves its material behind and a
// failing row leaves its marks. The loop therefore has to reset the editor for each row and count
// relative to the row's start.
TEST_F(material_editor_test, each_save_check_holds_at_its_bound_and_fails_just_past_it)
{
    for (const auto& c : save_cases) {
        // The guid decides whether a save adds or updates. Without a new one, the second passing
        // row would overwrite the material of the first and the count would not rise by one.
        page.new_guid_pressed();
        // This has to put back whatever an earlier row typed. For instance "link without id"
        // leaves a link in the editor, and "id without link" fails as expected only if that link
        // is gone again.
        type_valid_material();
        // Rows with several texts keep the other checks satisfied. A gross weight of 0.001 needs a
        // net weight of 0.001 and a mass of 0, as neither may exceed it. A projectile diameter of
        // 50 passes with a burst diameter of 0.05, since 0.05 times 1000 is 50, and fails with
        // 0.04, which gives 40. The label with the two-byte letter counts 12 + 1 + 12 = 25
        // characters although it takes 26 bytes.
        for (const auto& [f, text] : c.typed) {
            type(f, text);
        }
        // Taken just before the save, because the database grows with each passing row.
        const std::size_t before = database.material_items.size();
        const bool saved = page.save_material_pressed();

        if (c.failing) {
            EXPECT_FALSE(saved) << c.name;
            // Equality with a single field also shows that marks from the previous row are gone
            // and that checking stops at the first failure: the last row has a bad duration, shots
            // and price, yet marks the price alone.
            EXPECT_EQ(errors(), std::set<field>{*c.failing}) << c.name;
            EXPECT_EQ(view.focused, c.failing) << c.name << ": the field in error is brought into sight";
            // The expected text comes from the same function the editor offers, so this ties the
            // message to the field; the exact wording is pinned in the next test.
            EXPECT_EQ(view.editor_message, material_editor::not_saved_text(*c.failing)) << c.name;
            EXPECT_EQ(database.material_items.size(), before) << c.name << ": nothing is stored";
            // The typed values exist nowhere but in the editor after a refused save, so the
            // reminder must still have a reason to ask.
            EXPECT_TRUE(page.record_changes_made()) << c.name << ": the mark stays";
        } else {
            EXPECT_TRUE(saved) << c.name;
            EXPECT_TRUE(errors().empty()) << c.name;
            // A row that follows a failing one finds that row's message in place, so a passing
            // save has to take it away.
            EXPECT_EQ(view.editor_message, std::nullopt) << c.name;
            EXPECT_EQ(database.material_items.size(), before + 1) << c.name;
            EXPECT_FALSE(page.record_changes_made()) << c.name;
        }
    }
}

TEST_F(material_editor_test, a_failed_save_takes_the_user_to_the_first_field_in_error_and_names_it)
{
    // A new material with everything but the price: the price is checked first, though it lies
    // at the bottom of the editor.
    type_valid_material();
    // An empty price is no number and is refused, unlike "0", which the table accepts.
    type(field::unit_price, "");
    // Typing may have left a field focused. Clearing it makes sure that the focus checked below
    // was set by the save.
    view.focused.reset();
    // This is a count of how often the tab was brought forward, not a flag, so the test compares
    // it with its earlier value.
    const int pivot_before = view.editor_pivot_shown;

    EXPECT_FALSE(page.save_material_pressed());
    EXPECT_EQ(view.focused, field::unit_price);
    EXPECT_EQ(view.editor_pivot_shown, pivot_before + 1) << "the editor's tab comes to the front";
    // Written out in full to pin the name the user reads, "Unit price", rather than the identifier
    // of the field.
    EXPECT_EQ(view.editor_message, "Not saved: check \"Unit price\".");

    // The next failure names its own field; a save that passes hides the line.
    type(field::unit_price, "2.5");
    // With gross at 0 the net weight is above it too, but gross is checked earlier and is
    // therefore the field named.
    type(field::gross_weight, "0");
    EXPECT_FALSE(page.save_material_pressed());
    EXPECT_EQ(view.focused, field::gross_weight);
    EXPECT_EQ(view.editor_message, "Not saved: check \"Gross weight\".");
    // The valid material's net weight has to fit under the gross weight again, so the value goes
    // back to 100 rather than to just anything above 0.
    type(field::gross_weight, "100");
    EXPECT_TRUE(page.save_material_pressed());
    EXPECT_EQ(view.editor_message, std::nullopt);
}

TEST_F(material_editor_test, a_saved_material_holds_the_editor_values_and_is_appended)
{
    // Already in the database, so the saved material has to land at index 1; inserting at the
    // front would show up here.
    add_material("other", "PN-0");
    type_valid_material("PN-7");
    type(field::stock_location, "Shed 2");
    // Position i in the list stands for bit i of the mask: true, false, true gives bits 0 and 2,
    // which is 0b101. The list may be shorter than the 32 groups.
    page.safety_group_grid_view_SelectionChanged({true, false, true});
    ASSERT_TRUE(page.save_material_pressed());

    ASSERT_EQ(database.material_items.size(), 2U);
    // The size was asserted just above, so index 1 exists; an EXPECT there would let the test read
    // past the end.
    const auto& m = *database.material_items[1];
    EXPECT_EQ(m.guid(), guid_text());
    EXPECT_EQ(m.part_number(), "PN-7");
    // These numbers come from type_valid_material. The comparison is exact, so the editor's
    // parsing has to give the same double as the literal here.
    EXPECT_EQ(m.unit_price(), 2.5);
    EXPECT_EQ(m.calibre(), 75.0);
    EXPECT_EQ(m.burst_diameter(), 0.075);
    EXPECT_EQ(m.mortar_count(), 1);
    EXPECT_EQ(m.stock_location(), "Shed 2");
    EXPECT_EQ(m.safety_group_assignments(), 0b101U);
    // Saving a material changes the database in memory; the flag stays up until the database
    // itself is written.
    EXPECT_TRUE(database.save_needed);
}

// A switch item skips the checks on the hidden boxes and stores neutral values in their place. The
// texts typed here would stop the save of an ordinary material, so the save passes only if the
// skipping works.
TEST_F(material_editor_test, switch_items_are_stored_with_zeros_and_blanks_whatever_the_hidden_boxes_hold)
{
    type_valid_material();
    // Ticked after the valid values are in the boxes, so those values have to be overridden too,
    // not just left blank.
    page.is_switch_checkbox_checked();
    EXPECT_FALSE(view.non_switch_panels_visible);
    // "junk" parses as no number, and each of these boxes has a numeric check for an ordinary
    // material. The duration is left out because it still counts for a switch.
    for (const field junk : {field::unit_price, field::mortar_count, field::gross_weight, field::net_explosive_weight,
                             field::projectile_mass, field::burst_diameter, field::calibre, field::projectile_diameter,
                             field::muzzle_velocity, field::shots, field::lift_time, field::stock_level}) {
        type(junk, "junk");
    }
    // Refused for an ordinary material whatever its case; here it is replaced by an empty text.
    type(field::classification, "ALL");
    type(field::manuf, "Maker");
    type(field::supplier, "Seller");
    // A link without its id would fail for an ordinary material. The switch path drops the link
    // instead of asking for the id.
    type(field::stock_link, "https://stock.example/");
    type(field::stock_location, "Box 4");

    // On failure the message gives the number of marked fields, which tells a refused check from
    // another cause.
    ASSERT_TRUE(page.save_material_pressed()) << ::testing::PrintToString(errors().size());
    const auto& m = *database.material_items[0];
    EXPECT_TRUE(m.is_switch());
    for (const double number : {m.unit_price(), m.gross_weight(), m.net_explosive_weight(), m.projectile_mass(),
                                m.burst_diameter(), m.calibre(), m.projectile_diameter(), m.muzzle_velocity(), m.shots(),
                                m.lift_time(), m.stock_level()}) {
        EXPECT_EQ(number, 0.0);
    }
    // Kept out of the loop above because the mortar count is a whole number, while the loop
    // compares doubles.
    EXPECT_EQ(m.mortar_count(), 0);
    EXPECT_EQ(m.classification(), "");
    EXPECT_EQ(m.manuf(), "");
    EXPECT_EQ(m.supplier(), "");
    EXPECT_EQ(m.stock_link(), "");
    EXPECT_EQ(m.stock_location(), "Box 4") << "the stock location stays as typed";
    // The duration typed by type_valid_material survives, since it is not among the values reset
    // for a switch.
    EXPECT_EQ(m.duration(), 3.0);

    page.is_switch_checkbox_unchecked();
    EXPECT_TRUE(view.non_switch_panels_visible);
}

// The guid in the editor is the identity of the record: a save looks for it in the database,
// updates the material that has it and otherwise appends one.
TEST_F(material_editor_test, saving_twice_updates_the_same_material_and_a_new_guid_makes_a_copy)
{
    type_valid_material();
    ASSERT_TRUE(page.save_material_pressed());
    // The guid is untouched, so the second save has to find the first material and change its
    // description in place.
    type(field::description, "Blue peony");
    ASSERT_TRUE(page.save_material_pressed());
    ASSERT_EQ(database.material_items.size(), 1U);
    EXPECT_EQ(database.material_items[0]->description(), "Blue peony");

    // Kept for the comparison below, because the next press replaces it.
    const std::string first_guid = guid_text();
    page.new_guid_pressed();
    // The other values are the saved ones, but under the new guid they are not stored anywhere, so
    // the record counts as changed.
    EXPECT_TRUE(page.record_changes_made());
    EXPECT_NE(guid_text(), first_guid);
    // The form of a random (version 4) UUID in lower case: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(guid_text(), std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << guid_text();
    EXPECT_EQ(view.text(field::guid), guid_text());
    ASSERT_TRUE(page.save_material_pressed());
    ASSERT_EQ(database.material_items.size(), 2U);
    // The copy took over the part number with everything else, and no check objects to the
    // duplicate.
    EXPECT_EQ(database.material_items[1]->part_number(), database.material_items[0]->part_number())
        << "part numbers need not be unique";
}

// The last argument tells whether the user typed the text. The editor takes the text over in both
// cases; the argument decides only about the mark.
TEST_F(material_editor_test, typing_in_the_guid_box_marks_nothing_and_other_boxes_mark_only_when_typed)
{
    // Passed as typed, and still no mark: the guid says which record is meant and is not part of
    // its content.
    page.editor_text_changed(field::guid, "typed-guid", true);
    EXPECT_FALSE(page.record_changes_made());
    EXPECT_EQ(page.editor().text(field::guid), "typed-guid");
    // The new text is held although nothing is marked, so a later save would store it.
    page.editor_text_changed(field::description, "set by a chosen suggestion", false);
    EXPECT_FALSE(page.record_changes_made());
    EXPECT_EQ(page.editor().text(field::description), "set by a chosen suggestion");
    type(field::description, "typed");
    EXPECT_TRUE(page.record_changes_made());
}

TEST_F(material_editor_test, deleting_asks_no_first_and_an_unknown_guid_marks_the_part_number)
{
    add_material("kept", "PN-1");
    // Points the editor at a guid that no material has; the answer "No" below must hide that fact.
    page.editor_text_changed(field::guid, "nobody", true);
    // The answer has to be scripted before the command runs, as finish waits for the whole
    // command, dialog included. The result none stands for closing the dialog or pressing "No".
    dialogs.script(content_dialog_result::none);
    finish(page.delete_material_pressed());
    ASSERT_EQ(dialogs.shown().size(), 1U);
    const auto& ask = dialogs.shown()[0];
    EXPECT_EQ(ask.content, "Are you sure you want to delete the record?\nBe sure you have a backup!");
    EXPECT_EQ(ask.primary_button_text, "Yes");
    EXPECT_EQ(ask.close_button_text, "No");
    // With the close button as default, pressing Enter on the dialog declines.
    EXPECT_EQ(ask.default_button, content_dialog_button::close);
    EXPECT_TRUE(errors().empty()) << "declined: nothing happens";

    // Now confirmed, so the command goes on to look for the guid, finds none and reports it at the
    // part number.
    dialogs.script(content_dialog_result::primary);
    finish(page.delete_material_pressed());
    EXPECT_EQ(errors(), std::set<field>{field::part_number});
    EXPECT_EQ(database.material_items.size(), 1U);
    // Nothing was removed, so there is nothing to write to disk.
    EXPECT_FALSE(database.save_needed);
}

TEST_F(material_editor_test, deleting_keeps_the_values_in_the_editor_so_a_save_adds_the_material_back)
{
    type_valid_material();
    ASSERT_TRUE(page.save_material_pressed());
    // The save above raised the flag. Lowering it lets the later check prove that deleting raises
    // it by itself.
    database.save_needed = false;
    dialogs.script(content_dialog_result::primary);
    finish(page.delete_material_pressed());
    EXPECT_TRUE(database.material_items.empty());
    EXPECT_TRUE(database.save_needed);
    // The values now exist in the editor alone, so leaving them would lose them; the record has to
    // count as changed.
    EXPECT_TRUE(page.record_changes_made());
    EXPECT_EQ(page.editor().text(field::part_number), "PN-1");

    // The guid is no longer in the database, so this save appends where it would otherwise have
    // updated.
    ASSERT_TRUE(page.save_material_pressed());
    EXPECT_EQ(database.material_items.size(), 1U);
}

TEST_F(material_editor_test, opening_a_material_selects_its_groups_and_leaves_the_record_unmarked)
{
    auto m = add_material("g-1", "PN-1");
    // The lowest bit, one in between and the highest of the 32. The unsigned 1U matters for bit
    // 31, which does not fit a positive signed int.
    m->set_safety_group_assignments((1U << 0) | (1U << 5) | (1U << 31));
    m->set_calibre(75);
    m->set_unit_price(2.5);
    m->set_mortar_count(3);
    // Marks the record, so that opening another material has something to ask about.
    type(field::description, "unsaved");
    dialogs.script(content_dialog_result::primary);  // abandon the typed change

    finish(page.materials_data_grid_DoubleTapped(m));
    // at(0) throws when no dialog was shown, which fails the test at this point instead of reading
    // past the end.
    EXPECT_EQ(dialogs.shown().at(0).title, "Changes made");
    EXPECT_EQ(dialogs.shown().at(0).content, "Abandon changes to the material record?");
    EXPECT_EQ(dialogs.shown().at(0).primary_button_text, "Abandon changes");
    EXPECT_EQ(dialogs.shown().at(0).close_button_text, "Cancel");
    EXPECT_EQ(view.editor_pivot_shown, 1);
    // Opening fills the boxes and selects the tiles, and these changes made by the page must not
    // count as the user's.
    EXPECT_FALSE(page.record_changes_made());
    // One tile for each bit of the mask; the comparison also proves that the other 29 tiles are
    // not selected.
    std::vector<bool> expected(32, false);
    expected[0] = expected[5] = expected[31] = true;
    EXPECT_EQ(view.tile_selection, expected);
    EXPECT_EQ(view.text(field::guid), "g-1");
    // Numbers are shown in their shortest form: 75 without decimals, 2.5 without trailing zeros.
    EXPECT_EQ(view.text(field::calibre), "75");
    EXPECT_EQ(view.text(field::unit_price), "2.5");
    EXPECT_EQ(view.text(field::mortar_count), "3");
    // The stored material has no description, so the abandoned text has to be replaced by an empty
    // one rather than stay in the box.
    EXPECT_EQ(view.text(field::description), "");

}

// The mask goes through the tiles and back: bits become selected tiles on opening, and tiles
// become bits again on saving. Nothing is clicked in between, so a bit lost on either way shows in
// the result.
TEST_F(material_editor_test, a_saved_group_mask_comes_back_unchanged)
{
    auto m = add_valid_material("g-1");
    m->set_safety_group_assignments((1U << 0) | (1U << 5) | (1U << 31));
    finish(page.materials_data_grid_DoubleTapped(m));
    ASSERT_TRUE(page.save_material_pressed()) << errors().size();
    // Read through the pointer held since before the save, so it also shows that the save updates
    // the stored object instead of replacing it.
    EXPECT_EQ(m->safety_group_assignments(), (1U << 0) | (1U << 5) | (1U << 31));
}

TEST_F(material_editor_test, cancelling_the_abandon_question_keeps_the_editor_and_its_mark)
{
    auto m = add_material("g-1", "PN-1");
    type(field::description, "unsaved");
    // The result none stands for "Cancel", so the opening has to stop before it touches the
    // editor.
    dialogs.script(content_dialog_result::none);
    finish(page.materials_data_grid_DoubleTapped(m));
    EXPECT_TRUE(page.record_changes_made());
    EXPECT_EQ(page.editor().text(field::description), "unsaved");
    // The tab was not brought forward either: a cancelled opening has no visible effect.
    EXPECT_EQ(view.editor_pivot_shown, 0);
}

TEST_F(material_editor_test, a_stored_calibre_that_is_not_whole_shows_and_blocks_the_save)
{
    auto m = add_valid_material("g-1");
    // The model accepts 2.5; the rule that a calibre is whole belongs to the editor's save check.
    m->set_calibre(2.5);
    finish(page.materials_data_grid_DoubleTapped(m));
    // Shown as stored rather than rounded, so that the user sees which value blocks the save.
    EXPECT_EQ(view.text(field::calibre), "2.5");
    EXPECT_FALSE(page.save_material_pressed());
    EXPECT_EQ(errors(), std::set<field>{field::calibre});
    type(field::calibre, "3");
    EXPECT_TRUE(page.save_material_pressed());
    EXPECT_EQ(m->calibre(), 3.0);
}

// Record and database are tracked apart, which gives four combinations. The page checks on leaving
// and again on being reached, so a pending change gives two dialogs.
TEST_F(material_editor_test, the_reminder_names_what_is_unsaved_when_the_page_is_left_or_reached)
{
    struct reminder_case {
        bool record;
        bool database;
        const char* expected;  // none: no dialog
    };
    for (const auto& c : {reminder_case{false, false, nullptr},
                          reminder_case{true, false, "You have changes to the Record, be sure to save it."},
                          reminder_case{false, true, "You have changes to the Database, be sure to save it."},
                          reminder_case{true, true, "You have changes to both the Record and Database, be sure to save them."}}) {
        // View, database and dialogs are made anew for each case, so that marks and dialogs of the
        // previous case cannot be counted here.
        testing::recording_materials_view fresh_view;
        DataModels::material_db fresh_database;
        testing::scripted_content_dialog_service fresh_dialogs;
        materials_page fresh(dbg_log, groups, fresh_database, fresh_view,
                             materials_page_services{ui, fresh_dialogs, pickers, logic_dialogs, media_types, wall_clock, ui});
        if (c.record) {
            fresh.editor_text_changed(field::description, "typed", true);
        }
        // Set directly, so the case does not depend on how a save or a delete raises the flag.
        fresh_database.save_needed = c.database;
        fresh.becomes_inactive();
        fresh.becomes_active();
        if (c.expected == nullptr) {
            EXPECT_TRUE(fresh_dialogs.shown().empty());
            continue;
        }
        // One for leaving and one for reaching the page. Asserted, because the entries are read by
        // index next.
        ASSERT_EQ(fresh_dialogs.shown().size(), 2U) << c.expected;
        EXPECT_EQ(fresh_dialogs.shown()[0].title, "Changes made");
        EXPECT_EQ(fresh_dialogs.shown()[0].content, c.expected);
        EXPECT_EQ(fresh_dialogs.shown()[0].primary_button_text, "OK");
        // Both are open at once, though none was answered: the page shows the reminder and carries
        // on.
        EXPECT_EQ(fresh_dialogs.open_count(), 2U) << "the reminder does not wait for an answer";
        // Answers the two open dialogs so that none is still pending when the page and its
        // services go out of scope.
        fresh_dialogs.answer_open(content_dialog_result::primary);
        fresh_dialogs.answer_open(content_dialog_result::primary);
    }
}

// Going to the safety-group pages and back is leaving and reaching this page: only a change since
// the last save may ask.
TEST_F(material_editor_test, the_reminder_asks_only_when_something_changed_since_the_last_save)
{
    auto m = add_valid_material("g-1");
    // Gives the material a group, so that the selection reported below can equal the stored one
    // without being empty.
    m->set_safety_group_assignments(1U << 2);
    finish(page.materials_data_grid_DoubleTapped(m));
    // Makes one round trip and returns the texts of the dialogs it caused, in order. Counting from
    // before leaves out earlier dialogs, and answering until none is open keeps one round from
    // leaking into the next.
    const auto leave_and_come_back = [&] {
        const std::size_t before = dialogs.shown().size();
        page.becomes_inactive();
        page.becomes_active();
        while (dialogs.open_count() > 0) {
            dialogs.answer_open(content_dialog_result::primary);
        }
        std::vector<std::string> asked;
        for (std::size_t i = before; i < dialogs.shown().size(); ++i) {
            asked.push_back(dialogs.shown()[i].content);
        }
        return asked;
    };

    // Nothing changed: the material only opened, its groups reported again as they are, a text
    // typed and typed back.
    EXPECT_THAT(leave_and_come_back(), ::testing::IsEmpty());
    // A local list that hides the fixture's groups of the same name for the rest of this test.
    // Index 2 matches bit 2 of the stored mask.
    std::vector<bool> groups(32, false);
    groups[2] = true;
    page.safety_group_grid_view_SelectionChanged(groups);
    type(field::description, "changed");
    // Back to the description that add_valid_material stored, so the record equals the saved one
    // again and the mark has to go.
    type(field::description, "d");
    page.editor_text_changed(field::guid, "typed-guid", true);
    // The original guid has to return, because the save further down is meant to update g-1 and
    // not to add a material.
    page.editor_text_changed(field::guid, "g-1", true);
    EXPECT_FALSE(page.record_changes_made());
    EXPECT_THAT(leave_and_come_back(), ::testing::IsEmpty());

    // A change asks on both ways, until it is saved; then the database asks until it is saved.
    const std::string record = "You have changes to the Record, be sure to save it.";
    // A group beyond the stored one: the mask would become bits 2 and 3.
    groups[3] = true;
    page.safety_group_grid_view_SelectionChanged(groups);
    EXPECT_THAT(leave_and_come_back(), ::testing::ElementsAre(record, record));
    // Takes the group change back first, so that the description alone is what the next round
    // reports.
    groups[3] = false;
    page.safety_group_grid_view_SelectionChanged(groups);
    type(field::description, "changed");
    EXPECT_THAT(leave_and_come_back(), ::testing::ElementsAre(record, record));
    // Moves the change from the record to the database: the first mark goes, save_needed comes,
    // and the reminder changes its text to match.
    ASSERT_TRUE(page.save_material_pressed());
    const std::string database_text = "You have changes to the Database, be sure to save it.";
    EXPECT_THAT(leave_and_come_back(), ::testing::ElementsAre(database_text, database_text));
    // Writes the database to its file, after which neither the record nor the database has
    // anything unsaved.
    finish(page.save_materials_pressed());
    EXPECT_THAT(leave_and_come_back(), ::testing::IsEmpty());
}

TEST_F(material_editor_test, clearing_asks_and_leaves_the_editor_alone)
{
    add_material("a", "PN-1");
    type(field::description, "typed");
    // The result none declines, so the material has to survive the first attempt.
    dialogs.script(content_dialog_result::none);
    finish(page.clear_database_pressed());
    EXPECT_EQ(database.material_items.size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].content, "Are you sure you want to clear the database?\nBe sure you have a backup!");

    dialogs.script(content_dialog_result::primary);
    finish(page.clear_database_pressed());
    EXPECT_TRUE(database.material_items.empty());
    EXPECT_TRUE(database.save_needed);
    // The editor holds its own copy of the values, so emptying the database does not take the
    // typed text away.
    EXPECT_EQ(page.editor().text(field::description), "typed");
}

TEST_F(material_editor_test, saving_the_database_clears_save_needed_and_a_failed_write_keeps_it)
{
    add_material("a", "PN-1");
    database.save_needed = true;
    finish(page.save_materials_pressed());
    EXPECT_FALSE(database.save_needed);
    EXPECT_TRUE(dialogs.shown().empty());
    // Loaded again from the file, which proves that the flag was lowered because of a real write.
    EXPECT_EQ(DataModels::material_file_utils::load_materials().size(), 1U);

    database.save_needed = true;
    {
        // Makes the write step fail and lets the others through. The fault ends with the enclosing
        // block, so that it cannot reach code after it.
        scoped_file_write_fault disk_full([](file_write_step step) { return step == file_write_step::write; });
        dialogs.script(content_dialog_result::none);
        finish(page.save_materials_pressed());
    }
    // The file does not hold the current data, so the flag has to stay up for the user to be
    // reminded and to try again.
    EXPECT_TRUE(database.save_needed);
    // Just one dialog in the whole test: the successful save showed none, the failed one showed
    // this.
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].title, "Save error");
    EXPECT_EQ(dialogs.shown()[0].content, "Unable to save the materials.");
    EXPECT_EQ(dialogs.shown()[0].close_button_text, "Dismiss");
}

// Clicks on one column go from ascending to descending to none. The direction belongs to the
// column last sorted, so clicking another one starts at ascending.
TEST_F(material_editor_test, each_click_advances_one_column_and_another_column_starts_afresh)
{
    page.materials_data_grid_sorting("calibre");
    EXPECT_EQ(view.sort_tag, "calibre");
    EXPECT_EQ(view.sort_direction, grid_sort_direction::ascending);
    page.materials_data_grid_sorting("calibre");
    EXPECT_EQ(view.sort_direction, grid_sort_direction::descending);
    page.materials_data_grid_sorting("calibre");
    EXPECT_EQ(view.sort_direction, grid_sort_direction::none) << "the third click restores the database order";

    // Leaves calibre ascending before the switch to another column. If that were remembered, the
    // click on calibre below would give descending.
    page.materials_data_grid_sorting("calibre");
    page.materials_data_grid_sorting("part_number");
    EXPECT_EQ(view.sort_tag, "part_number");
    EXPECT_EQ(view.sort_direction, grid_sort_direction::ascending);
    page.materials_data_grid_sorting("calibre");
    EXPECT_EQ(view.sort_direction, grid_sort_direction::ascending) << "calibre's arrow was cleared";

    // This tag and the unknown one after it are ignored, so the tag of the last real sort stays.
    page.materials_data_grid_sorting("predominant_colours_brush");
    page.materials_data_grid_sorting("no_such_property");
    EXPECT_EQ(view.sort_tag, "calibre") << "the swatch and unknown tags do not sort";
}

TEST_F(material_editor_test, suggestions_offer_makers_and_suppliers_in_the_order_of_the_box)
{
    auto maker = add_material("a", "PN-1");
    maker->set_manuf("Example Ltd");
    auto seller = add_material("b", "PN-2");
    // Differs from the maker in case only. Both spellings are offered below, so values are matched
    // without regard to case but not merged.
    seller->set_supplier("example ltd");
    seller->set_stock_location("Shed");

    type(field::manuf, "ex");
    // In the manufacturer's box makers come first, then suppliers; the supplier's box turns the
    // order round.
    EXPECT_THAT(view.suggestions[field::manuf], ElementsAre("Example Ltd", "example ltd"));
    type(field::supplier, "ex");
    EXPECT_THAT(view.suggestions[field::supplier], ElementsAre("example ltd", "Example Ltd"));
    type(field::stock_location, "");
    // The first material has no stock location and contributes the empty entry, the second
    // contributes "Shed".
    EXPECT_THAT(view.suggestions[field::stock_location], ElementsAre("", "Shed")) << "an empty text offers every value";
    EXPECT_TRUE(page.record_changes_made());
}

TEST_F(material_editor_test, an_empty_database_offers_only_the_built_in_types_and_classifications)
{
    type(field::manuf, "");
    type(field::supplier, "");
    type(field::stock_location, "");
    EXPECT_TRUE(view.suggestions[field::manuf].empty());
    EXPECT_TRUE(view.suggestions[field::supplier].empty());
    EXPECT_TRUE(view.suggestions[field::stock_location].empty());
    // Lower case finds "Mine", and the "1" narrows the built-in types to those of 100, 125 and 150
    // mm.
    type(field::type, "mine 1");
    EXPECT_THAT(view.suggestions[field::type], ElementsAre("Mine 100mm", "Mine 125mm", "Mine 150mm"));
    type(field::classification, "1.4");
    EXPECT_EQ(view.suggestions[field::classification].size(), 5U);
}

TEST_F(material_editor_test, colours_are_added_removed_and_moved_with_their_bounds)
{
    // Picking a colour only remembers it; the add button appends the colour picked last.
    page.predominant_colour_picker_changed(0xFFFF0000);
    page.main_colour_add_pressed();
    page.predominant_colour_picker_changed(0x8000FF00);
    page.main_colour_add_pressed();
    EXPECT_THAT(view.swatches, ElementsAre(0xFFFF0000U, 0x8000FF00U));
    EXPECT_TRUE(page.record_changes_made());

    // Moving and removing work on the selected swatch, so an index has to be selected first.
    page.main_colours_selection_changed(0);
    page.main_colour_move_up_pressed();
    EXPECT_THAT(view.swatches, ElementsAre(0xFFFF0000U, 0x8000FF00U)) << "the first swatch does not move up";
    // The refused move above kept the selection at index 0, so this press moves the same swatch
    // down.
    page.main_colour_move_down_pressed();
    EXPECT_THAT(view.swatches, ElementsAre(0x8000FF00U, 0xFFFF0000U));
    // The swap dropped the selection, so a second press has nothing to move. To move further, the
    // user has to select the swatch again.
    page.main_colour_move_down_pressed();
    EXPECT_THAT(view.swatches, ElementsAre(0x8000FF00U, 0xFFFF0000U)) << "a moved swatch is not selected again";
    page.main_colours_selection_changed(1);
    page.main_colour_move_down_pressed();
    EXPECT_THAT(view.swatches, ElementsAre(0x8000FF00U, 0xFFFF0000U)) << "the last swatch does not move down";
    // Index 1 is still selected after the refused move, so the second swatch is the one removed.
    page.main_colour_remove_pressed();
    EXPECT_THAT(view.swatches, ElementsAre(0x8000FF00U));
}

TEST_F(material_editor_test, a_red_colour_shows_one_swatch_and_saves_unchanged)
{
    auto m = add_valid_material("g-1");
    // The same value as 0xFFFF0000. It is above 2147483647, the largest signed 32-bit number, so
    // reading it as signed would turn it negative.
    m->set_predominant_colours({4294901760U});
    finish(page.materials_data_grid_DoubleTapped(m));
    // One stored number has to give one swatch, with its value unaltered.
    EXPECT_THAT(view.swatches, ElementsAre(4294901760U));
    ASSERT_TRUE(page.save_material_pressed());
    EXPECT_THAT(m->predominant_colours(), ElementsAre(4294901760U));
}

}  // namespace
}  // namespace Skorvan
