// The settings page's settings file, its export and its import, on a temporary local folder with
// scripted pickers and dialogs.
#include "shell/app_settings_page_rig.h"

#include "model/data_file.h"

#include "model/atomic_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using testing::app_settings_page_rig;
using DataModels::application_settings_utils;

// Flattens each dialog shown so far into one line, so a single comparison checks the texts, the
// number and the order. The list grows through a test and is not reset between steps.
std::vector<std::string> dialog_texts(const testing::scripted_content_dialog_service& dialogs)
{
    std::vector<std::string> texts;
    for (const auto& shown : dialogs.shown()) {
        texts.push_back(shown.title + " / " + shown.content + " / " + shown.close_button_text);
    }
    return texts;
}

// The fault lasts as long as the returned object, so callers keep it in a small block; loads and
// saves after that block work normally. Only the write step fails, not the other steps of a file
// write.
scoped_file_write_fault failing_writes()
{
    return scoped_file_write_fault([](file_write_step step) { return step == file_write_step::write; });
}

// Dates are local: the tests run in UTC.
class AppSettingsPageFiles : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so TZ already holds UTC when tzset reads it.
    AppSettingsPageFiles() { ::tzset(); }
    ~AppSettingsPageFiles() override { ::tzset(); }

    testing::scoped_environment utc{"TZ", "UTC"};
    app_settings_page_rig rig;
    testing::temporary_folder documents;
};

TEST_F(AppSettingsPageFiles, SavingSaysWhereItWroteAndAFailedSaveSaysSoAndKeepsTheEarlierFile)
{
    const std::string settings_file = (data_file::local_folder() / "application_settings.skas").string();
    rig.app_settings->find_label_settings("Avery J8165")->set_top_adj_mm(3);
    EXPECT_TRUE(rig.page->save_settings_pressed().ready());
    EXPECT_TRUE(rig.dialogs.shown().empty()) << "a save that worked asks for nothing";
    EXPECT_EQ(rig.view.message, "Settings saved to " + settings_file + ".");
    EXPECT_EQ(rig.view.message_argb, AppSettingsPage::message_done_argb);

    // A value unlike the 3 already on disk, so that the two can be told apart after the failed
    // save.
    rig.app_settings->find_label_settings("Avery J8165")->set_top_adj_mm(9);
    {
        const auto fault = failing_writes();
        static_cast<void>(rig.page->save_settings_pressed());
    }
    // Exactly one dialog in total, since the first, successful save showed none.
    EXPECT_THAT(dialog_texts(rig.dialogs), ElementsAre("Save error / Unable to save the application settings. / Dismiss"));
    EXPECT_EQ(rig.view.message, "Settings not saved: " + settings_file + " could not be written; the file keeps what it held.");
    EXPECT_EQ(rig.view.message_argb, AppSettingsPage::message_failed_argb);
    // Read back from disk after the fault has ended: the 3 of the first save shows that the failed
    // write neither emptied nor replaced the file.
    const auto stored = application_settings_utils::load_application_settings_file();
    EXPECT_EQ(stored->find_label_settings("Avery J8165")->top_adj_mm(), 3);
    EXPECT_EQ(rig.app_settings->find_label_settings("Avery J8165")->top_adj_mm(), 9);  // memory unchanged
}

TEST_F(AppSettingsPageFiles, TheExportIsOfferedUnderTodaysDateAndReportsHowItEnded)
{
    // One minute before midnight in UTC. In a zone ahead of UTC the date would already be the 6th,
    // so the name expected below depends on the fixture's time zone. It also shows month and day
    // padded to two digits.
    rig.wall_clock.set(std::chrono::sys_days{std::chrono::year{2027} / 1 / 5} + std::chrono::hours(23) +
                       std::chrono::minutes(59));
    const auto file = documents / "settings.sasx";
    rig.pickers.script_save(file);
    static_cast<void>(rig.page->export_app_settings_pressed());

    ASSERT_EQ(rig.pickers.save_requests().size(), 1u);
    const auto& request = rig.pickers.save_requests()[0];
    EXPECT_EQ(request.suggested_file_name, "application_settings_export_20270105.sasx");
    ASSERT_EQ(request.file_type_choices.size(), 1u);
    EXPECT_EQ(request.file_type_choices[0].description, "Skorvan Application settings export file");
    EXPECT_THAT(request.file_type_choices[0].extensions, ElementsAre(".sasx"));
    // Importing the file again shows that a readable export was written, not merely that a message
    // said so.
    EXPECT_NE(application_settings_utils::import_application_settings_file(file), nullptr);
    EXPECT_EQ(rig.view.message, "Settings exported to " + file.string() + ".");

    rig.pickers.script_save(documents / "again.sasx");
    {
        const auto fault = failing_writes();
        static_cast<void>(rig.page->export_app_settings_pressed());
    }
    // Both dialogs are listed because the recorder keeps the first export's: unlike a save, an
    // export that worked is confirmed with a dialog too.
    EXPECT_THAT(dialog_texts(rig.dialogs), ElementsAre("Export / Export success. / Dismiss",
                                                       "Export error / Unable to export the application settings. / Dismiss"));
    EXPECT_EQ(rig.view.message, "Settings not exported: " + (documents / "again.sasx").string() + " could not be written.");
}

TEST_F(AppSettingsPageFiles, AnImportRefillsTheSameListInTheFilesOrderWithoutWritingIt)
{
    // An export with one label type, while the page starts with two, so the import has to remove a
    // row as well as set a value.
    DataModels::application_settings only_j8165;
    auto entry = std::make_shared<DataModels::label_settings>();
    entry->set_label_type("Avery J8165");
    entry->set_row_adj_mm(-7.5);
    only_j8165.labels_settings.add(entry);
    const auto file = documents / "only_j8165.sasx";
    ASSERT_EQ(application_settings_utils::export_application_settings_file(only_j8165, file), 0);

    // This type is not in the imported file, so the import takes away the chosen row.
    rig.choose("Avery L7654");
    // The address is compared after the import. The page must refill this list and not swap in
    // another, or subscribers such as the grid would be left watching the old one.
    const auto* list = &rig.app_settings->labels_settings;
    std::vector<collection_change_action> grid_changes;
    // The subscription is held in a variable so that it lasts through the import.
    const auto hook = list->CollectionChanged.subscribe(
        [&](const auto&, const collection_changed_args<DataModels::label_settings>& change) {
            grid_changes.push_back(change.action);
        });
    rig.pickers.script_open(file);
    EXPECT_TRUE(rig.page->import_app_settings_pressed().ready());

    EXPECT_TRUE(rig.dialogs.shown().empty());
    ASSERT_THAT(rig.pickers.open_requests(), ::testing::SizeIs(1));
    EXPECT_THAT(rig.pickers.open_requests()[0].file_type_filter, ElementsAre(".sasx"));
    EXPECT_EQ(&rig.app_settings->labels_settings, list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0]->label_type(), "Avery J8165");
    EXPECT_EQ((*list)[0]->row_adj_mm(), -7.5);
    // One reset for the clearing, then one add for the file's single entry.
    EXPECT_THAT(grid_changes, ElementsAre(collection_change_action::reset, collection_change_action::add));
    EXPECT_EQ(rig.page->selected_label_settings(), nullptr);  // the chosen row left the list
    // The settings file still holds the defaults until the user saves.
    EXPECT_EQ(application_settings_utils::load_application_settings_file()->labels_settings.size(), 2u);

    // Only now does the import reach the settings file: before this press it still had two
    // entries, afterwards it has the one.
    static_cast<void>(rig.page->save_settings_pressed());
    const auto saved = application_settings_utils::load_application_settings_file();
    ASSERT_EQ(saved->labels_settings.size(), 1u);
    EXPECT_EQ(saved->labels_settings[0]->row_adj_mm(), -7.5);
}

TEST_F(AppSettingsPageFiles, AnImportThatYieldsNothingSaysSoAndChangesNothing)
{
    const auto file = documents / "garbage.sasx";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the import reads it.
    std::ofstream(file) << "not an export at all";
    rig.pickers.script_open(file);
    static_cast<void>(rig.page->import_app_settings_pressed());

    EXPECT_THAT(dialog_texts(rig.dialogs), ElementsAre("Load error / Unable to import the application settings. / Dismiss"));
    // Still the two default entries: the list must not be cleared before the file has proved
    // readable.
    EXPECT_EQ(rig.app_settings->labels_settings.size(), 2u);
}

TEST_F(AppSettingsPageFiles, CancelledPickersChangeNothing)
{
    // One cancelled answer for each press below: the save for the export, the two opens for the
    // import and the log.
    rig.pickers.script_save(std::nullopt);
    rig.pickers.script_open(std::nullopt);
    rig.pickers.script_open(std::nullopt);
    EXPECT_TRUE(rig.page->export_app_settings_pressed().ready());
    EXPECT_TRUE(rig.page->import_app_settings_pressed().ready());
    EXPECT_TRUE(rig.page->load_log_pressed().ready());

    EXPECT_TRUE(rig.dialogs.shown().empty());
    EXPECT_EQ(rig.app_settings->labels_settings.size(), 2u);
    // A cancelled log load must present nothing and, by the next check, queue no work.
    EXPECT_TRUE(rig.view.host.items().empty());
    EXPECT_EQ(rig.work.pending(), 0u);
}

}  // namespace
}  // namespace Skorvan
