/*
 * Checks that the HTML view shows a string of markup between its two navigation callbacks, and
 * that it loads nothing the markup refers to. Everything happens within navigate_to_string, so the
 * tests need no event loop.
 */
#include "platform/qt/html_view.h"

#include "platform_qt/qt_test_application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTextDocument>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;

TEST(html_view, renders_the_text_between_the_two_navigation_steps)
{
    QApplication& app = testing::qt_test_application();
    (void)app;
    html_view view;
    std::vector<std::string> steps;
    view.navigation_starting = [&] { steps.push_back("starting"); };
    // Reads the text inside the callback, which proves that the document is already in place when
    // completion is reported.
    view.navigation_completed = [&] { steps.push_back("completed:" + view.toPlainText().trimmed().toStdString()); };

    view.navigate_to_string("<html><body><table><tr><td>BRANNOCK</td></tr></table></body></html>");

    EXPECT_THAT(steps, ElementsAre("starting", "completed:BRANNOCK"));
}

TEST(html_view, reads_no_resource_the_html_names)
{
    QApplication& app = testing::qt_test_application();
    (void)app;
    const auto picture = std::filesystem::temp_directory_path() / "html_view_test_picture.svg";
    // The temporary stream closes at the end of this statement, so the complete file is on disk
    // before the view sees its name.
    std::ofstream(picture) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
    html_view view;

    view.navigate_to_string("<img src=\"file://" + picture.string() + "\"><link rel=stylesheet href=\"http://127.0.0.1:1/x.css\">");

    // The picture exists and is readable, so an empty resource means it was not loaded, rather
    // than not found.
    EXPECT_TRUE(view.document()
                    ->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(QString::fromStdString(picture.string())))
                    .toByteArray()
                    .isEmpty());
    EXPECT_FALSE(view.openLinks());
    std::filesystem::remove(picture);
}

}  // namespace
}  // namespace Skorvan
