// The application's window with its own dialog service: on a new script page the site plan's
// trajectory button opens the trajectory dialog and the sequence editor's visualise button opens
// the visualiser, each drawn by the view the design area registered.
#include "shell/qt/app.h"
#include "shell/qt/main_page_view.h"

#include "platform_qt/named_child.h"
#include "platform_qt/qt_test_application.h"
#include "support/scripted_content_dialog_service.h"
#include "support/scripted_file_picker_service.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace Skorvan {
namespace {

// Opens the two trajectory dialogs from a script page, as the main window's user would. The
// constructor launches the App, picks "Design" and clicks New, so each test starts on an empty
// script page. A test clicks a button there, finds the dialog by a child that only the expected
// view would hold, and closes it again. Posted events are run after closing, before the test
// checks that the dialog is gone.
class main_window_trajectory_test : public ::testing::Test {
protected:
    main_window_trajectory_test()
    {
        data_dir = std::filesystem::temp_directory_path() / ("skorvan_main_window_trajectory_" + std::to_string(::getpid()));
        std::filesystem::remove_all(data_dir);
        std::filesystem::create_directories(data_dir);
        ::setenv("SKORVAN_DATA_DIR", data_dir.c_str(), 1);
        // The last entry is null, so the App uses its own dialog service and real QDialog windows
        // open; message boxes and file pickers stay scripted.
        app = std::make_unique<App>(app_services{nullptr, &dialogs, &pickers, nullptr});
        app->OnLaunched();
        testing::process_posted_events();
        auto& top = testing::named_child<QListWidget>(window(), "nav_view");
        // Relies on the list having a "Design" item, since front() on an empty result is not
        // allowed.
        top.setCurrentItem(top.findItems(QStringLiteral("Design"), Qt::MatchExactly).front());
        testing::named_child<QPushButton>(window(), "new_script").click();
        testing::process_posted_events();
    }
    ~main_window_trajectory_test() override
    {
        app.reset();
        testing::process_posted_events();
        ::unsetenv("SKORVAN_DATA_DIR");
        std::filesystem::remove_all(data_dir);
    }

    QWidget& window() const { return *app->view(); }
    // The open dialog that holds a child of this name.
    QDialog* open_dialog_with(const char* child) const
    {
        // Top-level windows are searched first, then the dialogs below the main window, so one
        // embedded there as an ordinary child is found too. The visibility test leaves out a
        // closed dialog that has not yet been deleted.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(top);
            if (dialog != nullptr && dialog->isVisible() && dialog->findChild<QWidget*>(QString::fromUtf8(child))) {
                return dialog;
            }
        }
        for (auto* dialog : window().findChildren<QDialog*>()) {
            if (dialog->isVisible() && dialog->findChild<QWidget*>(QString::fromUtf8(child))) {
                return dialog;
            }
        }
        return nullptr;
    }

    QApplication& qt = testing::qt_test_application();
    std::filesystem::path data_dir;
    testing::scripted_content_dialog_service dialogs;
    testing::scripted_file_picker_service pickers;
    std::unique_ptr<App> app;
};

TEST_F(main_window_trajectory_test, the_site_plans_trajectory_button_opens_the_trajectory_dialog)
{
    testing::named_child<QPushButton>(window(), "site_plan_trajectory_show").click();
    // Looked up straight after the click, which works only because opening the dialog does not
    // block until it is closed.
    QDialog* dialog = open_dialog_with("positions_grid_view");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Trajectory zones"));
    EXPECT_EQ(testing::named_child<QListView>(*dialog, "positions_grid_view").model()->rowCount(), 0)
        << "a new script has no cue to compute";
    dialog->reject();
    // Lets whatever the closing posted run before the dialog is looked for again.
    testing::process_posted_events();
    EXPECT_EQ(open_dialog_with("positions_grid_view"), nullptr);
}

TEST_F(main_window_trajectory_test, the_sequence_editors_visualise_button_opens_the_visualiser)
{
    // Object name of each box and the text to put in it. A map iterates in name order, so the
    // boxes are not filled in the order written here.
    const std::map<std::string, std::string> boxes{
        {"sequence_number_textbox", "1"},
        {"sequence_positions_cue_time_textbox", "5"},
        {"sequence_positions_cue_angle_textbox", "80"},
        {"sequence_positions_cue_position_suggest_box", "P1"},
        {"sequence_positions_cue_part_number_suggest_box", "PN7"},
        {"sequence_positions_cue_guid_text_block", "guid-typed"},
        {"sequence_positions_cue_duration_textbox", "3"},
        {"sequence_positions_cue_lift_time_textbox", "1"},
        {"sequence_positions_cue_mortar_count_textbox", "1"},
        {"sequence_positions_cue_calibre_textbox", "50"},
    };
    for (const auto& [name, text] : boxes) {
        testing::named_child<QLineEdit>(window(), name).setText(QString::fromStdString(text));
    }
    // The boxes alone do not say what kind of entry they describe; this choice marks it as a cue
    // before the visualiser is asked for.
    testing::named_child<QRadioButton>(window(), "sequence_positions_function_cue").setChecked(true);
    testing::named_child<QPushButton>(window(), "sequence_visualise_button").click();
    QDialog* dialog = open_dialog_with("visualise_canvas");
    ASSERT_NE(dialog, nullptr);
    // The 1 in the title is the text put into sequence_number_textbox.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sequence 1 visualiser"));
    testing::named_child<QPushButton>(*dialog, "primary_button").click();
    EXPECT_TRUE(dialog->isVisible()) << "play keeps it open";
    // The primary button plays and leaves the dialog open, while the secondary one closes it.
    testing::named_child<QPushButton>(*dialog, "secondary_button").click();
    testing::process_posted_events();
    EXPECT_EQ(open_dialog_with("visualise_canvas"), nullptr);
}

}  // namespace
}  // namespace Skorvan
