// The two safety-group name pages: renaming one group, the number checks, save all, import and
// export, run as one typed suite over both twins.
#include "materials/safety_group_names_page.h"

#include "model/atomic_file.h"
#include "model/safety_group_file.h"
#include "support/manual_time_source.h"
#include "support/scripted_content_dialog_service.h"
#include "support/scripted_file_picker_service.h"
#include "support/temporary_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace Skorvan {
namespace {

using testing::scripted_content_dialog_service;
using testing::scripted_file_picker_service;

// Keeps the last text and mark state the page wrote, so the tests can read the two boxes without
// any real widgets.
class recording_safety_group_view final : public safety_group_page_view_interface {
public:
    void set_group_number_text(const std::string& text) override { number = text; }
    void set_group_name_text(const std::string& text) override { name = text; }
    void set_group_number_error_visible(bool visible) override { number_error = visible; }
    void set_group_name_error_visible(bool visible) override { name_error = visible; }

    std::string number;
    std::string name;
    // Both marks start as true, the opposite of what a new page should show, so a later false
    // proves that the page itself hid them.
    bool number_error = true;
    bool name_error = true;
};

// One fixture serves both pages. The traits follow from the page type: the material page gets the
// material traits and any other type falls through to the position traits, so a third page would
// need its own branch here.
template <class Page>
class safety_group_names_page_test : public ::testing::Test {
protected:
    using traits_type = std::conditional_t<std::is_same_v<Page, material_safety_groups_page>, material_safety_group_page_traits,
                                           position_safety_group_page_traits>;
    using item = typename traits_type::item;

    // A fixed wall clock keeps a run from depending on the day it happens.
    safety_group_names_page_test()
    {
        // 2026-03-14 12:00:00 UTC.
        wall_clock.set(std::chrono::system_clock::time_point(std::chrono::seconds(1773489600)));
    }

    // There is no event loop to wait on, so a command must already be complete when it returns.
    // One that is still pending fails here. ASSERT_TRUE leaves only this helper, which must return
    // void for that, and the calling test carries on.
    template <class Completion>
    static void finish(const Completion& work)
    {
        ASSERT_TRUE(work.ready()) << "the command waits for something the test did not script";
    }

    // The user types into both boxes and presses save.
    void rename(const std::string& number, const std::string& name)
    {
        page.group_number_text_changed(number);
        page.group_name_text_changed(name);
        page.save_safety_group_pressed();
    }

    // Members are built from top to bottom and destroyed in reverse. The page comes last because
    // its initialiser uses the log, the list, the view and the services above it.
    testing::temporary_data_folder data_folder;
    debug_log dbg_log;
    scripted_content_dialog_service dialogs;
    scripted_file_picker_service pickers;
    testing::manual_wall_time_source wall_clock;
    observable_collection<item> groups = DataModels::safety_group_file<item>::default_list();
    recording_safety_group_view view;
    Page page{dbg_log, groups, view, safety_group_page_services{dialogs, pickers, wall_clock}};
};

using both_pages = ::testing::Types<material_safety_groups_page, position_safety_group_defaults_page>;
// The base class depends on the type parameter, so the tests below have to reach its members
// through this->.
TYPED_TEST_SUITE(safety_group_names_page_test, both_pages);

TYPED_TEST(safety_group_names_page_test, the_page_starts_with_both_marks_hidden_and_names_itself)
{
    EXPECT_FALSE(this->view.number_error);
    EXPECT_FALSE(this->view.name_error);
    EXPECT_EQ(this->page.get_display_name(), std::string(TestFixture::traits_type::display_name));
    EXPECT_EQ(this->page.get_sort_value(), 0);
    EXPECT_THROW(this->page.destroy(), std::logic_error);
}

// Valid numbers run from 0 to 31 and are also the index into the list, so 31 is the last one
// accepted.
TYPED_TEST(safety_group_names_page_test, group_numbers_in_range_save_and_others_are_marked)
{
    this->rename("31", "Back row");
    EXPECT_FALSE(this->view.number_error);
    EXPECT_EQ(this->groups[31]->get_group_name(), "Back row");
    EXPECT_EQ(this->view.name, "Back row");
    this->rename(" +7 ", "Seventh");
    EXPECT_EQ(this->groups[7]->get_group_name(), "Seventh") << "a sign and white space are allowed";

    // 32 is one past the end and 2147483648 is one more than a signed 32-bit integer holds. The
    // rest cover a negative number, no digits, an empty box, a decimal point and a group
    // separator.
    for (const char* bad : {"32", "-1", "x", "", "2147483648", "1.0", "1,000"}) {
        // The mark is cleared first, as one left over from the previous bad value would let the
        // next one pass unchecked.
        this->view.number_error = false;
        this->rename(bad, "Never");
        EXPECT_TRUE(this->view.number_error) << bad;
    }
    // A refused number must leave the whole list alone, not just the group it might have been
    // mistaken for.
    for (const auto& group : this->groups) {
        EXPECT_NE(group->get_group_name(), "Never");
    }

    // Selecting a tile writes its number and name and clears the mark.
    this->page.safety_group_grid_view_selection_changed(0);
    EXPECT_EQ(this->view.number, "0") << "numbers are shown as stored, from 0";
    EXPECT_EQ(this->view.name, this->groups[0]->get_group_name());
    EXPECT_FALSE(this->view.number_error);
    this->page.safety_group_grid_view_selection_changed(std::nullopt);
    EXPECT_EQ(this->view.number, "0") << "no selection changes nothing";
}

// The group is renamed to "Custom" first, so that getting the built-in name back is a visible
// change.
TYPED_TEST(safety_group_names_page_test, an_empty_name_brings_back_the_built_in_one)
{
    const std::string built_in(TestFixture::item::built_in_name(4));
    this->rename("4", "Custom");
    int replaced = 0;
    // Subscribing after the first rename means that only the second one is counted. Other actions,
    // or a replace at an index other than 4, add nothing.
    auto hook = this->groups.CollectionChanged.subscribe([&](const auto&, const auto& change) {
        replaced += change.action == collection_change_action::replace && change.new_starting_index == 4 ? 1 : 0;
    });
    this->rename("4", "");
    EXPECT_EQ(this->groups[4]->get_group_name(), built_in);
    EXPECT_EQ(this->view.name, built_in);
    EXPECT_EQ(replaced, 1) << "the list announces the renamed group, so its tile is drawn anew";
}

// Numbers 0 to 30 are renamed and 31 is left as it was, so the loaded file must hold both changed
// names and an untouched built-in one.
TYPED_TEST(safety_group_names_page_test, thirty_one_renames_save_to_the_defaults_file_without_a_message)
{
    for (int number = 0; number < 31; ++number) {
        this->rename(std::to_string(number), "Group " + std::to_string(number));
    }
    this->finish(this->page.save_safety_groups_pressed());
    EXPECT_TRUE(this->dialogs.shown().empty());
    const auto loaded = TestFixture::traits_type::utils::load_safety_group_defaults();
    ASSERT_EQ(loaded.size(), 32U);
    EXPECT_EQ(loaded[30]->get_group_name(), "Group 30");
    EXPECT_EQ(loaded[31]->get_group_name(), std::string(TestFixture::item::built_in_name(31)));
}

// While the fault object lives, each write step fails. The scripted answer closes the error
// message, without which the save could not complete.
TYPED_TEST(safety_group_names_page_test, a_failed_save_says_so)
{
    scoped_file_write_fault disk_full([](file_write_step step) { return step == file_write_step::write; });
    this->dialogs.script(content_dialog_result::none);
    this->finish(this->page.save_safety_groups_pressed());
    ASSERT_EQ(this->dialogs.shown().size(), 1U);
    EXPECT_EQ(this->dialogs.shown()[0].title, "Save error");
    EXPECT_EQ(this->dialogs.shown()[0].content, std::string(TestFixture::traits_type::save_error));
}

// Follows the names out to a file and back: rename all 32, export, reset, import, compare.
TYPED_TEST(safety_group_names_page_test, export_and_import_carry_every_name)
{
    for (int number = 0; number < 32; ++number) {
        this->rename(std::to_string(number), "Exported " + std::to_string(number));
    }
    const auto file = this->data_folder / "groups.ssgx";
    this->pickers.script_save(file);
    // A single answer is scripted for the success message of the export; the import that follows
    // gets none.
    this->dialogs.script(content_dialog_result::none);
    this->finish(this->page.export_safety_groups_pressed());
    ASSERT_EQ(this->pickers.save_requests().size(), 1U);
    const auto& request = this->pickers.save_requests()[0];
    EXPECT_EQ(request.suggested_file_name.substr(0, TestFixture::traits_type::export_prefix.size()),
              TestFixture::traits_type::export_prefix);
    // The suggested name is the prefix plus eight characters. Only the length of that tail is
    // checked, not its text.
    EXPECT_EQ(request.suggested_file_name.size(), TestFixture::traits_type::export_prefix.size() + 8);
    EXPECT_EQ(request.file_type_choices.at(0).description, "Skorvan Safety Groups export file");
    EXPECT_EQ(request.file_type_choices.at(0).extensions, std::vector<std::string>{".ssgx"});
    EXPECT_EQ(request.start_location, picker_start_location::documents_library);
    EXPECT_EQ(this->dialogs.shown().at(0).title, "Export");
    EXPECT_EQ(this->dialogs.shown().at(0).content, "Export success.");

    // Empty names restore the built-in ones, so any "Exported" name found after the import must
    // have come from the file.
    for (int number = 0; number < 32; ++number) {
        this->rename(std::to_string(number), "");
    }
    this->pickers.script_open(file);
    this->finish(this->page.import_safety_groups_pressed());
    EXPECT_EQ(this->pickers.open_requests().at(0).file_type_filter, std::vector<std::string>{".ssgx"});
    for (int number = 0; number < 32; ++number) {
        EXPECT_EQ(this->groups[static_cast<std::size_t>(number)]->get_group_name(), "Exported " + std::to_string(number));
    }
    EXPECT_EQ(this->dialogs.shown().size(), 1U) << "an import shows no message";
}

// Runs four commands in turn: an import of junk, an export into a folder that does not exist, and
// a cancelled run of each. Only the two failures get a scripted dialog answer, and the final count
// of two shows that the cancels stayed silent.
TYPED_TEST(safety_group_names_page_test, a_bad_import_or_export_says_so_and_a_cancel_says_nothing)
{
    std::ofstream(this->data_folder / "junk.ssgx") << "junk";
    this->pickers.script_open(this->data_folder / "junk.ssgx");
    this->dialogs.script(content_dialog_result::none);
    this->finish(this->page.import_safety_groups_pressed());
    this->pickers.script_save(this->data_folder / "missing folder" / "groups.ssgx");
    this->dialogs.script(content_dialog_result::none);
    this->finish(this->page.export_safety_groups_pressed());
    this->pickers.script_open(std::nullopt);
    this->finish(this->page.import_safety_groups_pressed());
    this->pickers.script_save(std::nullopt);
    this->finish(this->page.export_safety_groups_pressed());

    ASSERT_EQ(this->dialogs.shown().size(), 2U);
    EXPECT_EQ(this->dialogs.shown()[0].title, "Load error");
    EXPECT_EQ(this->dialogs.shown()[0].content, "Unable to import the safety groups.");
    EXPECT_EQ(this->dialogs.shown()[1].title, "Export error");
    EXPECT_EQ(this->dialogs.shown()[1].content, "Unable to export the safety groups.");
}

// The file holds 32 groups but the page's list has only 4. Groups 0 to 3 take their imported
// names, while 4 to 31 have no place and must neither fail the import nor lengthen the list. It
// stands outside the typed suite because it needs its own short list.
TEST(safety_group_names_page_short_list_test, an_imported_group_outside_the_list_is_skipped)
{
    testing::temporary_data_folder data_folder;
    debug_log dbg_log;
    scripted_content_dialog_service dialogs;
    scripted_file_picker_service pickers;
    testing::manual_wall_time_source wall_clock;
    auto full = DataModels::material_safety_group_file::default_list();
    for (const auto& group : full) {
        group->set_group_name("Imported " + std::to_string(group->group_number()));
    }
    const auto file = data_folder / "groups.ssgx";
    // A return value of 0 means that the file was written; without it the import below would have
    // nothing to read.
    ASSERT_EQ(DataModels::material_safety_group_utils::export_safety_group_file(full, file), 0);

    observable_collection<DataModels::material_safety_group_item> short_list;
    for (int number = 0; number < 4; ++number) {
        short_list.add(std::make_shared<DataModels::material_safety_group_item>(number));
    }
    recording_safety_group_view view;
    material_safety_groups_page page(dbg_log, short_list, view, safety_group_page_services{dialogs, pickers, wall_clock});
    pickers.script_open(file);
    ASSERT_TRUE(page.import_safety_groups_pressed().ready());
    ASSERT_EQ(short_list.size(), 4U);
    EXPECT_EQ(short_list[3]->get_group_name(), "Imported 3");
}

}  // namespace
}  // namespace Skorvan
