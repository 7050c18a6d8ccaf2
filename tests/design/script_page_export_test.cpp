// The fire-file export from the page: its refusals, the file written from what the page shows,
// the progress ring, a cancelled picker, a failing writer, and the page destroyed at each await.
#include "design/script_page.h"

#include "design/wiring_test_cues.h"
#include "model/fire_file_utils.h"
#include "support/script_page_bench.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using testing::add_cues;
using testing::recording_script_page_view;
using testing::script_page_bench;
using testing::temporary_folder;
using testing::wiring_material;
using testing::wiring_position;

// The value the dialogs of these tests return when they are closed with their one button,
// "Dismiss".
constexpr auto close_or_dismiss = content_dialog_result::none;

// A page ready for export: title, client, place, date and time stand in the view, and five cues
// are in the script. With wired set to false the wiring step is left out, which gives the mismatch
// that the export refuses.
struct export_bench : script_page_bench {
    explicit export_bench(bool wired = true)
    {
        area.becomes_active();
        page_ = &new_script();
        view_ = &view(0);
        view_->texts["script_title_text_block"] = "Harbour 513";
        view_->texts["client_text_block"] = "Port authority";
        view_->texts["location_text_block"] = "North quay";
        view_->texts["show_date_picker"] = "2026-12-31";
        view_->texts["show_time_picker"] = "21:30:45";
        add_cues(page_->script_cue_list(), wiring_position("Front"), wiring_material("S1"), 5);
        if (wired) {
            page_->wire_up_cues_button_pressed();
        }
        // Taken last, because the setup itself may set the flag. The tests compare against this
        // value instead of assuming false.
        changes_before = page_->changes_made();
    }

    script_page& page() { return *page_; }
    recording_script_page_view& shown() { return *view_; }
    // The name matches the title, as the picker suggests the title as the file name.
    std::filesystem::path file() const { return folder.path() / "Harbour 513.skf"; }
    // The file is written on the background queue and the page continues on the UI queue, so the
    // two must run in this order. Until this is called, a started write stays pending.
    void settle()
    {
        background.run_all();
        ui.run_until_idle();
    }

    temporary_folder folder;
    script_page* page_ = nullptr;
    recording_script_page_view* view_ = nullptr;
    bool changes_before = false;
};

TEST(script_page_export_test, refusals_write_nothing_and_say_why)
{
    struct row {
        std::string name;
        std::string title;
        bool wired;
        bool drop_a_cue;
        std::string dialog_title;
        std::string message;
    };
    // A title with a colon is refused with the same message as an empty one. In the last row, a
    // cue is removed after wiring, so a connection is left without a cue; in the third, the cues
    // have no connections at all.
    const std::vector<row> rows{
        {"colon in the title", "Show:1", true, false, "File save error.", "Script must have a title"},
        {"empty title", "", true, false, "File save error.", "Script must have a title"},
        {"not wired", "Harbour 513", false, false, "Error.", "Wiring up does not match the script cues."},
        {"a connection no cue uses", "Harbour 513", true, true, "Error.", "Wiring up does not match the script cues."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        export_bench bench(r.wired);
        bench.shown().texts["script_title_text_block"] = r.title;
        if (r.drop_a_cue) {
            bench.page().script_cue_list().remove_at(0);
        }
        // Queued before the button is pressed, so the refusal dialog closes by itself and the
        // handler can run to its end.
        bench.dialogs.script(close_or_dismiss);
        bench.page().save_firing_file_button_pressed();
        bench.settle();
        ASSERT_EQ(bench.dialogs.shown().size(), 1U);
        EXPECT_EQ(bench.dialogs.shown()[0].title, r.dialog_title);
        EXPECT_EQ(bench.dialogs.shown()[0].content, r.message);
        EXPECT_EQ(bench.dialogs.shown()[0].close_button_text, "Dismiss");
        // The error image marks the title field, so it must stay hidden when the wiring is at
        // fault.
        EXPECT_EQ(bench.shown().visible("script_title_err_image"), r.dialog_title == "File save error.");
        EXPECT_FALSE(bench.shown().visible("firing_file_save_progress"));
        // The checks come before the picker: a refused export does not ask for a file name first.
        EXPECT_TRUE(bench.pickers.save_requests().empty());
    }
}

TEST(script_page_export_test, the_file_holds_what_the_page_shows_and_the_script_stays_unchanged)
{
    export_bench bench;
    bench.pickers.script_save(bench.file());
    bench.page().save_firing_file_button_pressed();
    ASSERT_EQ(bench.pickers.save_requests().size(), 1U);
    // The request can be read without settling, because the picker opens during the button handler
    // itself.
    const auto& request = bench.pickers.save_requests()[0];
    EXPECT_EQ(request.suggested_file_name, "Harbour 513");
    ASSERT_EQ(request.file_type_choices.size(), 1U);
    EXPECT_EQ(request.file_type_choices[0].description, "Skorvan Fire files");
    EXPECT_EQ(request.file_type_choices[0].extensions, std::vector<std::string>{".skf"});
    EXPECT_EQ(request.start_location, picker_start_location::documents_library);
    // Has to be checked before settle(), while the write is still queued; afterwards the ring is
    // off again.
    EXPECT_TRUE(bench.shown().visible("firing_file_save_progress")) << "on while the write runs";
    bench.settle();
    EXPECT_FALSE(bench.shown().visible("firing_file_save_progress"));
    EXPECT_TRUE(bench.dialogs.shown().empty());
    // An export is not a save of the script: it may neither set nor clear the change flag.
    EXPECT_EQ(bench.page().changes_made(), bench.changes_before);

    // Reads the file back from disk, so the checks cover what was written and not what the page
    // holds in memory.
    const auto ff = DataModels::fire_file_utils::load_fire_file(bench.file());
    ASSERT_TRUE(ff);
    EXPECT_EQ(ff->title, "Harbour 513");
    EXPECT_EQ(ff->client, "Port authority");
    EXPECT_EQ(ff->location, "North quay");
    // Date and time come from two separate pickers and are joined with a space.
    EXPECT_EQ(ff->show_date_time, "2026-12-31 21:30:45");
    EXPECT_EQ(ff->ff_id, bench.page().ff_id());
    EXPECT_EQ(ff->firing_pulse, bench.page().firing_pulse()->time());
    ASSERT_TRUE(ff->cues());
    EXPECT_EQ(ff->cues()->size(), 5U);
    EXPECT_EQ(ff->audio_duration, 0.0) << "no audio";
    // A missing list and an empty one both count as no audio.
    EXPECT_FALSE(ff->audio_waveforms && !ff->audio_waveforms->empty());
    ASSERT_TRUE(ff->position_safety_groups);
    EXPECT_EQ(ff->position_safety_groups->size(), bench.page().position_script_safety_groups().size());
}

TEST(script_page_export_test, a_cancelled_picker_or_failing_writer_stops_the_ring)
{
    {
        export_bench bench;
        bench.pickers.script_save(std::nullopt);
        bench.page().save_firing_file_button_pressed();
        bench.settle();
        EXPECT_FALSE(bench.shown().visible("firing_file_save_progress"));
        EXPECT_TRUE(bench.dialogs.shown().empty());
        // The folder belongs to this bench alone, so an empty folder proves that nothing was
        // written under any name.
        EXPECT_TRUE(std::filesystem::is_empty(bench.folder.path()));
    }
    {
        export_bench bench;
        // The parent folders do not exist, so opening the file for writing fails.
        bench.pickers.script_save(bench.folder.path() / "missing" / "deeper" / "x.skf");
        bench.dialogs.script(close_or_dismiss);
        bench.page().save_firing_file_button_pressed();
        bench.settle();
        EXPECT_FALSE(bench.shown().visible("firing_file_save_progress"));
        ASSERT_EQ(bench.dialogs.shown().size(), 1U);
        EXPECT_EQ(bench.dialogs.shown()[0].title, "File save error.");
        EXPECT_EQ(bench.dialogs.shown()[0].content, "File could not be saved");
        EXPECT_EQ(bench.page().changes_made(), bench.changes_before);
    }
}

TEST(script_page_export_test, destroying_the_page_at_each_await_ends_the_export_without_effect)
{
    // Two of the three waiting points share this loop; the open picker follows in its own block,
    // as it is answered with a file.
    for (const bool at_title_dialog : {true, false}) {
        SCOPED_TRACE(at_title_dialog ? "title dialog" : "write");
        export_bench bench;
        bench.shown().texts["script_title_text_block"] = "Show:1";  // the refusal dialog waits
        if (!at_title_dialog) {
            bench.shown().texts["script_title_text_block"] = "Harbour 513";
            // A write that fails is used on purpose: a living page would report it with a dialog,
            // so the absence of one shows that the page stopped.
            bench.pickers.script_save(bench.folder.path() / "missing" / "x.skf");  // the write fails
        }
        bench.page().save_firing_file_button_pressed();
        bench.page().destroy();
        // Taken after destroy(), so calls made by destroying the page do not count.
        const int calls_at_destroy = bench.shown().calls;
        if (at_title_dialog) {
            // The title dialog was opened before the page was destroyed and still waits. Answering
            // it resumes the handler, which then has to notice that its page is gone.
            bench.dialogs.answer_open(close_or_dismiss);
        }
        bench.settle();
        EXPECT_EQ(bench.shown().calls, calls_at_destroy) << "the view is not called after destroy";
        // The one dialog in the title case is the refusal shown before destroy(). In the write
        // case none may appear.
        EXPECT_EQ(bench.dialogs.shown().size(), at_title_dialog ? 1U : 0U) << "no failure dialog after destroy";
    }
    {
        export_bench bench;
        // No answer was scripted, so the handler waits at the picker while the page is destroyed.
        bench.page().save_firing_file_button_pressed();  // the picker stays open
        bench.page().destroy();
        const int calls_at_destroy = bench.shown().calls;
        // The answer is a path that could be written, so the page's destruction alone must prevent
        // the file.
        bench.pickers.answer_open(bench.file());
        bench.settle();
        EXPECT_EQ(bench.shown().calls, calls_at_destroy);
        EXPECT_FALSE(std::filesystem::exists(bench.file())) << "no file after destroy";
    }
}

}  // namespace
}  // namespace Skorvan
