// The application's own pages in its window, headless: "Design" shows the scripts list with its
// New and Open buttons, and New opens a script page there.
#include "shell/qt/app.h"
#include "shell/qt/main_page_view.h"

#include "platform_qt/named_child.h"
#include "platform_qt/qt_test_application.h"
#include "support/scripted_content_dialog_service.h"
#include "support/scripted_file_picker_service.h"
#include "support/scripted_logic_dialog_service.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace Skorvan {
namespace {

// Checks the path from the main list to a new script with the application's own pages in place.
// The constructor launches the App and runs its posted events, so the pages exist when a test
// begins. The test then picks "Design", looks into the nested stack for the scripts page, and
// clicks New. Stacks are identified by the object name of their current widget.
class main_window_design_test : public ::testing::Test {
protected:
    main_window_design_test()
    {
        data_dir = std::filesystem::temp_directory_path() / ("skorvan_main_window_design_" + std::to_string(::getpid()));
        std::filesystem::remove_all(data_dir);
        std::filesystem::create_directories(data_dir);
        ::setenv("SKORVAN_DATA_DIR", data_dir.c_str(), 1);
        // The null first entry leaves out a page factory, so the App builds its own pages; the
        // scripted services answer in place of real dialogs.
        app = std::make_unique<App>(app_services{nullptr, &dialogs, &pickers, &logic_dialogs});
        app->OnLaunched();
        testing::process_posted_events();
    }
    ~main_window_design_test() override
    {
        // The App is destroyed while the services it points to, its data folder and the Qt
        // application are all still there.
        app.reset();
        testing::process_posted_events();
        ::unsetenv("SKORVAN_DATA_DIR");
        std::filesystem::remove_all(data_dir);
    }

    QWidget& window() const { return *app->view(); }

    QApplication& qt = testing::qt_test_application();
    std::filesystem::path data_dir;
    testing::scripted_content_dialog_service dialogs;
    testing::scripted_file_picker_service pickers;
    testing::scripted_logic_dialog_service logic_dialogs;
    std::unique_ptr<App> app;
};

TEST_F(main_window_design_test, design_shows_the_scripts_with_new_and_open_and_new_opens_a_script_page)
{
    auto& top = testing::named_child<QListWidget>(window(), "nav_view");
    const auto design = top.findItems(QStringLiteral("Design"), Qt::MatchExactly);
    // Guards the front() below, which must not be called on an empty list.
    ASSERT_EQ(design.size(), 1);
    top.setCurrentItem(design.front());

    auto& area_content = testing::named_child<QStackedWidget>(window(), "design_nav_view_content");
    ASSERT_NE(area_content.currentWidget(), nullptr);
    EXPECT_EQ(area_content.currentWidget()->objectName(), QStringLiteral("scripts_page"))
        << "the scripts, not the materials";
    auto& make_new = testing::named_child<QPushButton>(window(), "new_script");
    // Asks whether the button would show if the window did, so a hidden parent in between fails
    // the check but an unshown window does not.
    EXPECT_TRUE(make_new.isVisibleTo(&window()));
    EXPECT_TRUE(testing::named_child<QPushButton>(window(), "open_script").isVisibleTo(&window()));

    make_new.click();
    // No events are run after the click, so the script's item and page must be in place when
    // click() returns.
    auto& scripts = testing::named_child<QListWidget>(window(), "scripts_nav_view");
    ASSERT_EQ(scripts.count(), 1);
    EXPECT_EQ(scripts.item(0)->text(), QStringLiteral("New script"));
    auto& shown = testing::named_child<QStackedWidget>(window(), "scripts_nav_view_content");
    ASSERT_NE(shown.currentWidget(), nullptr);
    EXPECT_EQ(shown.currentWidget()->objectName(), QStringLiteral("script_page"));
}

}  // namespace
}  // namespace Skorvan
