// The settings page's widgets, offscreen: they exist under the names of the page's fields, a click
// reaches the page, a mark and a box reach their widgets, and the grid follows the settings.
#include "shell/qt/app_settings_page_view.h"

#include "model/application_settings_utils.h"
#include "platform/qt/navigation_view.h"
#include "platform_qt/qt_test_application.h"
#include "shell/app_settings_page_rig.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <fstream>

namespace Skorvan {
namespace {

// Drives the settings page through its real widgets: a test finds a control by object name, clicks
// it or edits its text, then reads the outcome from other widgets or from the grid's model. The
// fixture builds the view over scripted dialogs and pickers, a manual clock and manual queues.
// Background work therefore moves on only when a test drains work and ui together, as the
// destructor also does before the view goes. Apart from the window-size test the view is not
// shown, so the tests ask isHidden there and not isVisible.
class AppSettingsPageView : public ::testing::Test {
protected:
    AppSettingsPageView()
    {
        // Qt needs its application object before the first widget, which is why the view is made
        // in this body and not in a member initialiser.
        testing::qt_test_application();
        view = std::make_unique<app_settings_page_view>(
            dbg_log, calib_activation, *app_settings,
            app_settings_page_services{ui, dialogs, pickers, nullptr, nullptr, viewers, wall_clock, work});
    }
    ~AppSettingsPageView() override
    {
        // The page waits for its background work when it goes.
        while (work.run_all() + ui.run_until_idle() > 0) {
        }
        // The loop above adds the two counts, so both queues run in each round, and it ends only
        // after a round in which neither had anything. Work that one queue posts to the other is
        // thus done before the view is destroyed.
        view.reset();
    }

    // A missing name is reported here but null is still returned, because a fatal assertion cannot
    // leave a function that returns a value. The search matches the class too: a QLabel under the
    // right name does not satisfy child<QLineEdit>.
    template <class Widget>
    Widget* child(const char* name) const
    {
        auto* found = view->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Declared first, so it exists before the default settings are made and goes after all the
    // members below.
    testing::temporary_data_folder data_folder;
    debug_log dbg_log;
    DataModels::calibration_activation calib_activation;
    std::shared_ptr<DataModels::application_settings> app_settings =
        DataModels::application_settings_utils::default_settings();
    testing::manual_wait_clock clock;
    // Built from the clock, which must therefore stay above it; viewers depends on ui and work in
    // the same way.
    testing::manual_ui_dispatcher ui{clock};
    testing::manual_executor work;
    testing::manual_wall_time_source wall_clock;
    testing::scripted_content_dialog_service dialogs;
    testing::scripted_file_picker_service pickers;
    testing::recording_viewer_factory viewers{ui, work};
    std::unique_ptr<app_settings_page_view> view;
};

TEST_F(AppSettingsPageView, EveryControlExistsUnderItsName)
{
    // The results are dropped because the expectation inside child() is the whole check.
    for (const char* name : {"top_adjust_text_block", "left_adjust_text_block", "label_width_adjust_text_block",
                             "label_height_adjust_text_block", "column_adjust_text_block", "row_adjust_text_block",
                             "fsk_ff_id_text_block", "fsk_duration_text_block"}) {
        child<QLineEdit>(name);
    }
    // label_type_text_block sits among the labels although its name resembles the input boxes: the
    // type is shown there, not typed.
    for (const char* name : {"label_type_text_block", "label_type_err_image", "top_adjust_err_image", "left_adjust_err_image",
                             "label_width_adjust_err_image", "label_height_adjust_err_image", "column_adjust_err_image",
                             "row_adjust_err_image", "fsk_ff_id_err_image", "fsk_duration_err_image"}) {
        child<QLabel>(name);
    }
    for (const char* name : {"save_label", "test_print", "save_settings", "import_settings", "export_settings", "load_log",
                             "generate_fsk"}) {
        child<QPushButton>(name);
    }
    child<QTableView>("label_settings_data_grid");
    child<QProgressBar>("timecode_file_save_progress");
    child<QListWidget>("nav_view");
    EXPECT_FALSE(child<QPushButton>("load_log")->icon().isNull());
    EXPECT_EQ(view->page().get_display_name(), "Application settings and tools");
}

TEST_F(AppSettingsPageView, AClickOnSaveWithoutARowMarksTheLabelType)
{
    auto* mark = child<QLabel>("label_type_err_image");
    // isVisible would be false for every child of a view that was never shown; isHidden tells
    // whether the mark itself is hidden.
    EXPECT_TRUE(mark->isHidden());
    // No grid row is selected, so there is no label type to store the values under.
    child<QPushButton>("save_label")->click();
    EXPECT_FALSE(mark->isHidden());
    EXPECT_FALSE(mark->toolTip().isEmpty());
}

TEST_F(AppSettingsPageView, ChoosingAGridRowFillsTheBoxesAndTheRowFollowsAStore)
{
    auto* grid = child<QTableView>("label_settings_data_grid");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Label type"));
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), QStringLiteral("Avery J8165"));

    // Selecting through the view raises the same selection change as a user's choice of the row.
    grid->selectRow(1);
    EXPECT_EQ(child<QLabel>("label_type_text_block")->text(), QStringLiteral("Avery J8165"));
    EXPECT_EQ(child<QLineEdit>("top_adjust_text_block")->text(), QStringLiteral("0"));

    // A negative fraction shows that both the sign and the decimals survive the way from box to
    // settings to grid.
    child<QLineEdit>("top_adjust_text_block")->setText(QStringLiteral("-2.5"));
    for (const char* name : {"left_adjust_text_block", "label_width_adjust_text_block", "label_height_adjust_text_block",
                             "column_adjust_text_block", "row_adjust_text_block"}) {
        child<QLineEdit>(name)->setText(QStringLiteral("1"));
    }
    child<QPushButton>("save_label")->click();
    // Column 0 holds the type and columns 1 to 6 the six adjustments, so -2.5 for the top lands in
    // column 1 and the row adjustment in column 6. The 0 still in row 0 proves that only the
    // selected row was written.
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("-2.5"));
    EXPECT_EQ(grid->model()->index(1, 6).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("0"));
}

TEST_F(AppSettingsPageView, AtTheWindowSizeEveryGridColumnFitsAndTheBoxesShowWhatWasStored)
{
    view->resize(1280, 760);
    view->show();
    // Lets the layout settle, since the header and viewport sizes measured below are not final
    // before that.
    QApplication::processEvents();
    auto* grid = child<QTableView>("label_settings_data_grid");
    const int columns = grid->model()->columnCount();
    ASSERT_EQ(columns, 7);
    const QHeaderView* header = grid->horizontalHeader();
    // Position plus width is the right edge of the last column: one that starts at 900 and is 120
    // wide needs a viewport of at least 1020.
    EXPECT_LE(header->sectionPosition(columns - 1) + header->sectionSize(columns - 1), grid->viewport()->width())
        << "the last column is whole, without a sideways scroll";
    // Squeezed columns would pass the check above, so each must also be as wide as its caption in
    // the header's own font.
    for (int column = 0; column < columns; ++column) {
        const QString caption = grid->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
    }
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(child<QWidget>("nav_view")->isVisible()) << "no empty box for log viewers that are not there";

    grid->selectRow(0);
    for (const char* name : {"top_adjust_text_block", "left_adjust_text_block", "label_width_adjust_text_block",
                             "label_height_adjust_text_block", "column_adjust_text_block", "row_adjust_text_block"}) {
        child<QLineEdit>(name)->setText(QStringLiteral("2"));
    }
    // 75 is stored as 50, and the box, the grid and the message must all show the stored number
    // and not the typed one.
    child<QLineEdit>("left_adjust_text_block")->setText(QStringLiteral("75"));
    child<QPushButton>("save_label")->click();
    EXPECT_EQ(child<QLineEdit>("left_adjust_text_block")->text(), QStringLiteral("50"));
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("50"));
    auto* message = child<QLabel>("settings_message_text_block");
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().contains(QStringLiteral("Left (mm) to 50"))) << message->text().toStdString();
}

TEST_F(AppSettingsPageView, WithoutPrintingTheTestPrintButtonStaysCollapsed)
{
    // Checking after activation also catches a page that would reveal the button on becoming
    // active.
    view->page().becomes_active();
    EXPECT_TRUE(child<QPushButton>("test_print")->isHidden());
}

TEST_F(AppSettingsPageView, AnOpenedLogAppearsAsAnItemOfTheInnerView)
{
    testing::temporary_folder documents;
    const auto file = documents / "one.skl";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the page reads it.
    std::ofstream(file) << R"({"file_version":1,"unit_type":2,"unit_display_name":"BRANNOCK","unit_serial_number":5,"log_entries":[]})";
    // The answer must be scripted before the click that asks for a file.
    pickers.script_open(file);
    child<QPushButton>("load_log")->click();
    while (work.run_all() + ui.run_until_idle() > 0) {
    }
    auto* list = child<QListWidget>("nav_view");
    ASSERT_EQ(list->count(), 1);
    // The text joins the log's unit name and serial number: BRANNOCK and 5 give "BRANNOCK (5)".
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("BRANNOCK (5)"));
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

}  // namespace
}  // namespace Skorvan
