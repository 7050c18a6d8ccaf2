// Saving a script from the page: the materials question, the title check, the record made field
// by field, the picker, a failing write, the button held off while the command runs, and the
// page destroyed at each await.
#include "design/script_page.h"

#include "model/position_safety_group_item.h"
#include "model/script_utils.h"
#include "support/script_page_bench.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using testing::script_page_bench;
using testing::temporary_folder;
using testing::recording_script_page_view;

constexpr auto confirm = content_dialog_result::primary;
// The result of the close button as well as of a dismissed dialog, so one scripted answer serves
// for "Cancel" and "Dismiss" alike.
constexpr auto close_or_dismiss = content_dialog_result::none;

// Gives each case a fresh page whose view already holds a title, client, location and show time,
// so a press of the save button can run through to the write. The page and view pointers do not
// own what they point to. The folder belongs to the bench, so a file saved in one case is not met
// by the next.
struct save_bench : script_page_bench {
    save_bench()
    {
        area.becomes_active();
        page_ = &new_script();
        view_ = &view(0);
        // The texts go straight into the recorded view, so the page is told of no edit; a test
        // that needs the changes flag raises it with script_header_edited.
        view_->texts["script_title_text_block"] = "Harbour 513";
        view_->texts["client_text_block"] = "Port authority";
        view_->texts["location_text_block"] = "North quay";
        view_->texts["show_date_picker"] = "2026-12-31";
        view_->texts["show_time_picker"] = "21:30:45";
    }

    script_page& page() { return *page_; }
    recording_script_page_view& shown() { return *view_; }
    // No test creates this file itself, so its existence shows that a save has written it.
    std::filesystem::path file() const { return folder.path() / "Harbour 513.sks"; }

    // Lets the write on the background pool finish and its result come back.
    void settle()
    {
        // The pool runs first because the result of the write reaches the page through the UI
        // queue; in the other order it would still be waiting there when the checks begin.
        background.run_all();
        ui.run_until_idle();
    }

    DataModels::script saved()
    {
        auto stored = DataModels::script_utils::load_script_file(file());
        // A file that is absent or holds no script marks the test as failed and gives an empty
        // record. ADD_FAILURE is used since the ASSERT macros return without a value and cannot
        // stand in a function that returns one.
        if (!stored || !stored->script_content) {
            ADD_FAILURE() << "no script in " << file();
            return {};
        }
        return *stored->script_content;
    }

    temporary_folder folder;
    script_page* page_ = nullptr;
    recording_script_page_view* view_ = nullptr;
};

TEST(script_page_load_save_test, titles_unfit_for_a_file_name_are_refused_before_the_picker)
{
    struct row {
        std::string title;
        bool accepted;
    };
    // An empty title and titles with a colon, slash, question mark or control character are
    // refused, while two spaces pass. The hex escape in the fifth row stops at z, which is no hex
    // digit; written before a b it would run on and give the single character 0x1b.
    const std::vector<row> rows{
        {"", false}, {"Show:1", false}, {"a/b", false}, {"why?", false}, {std::string("a\x01z"), false}, {"  ", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE("title \"" + r.title + "\"");
        save_bench bench;
        bench.shown().texts["script_title_text_block"] = r.title;
        bench.pickers.script_save(std::nullopt);
        bench.dialogs.script(close_or_dismiss);
        bench.page().save_script_pressed();
        bench.settle();
        if (r.accepted) {
            EXPECT_TRUE(bench.dialogs.shown().empty());
            EXPECT_EQ(bench.pickers.save_requests().size(), 1U);
            EXPECT_TRUE(bench.shown().enabled("save_script"));
            EXPECT_EQ(bench.page().title(), r.title) << "announced though the picker was cancelled";
            continue;
        }
        ASSERT_EQ(bench.dialogs.shown().size(), 1U);
        EXPECT_EQ(bench.dialogs.shown()[0].title, "File save error.");
        EXPECT_EQ(bench.dialogs.shown()[0].content, "Script must have a title");
        EXPECT_EQ(bench.dialogs.shown()[0].close_button_text, "Dismiss");
        EXPECT_TRUE(bench.shown().visible("script_title_err_image"));
        EXPECT_TRUE(bench.pickers.save_requests().empty());
        EXPECT_TRUE(bench.shown().enabled("save_script")) << "the button comes back after a refusal";
    }
}

TEST(script_page_load_save_test, the_record_holds_the_page_state_field_by_field)
{
    save_bench bench;
    auto& page = bench.page();
    bench.shown().checked_["wiring_descriptive_angles_checkbox"] = true;
    bench.shown().checked_["adaptive_firing_checkbox"] = true;
    page.firing_pulse()->set_time(2.0);
    // The list is emptied and refilled with the numbers 0 to 31 in order, so index and group
    // number agree and entry 31 of the record can be checked for number 31.
    page.position_script_safety_groups().clear();
    for (std::int32_t number = 0; number < 32; ++number) {
        page.position_script_safety_groups().add(
            std::make_shared<DataModels::position_safety_group_item>(number));
    }
    auto front = std::make_shared<DataModels::position>();
    front->set_position_name("Front");
    front->set_height(12.5);
    page.positions_list().add(front);

    bench.pickers.script_save(bench.file());
    // The picker has its answer ready, so this call returns with the write still waiting for the
    // pool. That gap is what lets the request and the disabled button be checked before settle()
    // runs.
    page.save_script_pressed();
    ASSERT_EQ(bench.pickers.save_requests().size(), 1U);
    const auto& request = bench.pickers.save_requests()[0];
    EXPECT_EQ(request.suggested_file_name, "Harbour 513");
    ASSERT_EQ(request.file_type_choices.size(), 1U);
    EXPECT_EQ(request.file_type_choices[0].description, "Skorvan Script files");
    EXPECT_EQ(request.file_type_choices[0].extensions, std::vector<std::string>{".sks"});
    EXPECT_EQ(request.start_location, picker_start_location::documents_library);
    EXPECT_FALSE(bench.shown().enabled("save_script")) << "off while the write runs";
    bench.settle();
    EXPECT_TRUE(bench.shown().enabled("save_script"));
    EXPECT_TRUE(bench.dialogs.shown().empty());
    EXPECT_FALSE(page.changes_made());

    const auto record = bench.saved();
    EXPECT_EQ(record.title, "Harbour 513");
    EXPECT_EQ(record.client, "Port authority");
    EXPECT_EQ(record.location, "North quay");
    EXPECT_EQ(record.ff_id, page.ff_id());
    EXPECT_EQ(record.site_plan_width, page.site_plan_placement_surface().width_get());
    EXPECT_EQ(record.site_plan_length, page.site_plan_placement_surface().height_get());
    EXPECT_EQ(record.show_date_time, "2026-12-31 21:30:45") << "seconds kept";
    EXPECT_FALSE(record.audio_file) << "no audio, no file";
    EXPECT_EQ(record.audio_cue_in, 0.0);
    EXPECT_EQ(record.audio_cue_top, 0.0);
    EXPECT_TRUE(record.using_descriptive_angles);
    EXPECT_TRUE(record.adaptive_firing);
    EXPECT_EQ(record.firing_pulse, 2.0);
    ASSERT_EQ(record.position_safety_groups.size(), 32U);
    EXPECT_EQ(record.position_safety_groups[31].group_number, 31);
    ASSERT_EQ(record.positions.size(), 1U);
    EXPECT_EQ(record.positions[0].position_name, "Front");
    EXPECT_EQ(record.positions[0].height, 12.5);
    EXPECT_TRUE(record.sequences.empty());
    EXPECT_TRUE(record.wiring_connections.empty());
    for (const auto& item : record.site_plan_items) {
        EXPECT_NE(item.type, PlacementSurface::placement_item_type_trajectory_zone);
    }
}

TEST(script_page_load_save_test, a_cancelled_picker_or_failing_write_keeps_the_changes_flag)
{
    {
        save_bench bench;
        bench.page().script_header_edited("client_text_block");
        bench.pickers.script_save(std::nullopt);
        bench.page().save_script_pressed();
        bench.settle();
        EXPECT_TRUE(bench.page().changes_made());
        EXPECT_TRUE(bench.dialogs.shown().empty());
        EXPECT_EQ(bench.page().title(), "Harbour 513");
    }
    {
        save_bench bench;
        bench.page().script_header_edited("client_text_block");
        // Neither of the two parent folders exists and the save does not create them, so the write
        // fails.
        bench.pickers.script_save(bench.folder.path() / "missing" / "deeper" / "x.sks");
        // The error dialog opens after the press, so its answer has to be queued before; without
        // one the dialog would stay open and the command would wait on it.
        bench.dialogs.script(close_or_dismiss);
        bench.page().save_script_pressed();
        bench.settle();
        ASSERT_EQ(bench.dialogs.shown().size(), 1U);
        EXPECT_EQ(bench.dialogs.shown()[0].title, "File save error.");
        EXPECT_EQ(bench.dialogs.shown()[0].content, "File could not be saved");
        EXPECT_TRUE(bench.page().changes_made());
        EXPECT_TRUE(bench.shown().enabled("save_script"));
    }
}

TEST(script_page_load_save_test, unsaved_materials_are_asked_about_first)
{
    save_bench bench;
    bench.material.save_needed = true;
    bench.dialogs.script(close_or_dismiss);
    bench.page().save_script_pressed();
    bench.settle();
    ASSERT_EQ(bench.dialogs.shown().size(), 1U);
    const auto& asked = bench.dialogs.shown()[0];
    EXPECT_EQ(asked.title, "Changes made");
    EXPECT_EQ(asked.content, "Changes to the Material Database must be saved before proceeding.");
    EXPECT_EQ(asked.primary_button_text, "Save");
    EXPECT_EQ(asked.close_button_text, "Cancel");
    EXPECT_TRUE(bench.material.save_needed) << "Cancel leaves both unsaved";
    EXPECT_TRUE(bench.pickers.save_requests().empty());
}

// The materials file goes to the data folder; a plain file in its place makes the save fail.
TEST(script_page_load_save_test, saving_the_materials_first_goes_on_or_stops_at_its_failure)
{
    for (const bool data_folder_usable : {true, false}) {
        SCOPED_TRACE(data_folder_usable);
        save_bench bench;
        const auto data = bench.folder.path() / "data";
        if (!data_folder_usable) {
            // The temporary stream is closed at the end of this statement, so the plain file is on
            // disk before the save looks for a folder there.
            std::ofstream(data) << "not a folder";
        }
        ::setenv("SKORVAN_DATA_DIR", data.c_str(), 1);
        bench.material.save_needed = true;
        bench.dialogs.script(confirm);
        // Needed for the run in which the materials cannot be saved; in the other run it stays
        // unused, which the count of one dialog shows.
        bench.dialogs.script(close_or_dismiss);
        bench.pickers.script_save(bench.file());
        bench.page().save_script_pressed();
        // The save runs to its end while the variable is set, and the variable is removed before
        // the checks because a failing ASSERT returns from the test and would leave it set for
        // later ones.
        bench.settle();
        ::unsetenv("SKORVAN_DATA_DIR");
        if (data_folder_usable) {
            EXPECT_FALSE(bench.material.save_needed);
            EXPECT_EQ(bench.dialogs.shown().size(), 1U);
            EXPECT_TRUE(std::filesystem::exists(bench.file()));
            continue;
        }
        ASSERT_EQ(bench.dialogs.shown().size(), 2U);
        EXPECT_EQ(bench.dialogs.shown()[1].title, "Save error");
        EXPECT_EQ(bench.dialogs.shown()[1].content, "Unable to save the materials.");
        EXPECT_TRUE(bench.material.save_needed);
        // A script path was queued, yet no request is made: a failed materials save ends the
        // command before the picker.
        EXPECT_TRUE(bench.pickers.save_requests().empty());
    }
}

TEST(script_page_load_save_test, a_second_press_while_saving_does_nothing)
{
    save_bench bench;
    bench.page().save_script_pressed();  // the picker stays open
    bench.page().save_script_pressed();
    EXPECT_EQ(bench.pickers.save_requests().size(), 1U);
    bench.pickers.answer_open(std::nullopt);
    bench.settle();
    EXPECT_TRUE(bench.shown().enabled("save_script"));
}

TEST(script_page_load_save_test, destroying_the_page_at_each_await_ends_the_save_without_effect)
{
    // A press goes on until it meets something without a scripted answer. With save_needed set it
    // stops at the question, with nothing set at the picker, and with a path queued it gets as far
    // as the write.
    enum class await_point { materials_question, picker, write };
    for (const auto point : {await_point::materials_question, await_point::picker, await_point::write}) {
        SCOPED_TRACE(static_cast<int>(point));
        save_bench bench;
        bench.page().script_header_edited("client_text_block");
        if (point == await_point::materials_question) {
            bench.material.save_needed = true;
        }
        if (point == await_point::write) {
            bench.pickers.script_save(bench.file());
        }
        bench.page().save_script_pressed();
        const int calls_before = bench.shown().calls;
        bench.page().destroy();
        // destroy() may itself call the view, so the count that must not grow is taken after it.
        const int calls_at_destroy = bench.shown().calls;
        if (point == await_point::materials_question) {
            // The late answer is the one that would carry the save further, as a cancel would end
            // it even on a living page.
            bench.dialogs.answer_open(confirm);
        } else if (point == await_point::picker) {
            bench.pickers.answer_open(bench.file());
        }
        bench.settle();
        EXPECT_GE(calls_at_destroy, calls_before);
        EXPECT_EQ(bench.shown().calls, calls_at_destroy) << "the view is not called after destroy";
        EXPECT_EQ(bench.dialogs.shown().size(), point == await_point::materials_question ? 1U : 0U);
        // The write point is left out because the work was already handed to the pool and the file
        // may be there.
        if (point != await_point::write) {
            EXPECT_FALSE(std::filesystem::exists(bench.file()));
        }
        // Confirming after destroy() must not save the materials, so the flag stays set at the
        // first point; at the other two it was not set to begin with.
        EXPECT_TRUE(bench.material.save_needed == (point == await_point::materials_question));
    }
}

}  // namespace
}  // namespace Skorvan
