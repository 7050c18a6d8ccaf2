// The settings page's test print in the Qt application, end to end into a PDF file: the page's
// logic, the Qt test print support (pipeline, printing canvas, Avery sheets as widgets) and the
// PDF print manager.

#include "platform/qt/pdf_print_manager.h"
#include "platform_qt/qt_test_application.h"
#include "printing_qt/pdf_tools.h"
#include "shell/app_settings_page_rig.h"
#include "shell/qt/qt_test_print_support.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <QImage>

namespace Skorvan {
namespace {

struct with_application {
    with_application() { testing::qt_test_application(); }
};

// The first column of the page, rendered at 96 dots per inch, that holds a dark dot.
int first_dark_column(const QImage& image)
{
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                return x;
            }
        }
    }
    return -1;
}

class settings_test_print_pdf_test : public ::testing::Test, private with_application {
protected:
    testing::temporary_folder folder;
    std::filesystem::path pdf = folder / "test_sheet.pdf";
    pdf_print_manager printing{pdf, QPageSize(QPageSize::A4)};
    qt_test_print_support test_prints{nullptr};
    testing::app_settings_page_rig rig;
};

TEST_F(settings_test_print_pdf_test, a_test_sheet_prints_one_borderless_page_of_black_labels)
{
    rig.page_printing = &printing;
    rig.page_test_prints = &test_prints;
    rig.make_page();
    rig.page->becomes_active();
    EXPECT_EQ(rig.view.test_print_visible, true);
    rig.choose("Avery J8165");
    rig.dialogs.script(content_dialog_result::primary);
    const auto done = rig.page->test_print_pressed();
    rig.finish();
    EXPECT_TRUE(done.ready());

    ASSERT_FALSE(printing.last_failure().has_value()) << *printing.last_failure();
    EXPECT_EQ(testing::pdf_page_count(pdf), 1);
    const auto png = folder / "sheet";
    testing::command_output("pdftoppm -r 96 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'");
    const QImage image(QString::fromStdString(png.string() + ".png"));
    ASSERT_FALSE(image.isNull());
    // Full page, no margins: the J8165 margin of 22 and the cell's padding of 8.
    EXPECT_NEAR(first_dark_column(image), 30, 1);
    rig.page->becomes_inactive();
}

}  // namespace
}  // namespace Skorvan
