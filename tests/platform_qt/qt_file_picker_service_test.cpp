/*
 * Checks how file requests become Qt file dialogs and what the caller gets back. The first test
 * covers the filter functions alone; the others open a picker, steer the QFileDialog returned by
 * open_picker() directly, then accept or reject it. The completion collects a path for an accepted
 * picker and nullopt for a cancelled one. The service also remembers the folder of the last pick
 * for each kind of file, which decides where a later picker starts.
 */
#include "platform/qt/qt_file_picker_service.h"

#include "platform_qt/qt_test_application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;

TEST(file_picker_filters, become_qt_name_filters)
{
    // An open request folds its extensions into a single filter labelled Files, while a save
    // request keeps one labelled filter per choice, in the order given.
    EXPECT_EQ(open_name_filters(open_file_request{{".skf"}}), QStringList{QStringLiteral("Files (*.skf)")});
    EXPECT_EQ(open_name_filters(open_file_request{{".csv", ".txt"}}), QStringList{QStringLiteral("Files (*.csv *.txt)")});
    EXPECT_EQ(open_name_filters(open_file_request{{"*"}}), QStringList{QStringLiteral("Files (*)")});
    EXPECT_EQ(open_name_filters(open_file_request{}), QStringList{QStringLiteral("All files (*)")});

    save_file_request save;
    save.file_type_choices = {{"Skorvan script", {".sks"}}, {"Skorvan fire file", {".skf"}}};
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(save_name_filters(save),
              (QStringList{QStringLiteral("Skorvan script (*.sks)"), QStringLiteral("Skorvan fire file (*.skf)")}));
}

class qt_file_picker_service_test : public ::testing::Test {
protected:
    qt_file_picker_service_test()
    {
        // The process id keeps test runs going on at the same time out of each other's folders;
        // tests within one process reuse the path in turn.
        folder = std::filesystem::temp_directory_path() / ("skorvan_picker_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the file is on disk before a
        // picker in ExistingFile mode has to accept it.
        std::ofstream(folder / "show.skf") << "x";
    }
    ~qt_file_picker_service_test() override
    {
        // Runs before the members are destroyed, so deferred deletes of closed dialogs are handled
        // before the folder they may be showing is removed.
        testing::process_posted_events();
        std::filesystem::remove_all(folder);
    }

    QApplication& app = testing::qt_test_application();  // before any widget
    QWidget window;
    qt_file_picker_service pickers{&window};
    std::filesystem::path folder;
    std::vector<picked_path> results;
    // Takes the path by value and moves it into the list; a cancelled picker adds an entry too, so
    // the size of the list counts answers.
    file_picker_service::completion record = [this](picked_path p) { results.push_back(std::move(p)); };
};

TEST_F(qt_file_picker_service_test, an_accepted_open_picker_gives_the_chosen_file)
{
    pickers.pick_open_file(open_file_request{{".skf"}}, record);
    QFileDialog* dialog = pickers.open_picker();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->setDirectory(QString::fromStdString(folder.string()));
    dialog->selectFile(QString::fromStdString((folder / "show.skf").string()));
    // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
    // through the base still runs the file dialog's own handling of the selection.
    static_cast<QDialog*>(dialog)->accept();
    EXPECT_THAT(results, ElementsAre(picked_path(folder / "show.skf")));
}

TEST_F(qt_file_picker_service_test, a_cancelled_picker_gives_nothing)
{
    pickers.pick_folder(folder_request{}, record);
    ASSERT_NE(pickers.open_picker(), nullptr);
    EXPECT_EQ(pickers.open_picker()->fileMode(), QFileDialog::Directory);
    pickers.open_picker()->reject();
    // Cancelling calls the completion once with no path, so the caller is not left waiting.
    EXPECT_THAT(results, ElementsAre(std::nullopt));
}

TEST_F(qt_file_picker_service_test, a_save_picker_offers_the_name_and_adds_the_extension)
{
    save_file_request save;
    save.suggested_file_name = "new show";
    save.file_type_choices = {{"Skorvan script", {".sks"}}};
    pickers.pick_save_file(save, record);
    QFileDialog* dialog = pickers.open_picker();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The suffix is held without its dot. Qt appends it to a name that has none, which turns "new
    // show" into "new show.sks".
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("sks"));
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Skorvan script (*.sks)")});
    dialog->reject();
}

TEST_F(qt_file_picker_service_test, a_picker_opens_in_the_library_it_names)
{
    EXPECT_EQ(start_folder(picker_start_location::unspecified), start_folder(picker_start_location::documents_library))
        << "a picker that names no library opens in the documents folder, not the working folder";
    for (const auto location : {picker_start_location::documents_library, picker_start_location::pictures_library}) {
        const QString expected = start_folder(location);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_TRUE(QDir(expected).exists()) << expected.toStdString() << ": a missing library opens the home folder";
        open_file_request request{{".skx"}, location};
        pickers.pick_open_file(request, record);
        ASSERT_NE(pickers.open_picker(), nullptr);
        // Both sides go through QDir, so a difference in how the path is written does not fail the
        // comparison.
        EXPECT_EQ(pickers.open_picker()->directory().absolutePath(), QDir(expected).absolutePath());
        pickers.open_picker()->reject();
        testing::process_posted_events();
    }
}

TEST_F(qt_file_picker_service_test, a_picker_opens_where_its_kind_of_file_was_last_picked)
{
    const QString documents = QDir(start_folder(picker_start_location::documents_library)).absolutePath();
    pickers.pick_open_file(open_file_request{{".skf"}}, record);
    ASSERT_NE(pickers.open_picker(), nullptr);
    // Each fixture has a new service, and this expects it to start with no remembered folder even
    // if an earlier test in the same run picked a .skf file.
    EXPECT_EQ(pickers.open_picker()->directory().absolutePath(), documents) << "nothing picked yet: the documents folder";
    pickers.open_picker()->setDirectory(QString::fromStdString(folder.string()));
    pickers.open_picker()->selectFile(QString::fromStdString((folder / "show.skf").string()));
    // Only an accepted pick gives the service a folder to remember; the pickers after this one are
    // rejected.
    static_cast<QDialog*>(pickers.open_picker())->accept();
    testing::process_posted_events();

    save_file_request save;
    save.suggested_file_name = "copy";
    // Shares .skf with the open request above but not its dialog type, so the remembered folder
    // has to follow the extension across open and save.
    save.file_type_choices = {{"Skorvan fire file", {".skf"}}};
    pickers.pick_save_file(save, record);
    ASSERT_NE(pickers.open_picker(), nullptr);
    EXPECT_EQ(pickers.open_picker()->directory().absolutePath(), QDir(QString::fromStdString(folder.string())).absolutePath())
        << "the same kind of file starts where it was last picked";
    pickers.open_picker()->reject();
    testing::process_posted_events();

    pickers.pick_open_file(open_file_request{{".csv"}}, record);
    ASSERT_NE(pickers.open_picker(), nullptr);
    EXPECT_EQ(pickers.open_picker()->directory().absolutePath(), documents) << "another kind keeps its own start";
    pickers.open_picker()->reject();
    testing::process_posted_events();
}

}  // namespace
}  // namespace Skorvan
