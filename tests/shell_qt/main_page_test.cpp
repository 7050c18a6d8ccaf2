// The application started headless on a scratch local folder, with pages that record what they
// are told and dialogs answered by script.
#include "shell/qt/app.h"
#include "shell/main_page.h"
#include "shell/qt/main_page_view.h"

#include "model/application_settings.h"
#include "platform_qt/qt_test_application.h"
#include "support/scripted_content_dialog_service.h"
#include "shell_qt/recording_top_page_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

// Starts the whole application headless and watches it from outside, through its window's widgets
// and the recording page factory. launch() only constructs and starts the App; the default files
// are read and the pages built in posted events, so a test calls finish_loading(), or runs the
// event loop, before it looks at pages. Choices made in the list then show up in the header and in
// the pages' journal. Worker threads are counted by the entries of /proc/self/task, one for each
// thread of the process, which ties that test to Linux.
std::size_t running_threads()
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                                  std::filesystem::directory_iterator()));
}

// Read in binary so the bytes compare exactly; a file that is empty or cannot be opened gives an
// empty string.
std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class main_page_test : public ::testing::Test {
protected:
    main_page_test()
    {
        data_dir = std::filesystem::temp_directory_path() / ("skorvan_main_page_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would bring its files along, and
        // the empty-folder test relies on finding none.
        std::filesystem::remove_all(data_dir);
        std::filesystem::create_directories(data_dir);
        ::setenv("SKORVAN_DATA_DIR", data_dir.c_str(), 1);
    }
    ~main_page_test() override
    {
        // The App goes first, then the events it left behind are run, and only after that do the
        // variable and the folder disappear.
        app.reset();
        testing::process_posted_events();
        ::unsetenv("SKORVAN_DATA_DIR");
        std::filesystem::remove_all(data_dir);
    }

    void launch()
    {
        // The services not listed keep their default values.
        app = std::make_unique<App>(app_services{&pages, &dialogs});
        app->OnLaunched();
    }

    // Runs the posted start-up work: the default files are read and the pages built.
    void finish_loading() { testing::process_posted_events(); }

    // Needs launch() first, as the list is looked up in the App's view and dereferenced without a
    // check; header() has the same condition.
    QListWidget& nav_list() const { return *app->view()->findChild<QListWidget*>(QStringLiteral("nav_view")); }
    QLabel& header() const { return *app->view()->findChild<QLabel*>(QStringLiteral("nav_view_header")); }

    // Making the item current sends the list's change signal as a user's choice would. The
    // assertion guards front(), but on failure it leaves only this helper and the calling test
    // goes on.
    void choose(const QString& text)
    {
        const auto found = nav_list().findItems(text, Qt::MatchExactly);
        ASSERT_THAT(found, SizeIs(1)) << text.toStdString();
        nav_list().setCurrentItem(found.front());
    }

    // First member, so the Qt application exists before everything else in the fixture.
    QApplication& qt = testing::qt_test_application();
    std::filesystem::path data_dir;
    testing::recording_top_page_factory pages;
    testing::scripted_content_dialog_service dialogs;
    // Last member, because it holds pointers to pages and dialogs above.
    std::unique_ptr<App> app;
};

TEST_F(main_page_test, on_an_empty_folder_the_pages_get_the_built_in_defaults)
{
    launch();
    EXPECT_TRUE(pages.built.empty()) << "pages are built only once the window is shown";
    finish_loading();

    EXPECT_THAT(pages.built,
                ElementsAre("InterfaceUnitsPage", "FiringUnitsPage", "ScriptEditingPage", "FiringPage", "AppSettingsPage"));
    ASSERT_NE(pages.material_groups, nullptr);
    ASSERT_EQ(pages.material_groups->size(), 32u);
    ASSERT_EQ(pages.position_groups->size(), 32u);
    // The position in the list and the group number must agree, from 0 to 31.
    for (std::size_t i = 0; i < 32; ++i) {
        EXPECT_EQ((*pages.material_groups)[i]->group_number(), static_cast<std::int32_t>(i));
        EXPECT_EQ((*pages.position_groups)[i]->group_number(), static_cast<std::int32_t>(i));
    }
    EXPECT_TRUE(pages.materials->material_items.empty());
    // Filling in defaults does not count as a change that has to be saved.
    EXPECT_FALSE(pages.materials->save_needed);
    EXPECT_TRUE(pages.clipboard->empty());
    ASSERT_EQ(pages.settings->labels_settings.size(), 2u);
    EXPECT_EQ(pages.settings->labels_settings[0]->label_type(), "Avery L7654");
    EXPECT_EQ(pages.settings->labels_settings[1]->label_type(), "Avery J8165");
    for (const auto& label : pages.settings->labels_settings) {
        EXPECT_EQ(label->top_adj_mm(), 0.0);
        EXPECT_EQ(label->left_adj_mm(), 0.0);
    }
    EXPECT_THAT(pages.journal, ElementsAre("interface_units.active")) << "the first item's page is shown at start";
    EXPECT_EQ(nav_list().currentRow(), 0) << "and the list shows its item chosen";
    EXPECT_EQ(dialogs.shown().size(), 0u) << "the main page shows no dialog of its own";
}

TEST_F(main_page_test, every_page_holds_the_same_shared_objects)
{
    launch();
    finish_loading();
    // One of each, seen by every page that takes it.
    EXPECT_THAT(pages.calib_seen, SizeIs(1));
    // Three pages take the multiplexer, the two unit pages and the firing page, so one made
    // separately for each could not leave a single entry.
    EXPECT_THAT(pages.mux_seen, SizeIs(1));
    EXPECT_THAT(pages.fsk_seen, SizeIs(1));
    EXPECT_THAT(pages.smpte_seen, SizeIs(1));
    EXPECT_THAT(pages.settings_seen, SizeIs(1));
    // Shared by the firing units page and the firing page: a unit added on one must be there for
    // the other.
    EXPECT_THAT(pages.firing_lists_seen, SizeIs(1));
    EXPECT_THAT(pages.interface_lists_seen, SizeIs(1));
}

TEST_F(main_page_test, the_five_items_switch_pages_telling_the_old_page_first)
{
    launch();
    EXPECT_FALSE(nav_list().isEnabled()) << "no choice before the pages exist";
    finish_loading();
    EXPECT_TRUE(nav_list().isEnabled());

    ASSERT_EQ(nav_list().count(), 5);
    const char* names[] = {"nav_view_item_iu", "nav_view_item_fu", "nav_view_item_se", "nav_view_item_fr",
                           "nav_view_item_settings"};
    const char* texts[] = {"Interface units", "Firing units", "Design", "Firing", "Settings & Tools"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(nav_list().item(i)->text().toStdString(), texts[i]);
        EXPECT_EQ(nav_list().item(i)->data(Qt::UserRole).toString().toStdString(), names[i]);
        EXPECT_FALSE(nav_list().item(i)->icon().isNull()) << texts[i];
    }

    struct step {
        const char* item;
        const char* header;  // nullptr: no header at all
    };
    EXPECT_EQ(header().text().toStdString(), "Manage Interface Units") << "the first item's page is shown at start";
    // The walk starts at the second item because the first is already current, and choosing it
    // again would change nothing. It comes last, to show that a page can be returned to.
    const step steps[] = {
        {"Firing units", "Manage Firing Units"}, {"Design", nullptr},
        {"Firing", "Testing and Firing the show"},     {"Settings & Tools", "Application settings and tools"},
        {"Interface units", "Manage Interface Units"},
    };
    for (const step& s : steps) {
        choose(QString::fromUtf8(s.item));
        // Without a header the label is hidden, and its text is not checked since it no longer
        // matters.
        if (s.header == nullptr) {
            EXPECT_TRUE(header().isHidden()) << s.item;
        } else {
            EXPECT_FALSE(header().isHidden()) << s.item;
            EXPECT_EQ(header().text().toStdString(), s.header);
        }
    }
    // One entry from the start and two for each of the five choices make eleven, each "inactive"
    // ahead of the next "active".
    EXPECT_THAT(pages.journal,
                ElementsAre("interface_units.active", "interface_units.inactive", "firing_units.active",
                            "firing_units.inactive", "design.active", "design.inactive", "firing.active", "firing.inactive",
                            "settings.active", "settings.inactive", "interface_units.active"));
    auto* content = app->view()->findChild<QStackedWidget*>(QStringLiteral("nav_view_content"));
    ASSERT_NE(content, nullptr);
    // Compares the two states instead of expecting true, so the check does not depend on whether
    // the window is visible.
    EXPECT_EQ(content->currentWidget()->isVisible(), app->window()->isVisible());
}

TEST_F(main_page_test, the_workers_run_from_construction_and_stop_when_the_window_closes)
{
    // Taken once the Qt application exists, so threads already running by then are in the baseline
    // and only the App's own are counted as added.
    const std::size_t before = running_threads();
    launch();
    finish_loading();
    // The firing-unit multiplexer's worker and the two timecode clocks' pollers.
    EXPECT_EQ(running_threads(), before + 3);

    app->window()->close();
    // Read straight after close() while the App still lives: the workers must have ended by the
    // time close() returns, not at destruction.
    EXPECT_EQ(running_threads(), before);
}

TEST_F(main_page_test, an_unreadable_default_file_is_kept_aside_and_the_defaults_are_used)
{
    const std::string damaged = "this is not a safety-group file %%%";
    const auto groups_file = data_dir / "material_safety_group_defaults.sksg";
    // The temporary stream closes at the end of the statement, so the damaged text is on disk
    // before the launch reads it.
    std::ofstream(groups_file, std::ios::binary) << damaged;
    std::ofstream(data_dir / "application_settings.skas", std::ios::binary) << damaged;

    launch();
    finish_loading();

    ASSERT_EQ(pages.built.size(), 5u) << "the page starts anyway";
    ASSERT_EQ(pages.material_groups->size(), 32u);
    ASSERT_EQ(pages.settings->labels_settings.size(), 2u);
    std::vector<std::filesystem::path> kept_aside;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir)) {
        // Matches on part of the name, whatever stands before or after it.
        if (entry.path().filename().string().find(".unreadable") != std::string::npos) {
            kept_aside.push_back(entry.path());
        }
    }
    // Two files were damaged, so two are set aside, each with its content unchanged.
    ASSERT_THAT(kept_aside, SizeIs(2));
    for (const auto& path : kept_aside) {
        EXPECT_EQ(file_text(path), damaged) << path;
    }
    EXPECT_EQ(dialogs.shown().size(), 0u) << "a damaged default file is no reason for a message";
}

TEST_F(main_page_test, a_second_launch_only_brings_the_window_forward)
{
    launch();
    finish_loading();
    QMainWindow* first_window = app->window();
    app->OnLaunched();
    finish_loading();
    // The same pointer means no second window; five items and five built pages mean the start-up
    // work was not repeated, which would have given ten.
    EXPECT_EQ(app->window(), first_window);
    EXPECT_EQ(nav_list().count(), 5);
    EXPECT_EQ(pages.built.size(), 5u);
}

TEST_F(main_page_test, a_page_that_cannot_be_built_ends_the_run_with_a_failure)
{
    pages.failing_page = "FiringPage";
    // Scripted before the launch, because the failure message asks for its answer while the event
    // loop runs.
    dialogs.script(content_dialog_result::none);
    launch();
    // Should the failure not end the loop, the test fails instead of hanging.
    QTimer::singleShot(std::chrono::seconds(10), [] { QCoreApplication::exit(99); });
    // The loop runs the posted start-up work here in place of finish_loading(), since an exit code
    // can be returned only by a loop that is running.
    const int code = QCoreApplication::exec();

    EXPECT_EQ(code, 1);
    EXPECT_EQ(app->exit_code(), 1);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].content, "Failed to load Page FiringPage");
    // The failing page is noted as asked for, and the settings page after it is never requested.
    EXPECT_THAT(pages.built, ElementsAre("InterfaceUnitsPage", "FiringUnitsPage", "ScriptEditingPage", "FiringPage"));
}

}  // namespace
}  // namespace Skorvan
