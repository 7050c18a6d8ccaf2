// Import with merge and export of the materials page: the merge rules as a table, the import and
// export commands with their dialogs, pickers and messages.
#include "materials_page_fixture.h"

#include "materials/material_export_settings_dialog.h"
#include "materials/material_merge.h"
#include "materials/material_merge_settings_dialog.h"
#include "model/atomic_file.h"
#include "model/material_file_utils.h"

#include <gmock/gmock.h>

#include <fstream>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using DataModels::material_file_utils;
using DataModels::material_item;
using testing::materials_page_fixture;

// Checks how imported materials are merged into a database, first by calling the merge directly
// and then through the page's import and export commands. The direct tests build materials and a
// confirmed options dialog, merge, and compare fields, media and the save flag. The page tests
// queue the answers of pickers and dialogs first, start the command, pump it to its end with
// finish, and then read the messages shown, the database and the written file. Export files for
// the imports are produced by the export code itself, so both directions are exercised together.
std::shared_ptr<material_item> material(const std::string& guid, const std::string& part_number,
                                        std::vector<std::string> media = {})
{
    auto m = std::make_shared<material_item>();
    m->set_guid(guid);
    m->set_part_number(part_number);
    // The texts are derived from the part number, so a merged field shows which material it came
    // from: "new" gives the id "id-new".
    m->set_description("from " + part_number);
    m->set_stock_link("https://stock.example/" + part_number);
    m->set_stock_link_id("id-" + part_number);
    // The date is the same for every material, so a test that checks whether it moves must set
    // another one on the incoming material.
    m->set_stock_link_last_updated("2026-01-01 10:00:00");
    for (auto& entry : media) {
        m->media().add(std::move(entry));
    }
    return m;
}

// Builds merge options the way a user does, by ticking boxes and pressing the primary button.
// Without the press the ticks would stay in the boxes and the merge would run with the defaults.
material_merge_settings_dialog options(const std::vector<std::string_view>& ticked)
{
    material_merge_settings_dialog dialog;
    for (const auto name : ticked) {
        // An unknown name returns false, so a misspelled box in a table row fails here by name.
        EXPECT_TRUE(dialog.set_checked(name, true)) << name;
    }
    dialog.button_pressed(logic_dialog_result::primary);
    return dialog;
}

TEST(material_merge_test, matched_materials_take_what_the_options_choose)
{
    struct merge_case {
        const char* name;
        std::vector<std::shared_ptr<material_item>> incoming;
        std::vector<std::string_view> ticked;
        // After the merge: part number and media of each database material, and save_needed.
        std::vector<std::string> part_numbers;
        // Runs parallel to part_numbers: entry i of both lists describes database material i, so
        // the two need the same length.
        std::vector<std::vector<std::string>> media;
        bool save_needed;
    };
    // A lambda, so each case starts from a fresh material and changes made by one case cannot
    // reach the next.
    const auto existing = [] { return material("G-1", "old", {"Peony.png", "https://a.example/v"}); };
    // Each row starts from the one material above. With no box ticked the media mode is add only:
    // "peony.PNG" is skipped because "Peony.png" is there, the first "extra" is added and the
    // second skipped as already present. Replace does not compare, so "d", "d" stays two entries.
    // In the last row "first" is added under G-3, and "second" then finds it by guid and
    // overwrites its part number, leaving two materials and not three.
    const std::vector<merge_case> cases{
        {"a guid differing in case is a new material", {material("g-1", "new")}, {"part_number_update_checkbox"},
         {"old", "new"}, {{"Peony.png", "https://a.example/v"}, {}}, true},
        {"new only leaves the match alone and adds the rest", {material("G-1", "new", {"x"}), material("G-2", "two")},
         {"new_only_checkbox", "part_number_update_checkbox", "media_replace_update_checkbox"},
         {"old", "two"}, {{"Peony.png", "https://a.example/v"}, {}}, true},
        {"no option and media none change nothing", {material("G-1", "new", {"x"})}, {"media_no_update_checkbox"},
         {"old"}, {{"Peony.png", "https://a.example/v"}}, false},
        {"a field option", {material("G-1", "new")}, {"part_number_update_checkbox", "media_no_update_checkbox"},
         {"new"}, {{"Peony.png", "https://a.example/v"}}, true},
        {"add only skips an entry differing in case", {material("G-1", "new", {"peony.PNG", "extra", "extra"})}, {},
         {"old"}, {{"Peony.png", "https://a.example/v", "extra"}}, true},
        {"replace with nothing leaves no media", {material("G-1", "new")}, {"media_replace_update_checkbox"},
         {"old"}, {{}}, true},
        {"replace appends duplicates too", {material("G-1", "new", {"d", "d"})}, {"media_replace_update_checkbox"},
         {"old"}, {{"d", "d"}}, true},
        {"two of one new guid: the second merges into the first", {material("G-3", "first"), material("G-3", "second")},
         {"part_number_update_checkbox", "media_no_update_checkbox"}, {"old", "second"},
         {{"Peony.png", "https://a.example/v"}, {}}, true},
    };
    for (const auto& c : cases) {
        DataModels::material_db database;
        database.material_items.add(existing());
        const auto chosen = options(c.ticked);
        // Merged one by one in file order, so a later material can match one that an earlier pass
        // has just added.
        for (const auto& m : c.incoming) {
            material_merge::merge(database, m, chosen);
        }
        // Must stop the test on a mismatch, because the loop below indexes the database by the
        // expected count.
        ASSERT_EQ(database.material_items.size(), c.part_numbers.size()) << c.name;
        for (std::size_t i = 0; i < c.part_numbers.size(); ++i) {
            EXPECT_EQ(database.material_items[i]->part_number(), c.part_numbers[i]) << c.name;
            EXPECT_EQ(database.material_items[i]->media().items(), c.media[i]) << c.name;
        }
        // Adding the starting material does not set the flag by itself, or the row where nothing
        // changes could not expect false.
        EXPECT_EQ(database.save_needed, c.save_needed) << c.name;
    }
}

TEST(material_merge_test, the_switch_flag_is_always_taken_and_a_change_of_it_marks_the_database)
{
    DataModels::material_db database;
    database.material_items.add(material("G-1", "old"));
    auto incoming = material("G-1", "new");
    incoming->set_is_switch(true);
    // No field option is ticked and media are left alone, so the switch flag is the one difference
    // that can mark the database.
    material_merge::merge(database, incoming, options({"media_no_update_checkbox"}));
    EXPECT_TRUE(database.material_items[0]->is_switch());
    EXPECT_TRUE(database.save_needed) << "a setter changed a value";

    database.save_needed = false;
    auto new_only = options({"new_only_checkbox"});
    // The stored flag is true by now, so the incoming one has to be false for the check below to
    // tell kept from taken.
    incoming->set_is_switch(false);
    material_merge::merge(database, incoming, new_only);
    EXPECT_TRUE(database.material_items[0]->is_switch()) << "new only keeps even the switch flag";
}

// One checkbox governs three fields. The part number has its own box, left unticked here, and so
// stays "old".
TEST(material_merge_test, the_stock_link_moves_with_its_id_and_date)
{
    DataModels::material_db database;
    database.material_items.add(material("G-1", "old"));
    auto incoming = material("G-1", "new");
    // Differs from the date the builder gives every material; with equal dates the check below
    // would pass even if the date had not moved.
    incoming->set_stock_link_last_updated("2026-02-02 02:02:02");
    material_merge::merge(database, incoming, options({"stock_link_update_checkbox", "media_no_update_checkbox"}));
    const auto& m = *database.material_items[0];
    EXPECT_EQ(m.stock_link(), "https://stock.example/new");
    EXPECT_EQ(m.stock_link_id(), "id-new");
    EXPECT_EQ(m.stock_link_last_updated(), "2026-02-02 02:02:02");
    EXPECT_EQ(m.part_number(), "old");
}

// The dialog holds two states: the boxes, which follow each click, and the option fields, which
// the merge reads and which are filled from the boxes on the primary button.
TEST(material_merge_settings_dialog_test, boxes_fill_the_options_only_when_the_primary_button_is_pressed)
{
    material_merge_settings_dialog dialog;
    EXPECT_EQ(dialog.media_update_mode, material_merge_media_update_mode_add_only);
    EXPECT_TRUE(dialog.is_checked("media_add_update_checkbox"));
    EXPECT_FALSE(dialog.set_checked("no_such_checkbox", true));
    dialog.set_checked("calibre_update_checkbox", true);
    dialog.set_checked("media_replace_update_checkbox", true);
    EXPECT_FALSE(dialog.is_checked("media_add_update_checkbox")) << "radio buttons clear each other";
    EXPECT_FALSE(dialog.calibre_update) << "not before the primary button";
    // The secondary button leaves the option fields as they were, but the ticks survive it, so the
    // primary press that follows still picks them up.
    dialog.button_pressed(logic_dialog_result::secondary);
    EXPECT_FALSE(dialog.calibre_update);
    dialog.button_pressed(logic_dialog_result::primary);
    EXPECT_TRUE(dialog.calibre_update);
    EXPECT_EQ(dialog.media_update_mode, material_merge_media_update_mode_replace);
    // Unticking a radio button does not bring another one back, so the whole media group is empty
    // when the button is pressed.
    dialog.set_checked("media_replace_update_checkbox", false);
    dialog.button_pressed(logic_dialog_result::primary);
    EXPECT_EQ(dialog.media_update_mode, material_merge_media_update_mode_none) << "none ticked: none";
}

class materials_exchange_test : public materials_page_fixture {
protected:
    // Writes the given materials to an export file and returns its path, ready to be handed to the
    // open picker.
    std::filesystem::path export_of(const std::vector<std::shared_ptr<material_item>>& items,
                                    DataModels::material_export_options chosen = {})
    {
        // Every call uses this same path, so a test has to finish importing one file before it
        // builds the next.
        const auto file = data_folder / "incoming.skx";
        observable_collection<material_item> list;
        for (const auto& m : items) {
            list.add(m);
        }
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_GE(material_file_utils::export_materials_file(list, chosen, file), 0);
        return file;
    }

    // Queues the answer to the next merge dialog: tick the named boxes, then press the primary
    // button.
    void script_merge(std::initializer_list<std::string_view> ticked)
    {
        // The names are copied because the lambda runs later, when the import opens its dialog,
        // and the array behind the initializer list is gone by then.
        std::vector<std::string> names(ticked.begin(), ticked.end());
        logic_dialogs.script<material_merge_settings_dialog>([names](material_merge_settings_dialog& d) {
            for (const auto& name : names) {
                d.set_checked(name, true);
            }
            return logic_dialog_result::primary;
        });
    }

    // The index counts message dialogs in the order they appeared in the test; the settings
    // dialogs are recorded separately in logic_dialogs.
    std::string dialog_text(std::size_t i) const { return dialogs.shown().at(i).title + " / " + dialogs.shown().at(i).content; }
};

TEST_F(materials_exchange_test, an_import_merges_after_the_dialog_and_reports_success)
{
    add_material("G-1", "old");
    // G-1 matches the stored material and G-2 does not, so one import covers both an update and an
    // addition.
    pickers.script_open(export_of({material("G-1", "new"), material("G-2", "two")}));
    script_merge({"part_number_update_checkbox"});
    // Answers the closing message; it has to be queued before the command starts, as finish runs
    // the command through to its end.
    dialogs.script(content_dialog_result::none);
    finish(page.import_materials_pressed());

    ASSERT_EQ(pickers.open_requests().size(), 1U);
    EXPECT_THAT(pickers.open_requests()[0].file_type_filter, ElementsAre(".skx"));
    EXPECT_EQ(pickers.open_requests()[0].start_location, picker_start_location::documents_library);
    ASSERT_EQ(database.material_items.size(), 2U);
    EXPECT_EQ(database.material_items[0]->part_number(), "new");
    EXPECT_EQ(database.material_items[1]->part_number(), "two");
    EXPECT_TRUE(database.save_needed);
    EXPECT_EQ(dialog_text(0), "Import / Import success.");
    EXPECT_EQ(dialogs.shown()[0].close_button_text, "Dismiss");
    EXPECT_EQ(view.status, std::nullopt);
}

// Walks through every point where the user can back out: the open picker, the merge dialog
// dismissed or answered with its secondary button, the save picker and the export dialog. No
// message answer is queued, since none may be shown.
TEST_F(materials_exchange_test, cancels_are_silent_and_change_nothing)
{
    add_material("G-1", "old");
    pickers.script_open(std::nullopt);
    finish(page.import_materials_pressed());

    pickers.script_open(export_of({material("G-1", "new"), material("G-2", "two")}));
    logic_dialogs.script([](logic_dialog&) { return logic_dialog_result::dismissed; });
    finish(page.import_materials_pressed());

    pickers.script_open(export_of({material("G-1", "new")}));
    logic_dialogs.script([](logic_dialog&) { return logic_dialog_result::secondary; });
    finish(page.import_materials_pressed());

    pickers.script_save(std::nullopt);
    finish(page.export_materials_pressed());
    // The path is chosen but the settings are then dismissed, so the missing file at the end shows
    // that nothing is written before the settings are confirmed.
    pickers.script_save(data_folder / "out.skx");
    logic_dialogs.script([](logic_dialog&) { return logic_dialog_result::dismissed; });
    finish(page.export_materials_pressed());

    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(database.material_items.size(), 1U);
    EXPECT_EQ(database.material_items[0]->part_number(), "old");
    EXPECT_FALSE(database.save_needed);
    EXPECT_FALSE(std::filesystem::exists(data_folder / "out.skx"));
}

TEST_F(materials_exchange_test, an_unreadable_file_is_a_load_error)
{
    std::ofstream(data_folder / "junk.skx") << "not an export";
    pickers.script_open(data_folder / "junk.skx");
    dialogs.script(content_dialog_result::none);
    finish(page.import_materials_pressed());
    EXPECT_EQ(dialog_text(0), "Load error / Unable to import the materials.");
    // The file is read before the merge options are asked for, so a bad file never reaches that
    // dialog.
    EXPECT_TRUE(logic_dialogs.shown().empty());
}

TEST_F(materials_exchange_test, an_import_keeps_carried_media_and_drops_paths_outside_the_media_folder)
{
    // The picture exists, though outside the media folder, so the export can carry its content
    // along.
    const auto picture = data_folder / "elsewhere" / "peony.png";
    std::filesystem::create_directories(picture.parent_path());
    std::ofstream(picture) << "PNG";
    // No such file exists, so the export has nothing to carry and the import meets a bare path
    // outside its media folder.
    const std::string foreign = "/nonexistent-folder/secret.key";
    pickers.script_open(export_of({material("G-9", "nine", {picture.string(), foreign, "https://a.example/v"})}));
    script_merge({});
    dialogs.script(content_dialog_result::none);
    finish(page.import_materials_pressed());

    ASSERT_EQ(database.material_items.size(), 1U);
    const auto stored = (data_folder / material_file_utils::media_folder_name / "peony.png").string();
    // The carried picture now points to its copy in the media folder, and it comes after the link
    // although it was listed first in the incoming material.
    EXPECT_THAT(database.material_items[0]->media().items(), ElementsAre("https://a.example/v", stored));
}

TEST_F(materials_exchange_test, an_import_with_lost_media_still_succeeds_and_says_so)
{
    const auto picture = data_folder / "elsewhere" / "peony.png";
    std::filesystem::create_directories(picture.parent_path());
    std::ofstream(picture) << "PNG";
    const auto file = export_of({material("G-9", "nine", {picture.string()})});
    auto bytes = *atomic_file::read(file);
    // Cutting the last two bytes damages the carried picture but not the material data, which is
    // why the import still adds the material.
    bytes.resize(bytes.size() - 2);
    ASSERT_TRUE(atomic_file::replace(file, bytes));
    pickers.script_open(file);
    script_merge({});
    dialogs.script(content_dialog_result::none);
    finish(page.import_materials_pressed());
    EXPECT_EQ(dialog_text(0), "Import / Import success. Some media were left out.");
    EXPECT_EQ(database.material_items.size(), 1U);
}

TEST_F(materials_exchange_test, the_export_writes_what_its_dialog_chose)
{
    // An id that differs from the part number, so the export option that overwrites it has a
    // visible effect.
    add_material("G-1", "PN-1")->set_stock_link_id("old-id");
    const auto target = data_folder / "out.skx";
    pickers.script_save(target);
    logic_dialogs.script<material_export_settings_dialog>([](material_export_settings_dialog& d) {
        // Combined with blanking the part number this checks the order of steps: the id must
        // receive "PN-1" before the part number is emptied.
        d.set_checked("pn_to_slid_checkbox", true);
        d.set_checked("blank_part_number_checkbox", true);
        d.set_checked("blank_supplier_checkbox", true);
        d.set_text("stock_link_textbox", "https://ours.example/stock.json");
        d.set_checked("media_export_none_checkbox", true);
        return logic_dialog_result::primary;
    });
    dialogs.script(content_dialog_result::none);
    finish(page.export_materials_pressed());

    ASSERT_EQ(pickers.save_requests().size(), 1U);
    const auto& request = pickers.save_requests()[0];
    EXPECT_EQ(request.suggested_file_name.substr(0, 17), "materials_export_");
    // The 17 characters of the prefix checked above plus 8 more.
    EXPECT_EQ(request.suggested_file_name.size(), 25U) << request.suggested_file_name;
    EXPECT_EQ(request.file_type_choices.at(0).description, "Skorvan Materials export file");
    EXPECT_THAT(request.file_type_choices.at(0).extensions, ElementsAre(".skx"));
    EXPECT_EQ(request.start_location, picker_start_location::documents_library);
    EXPECT_EQ(dialog_text(0), "Export / Export success.");

    // Read back through the import code, so the checks see what a recipient would get.
    const auto read_back = material_file_utils::import_materials_file(target);
    ASSERT_TRUE(read_back);
    const auto& m = *read_back->material_items.at(0);
    EXPECT_EQ(m.stock_link_id(), "PN-1");
    EXPECT_EQ(m.part_number(), "");
    EXPECT_EQ(m.stock_link(), "https://ours.example/stock.json");
    EXPECT_EQ(database.material_items[0]->part_number(), "PN-1") << "the database is never changed";
    EXPECT_FALSE(database.save_needed);
}

TEST_F(materials_exchange_test, a_failed_export_and_one_that_left_media_out)
{
    add_material("G-1", "PN-1");
    // The parent folder does not exist, so the file cannot be created and the export ends in the
    // error message.
    pickers.script_save(data_folder / "no such folder" / "out.skx");
    logic_dialogs.script([](logic_dialog&) { return logic_dialog_result::primary; });
    dialogs.script(content_dialog_result::none);
    finish(page.export_materials_pressed());
    EXPECT_EQ(dialog_text(0), "Export error / Unable to export the materials.");

    const std::string unreadable = "/proc/self/mem";
    // Needs a file that opens but fails on reading. Where the platform has none the rest is
    // skipped, after the failed export above has already been checked.
    if (!std::filesystem::is_regular_file(unreadable) || atomic_file::read(unreadable)) {
        GTEST_SKIP() << "no file here opens but cannot be read";
    }
    database.material_items[0]->media().add(unreadable);
    pickers.script_save(data_folder / "out.skx");
    logic_dialogs.script([](logic_dialog&) { return logic_dialog_result::primary; });
    dialogs.script(content_dialog_result::none);
    finish(page.export_materials_pressed());
    // Index 1, because the error message of the first export is still recorded at 0.
    EXPECT_EQ(dialog_text(1), "Export / Export success. Some media were left out.");
}

TEST(material_export_settings_dialog_test, the_options_keep_a_radio_group_unticked_by_the_user)
{
    material_export_settings_dialog dialog;
    EXPECT_TRUE(dialog.is_checked("untouched_slid_checkbox"));
    EXPECT_TRUE(dialog.is_checked("media_export_all_checkbox"));
    dialog.set_checked("guid_to_slid_checkbox", true);
    dialog.set_checked("media_export_cloud_checkbox", true);
    dialog.set_text("supplier_name_textbox", "Us");
    dialog.set_checked("supplier_from_part_number_checkbox", true);
    EXPECT_EQ(dialog.options().supplier_name, "") << "not before the primary button";
    dialog.button_pressed(logic_dialog_result::primary);
    EXPECT_EQ(dialog.options().stock_link_export_mode, DataModels::stock_link_id_export_mode_guid);
    EXPECT_EQ(dialog.options().material_export_media_export_mode, DataModels::material_export_media_mode_cloud_only);
    EXPECT_EQ(dialog.options().supplier_name, "Us");
    EXPECT_TRUE(dialog.options().supplier_from_part_number);

    // Leaves the whole group unticked. Unlike the media mode of the merge dialog, which falls back
    // to none, this option keeps the guid mode set by the previous press.
    dialog.set_checked("guid_to_slid_checkbox", false);
    dialog.button_pressed(logic_dialog_result::primary);
    EXPECT_EQ(dialog.options().stock_link_export_mode, DataModels::stock_link_id_export_mode_guid)
        << "with none ticked the option keeps its value";
}

}  // namespace
}  // namespace Skorvan
