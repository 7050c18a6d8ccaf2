// The Qt print managers as the print pipeline meets them: the printer's page layout, borderless
// sheets, the preview dialog's ends, and the error the user sees.

#include "platform/qt/pdf_print_manager.h"
#include "platform/qt/qt_print_canvas.h"
#include "platform/qt/qt_print_document.h"
#include "platform/qt/qt_print_manager.h"
#include "platform_qt/qt_test_application.h"
#include "printing/print_helper.h"
#include "printing/qt/qt_print_report_view_factory.h"
#include "printing/report_test_host.h"
#include "support/scripted_content_dialog_service.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPageSize>
#include <QPrinter>
#include <QTimer>

#include <memory>

namespace Skorvan {
namespace {

using DataModels::wiring_connection;

// As a base class this is constructed before the fixture's members, so qt_test_application() has
// run by the time the canvas, the view factory and the host are built. Qt needs its application
// object to exist before the first widget.
struct with_application {
    with_application() { testing::qt_test_application(); }
};

// Each row is a separate default-built object rather than one pointer repeated. Blank rows are
// enough because the tests here look at page counts and completions, never at cell text. A count
// of zero gives an empty report.
std::vector<std::shared_ptr<wiring_connection>> rows(int count)
{
    std::vector<std::shared_ptr<wiring_connection>> made;
    for (int i = 0; i < count; ++i) {
        made.push_back(std::make_shared<wiring_connection>());
    }
    return made;
}

class qt_print_manager_test : public ::testing::Test, private with_application {
protected:
    debug_log log;
    qt_print_canvas canvas;
    qt_print_report_view_factory views;
    // Declared after log and views because members are initialized in declaration order and the
    // host is built from both. The 60 rows have to overflow one page, since the cancel test
    // expects at least two.
    testing::report_test_host<wiring_connection> host{log, views, rows(60), "Gala"};
    testing::scripted_content_dialog_service dialogs;
};

TEST_F(qt_print_manager_test, the_page_description_is_the_printers_page_layout_in_device_independent_pixels)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 20, 10, 20), QPageLayout::Millimeter);
    qt_print_task_options options(printer);

    // Millimetres become pixels at 96 to the inch: 210 mm is 793.7 px wide, and the 10 mm left
    // margin puts the imageable area at 37.8 px. Its height is 297 less two 20 mm margins, so 257
    // mm or 971.3 px. A4 in whole points is 595 wide, which gives 793.3 px, and the tolerances
    // absorb that difference.
    const print_page_description framed = options.get_page_description(0);
    EXPECT_NEAR(framed.page_size.width, 210 / 25.4 * 96, 0.5);
    EXPECT_NEAR(framed.page_size.height, 297 / 25.4 * 96, 1.0);
    EXPECT_NEAR(framed.imageable_rect.x, 10 / 25.4 * 96, 0.5);
    EXPECT_NEAR(framed.imageable_rect.height, 257 / 25.4 * 96, 1.0);  // Qt keeps A4 in whole points
    // The dpi stays the printer's own resolution, although the sizes above are in 96 dpi pixels.
    EXPECT_EQ(framed.dpi_x, static_cast<std::uint32_t>(printer.resolution()));

    // The description has to be asked for again after the change, as framed is a copy taken
    // earlier. Without a border the imageable area equals the whole sheet, despite the margins
    // still set on the printer.
    options.set_bordering(print_bordering::borderless);
    const print_page_description borderless = options.get_page_description(0);
    EXPECT_EQ(options.bordering(), print_bordering::borderless);
    EXPECT_DOUBLE_EQ(borderless.imageable_rect.width, borderless.page_size.width);
    EXPECT_DOUBLE_EQ(borderless.imageable_rect.height, borderless.page_size.height);
}

TEST_F(qt_print_manager_test, nothing_to_print_shows_the_print_error_and_logs_through_the_pipeline)
{
    qt_print_manager printing(dialogs, nullptr);
    // Unlike in the other tests, register_for_printing() is not called on this helper, and that is
    // what leaves the job with nothing to print.
    print_helper helper(log, canvas, host, printing);
    bool done = false;
    helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [&done] { done = true; });

    // The callback runs even though the job failed, and before show_print_ui() returns, since no
    // event loop is run in between.
    EXPECT_TRUE(done);
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown().front().title, "Print error");
    EXPECT_EQ(dialogs.shown().front().content, "Unable to print.");
    EXPECT_EQ(dialogs.shown().front().close_button_text, "Dismiss");
}

TEST_F(qt_print_manager_test, closing_the_preview_cancels_the_task_after_it_was_paginated)
{
    qt_print_manager printing(dialogs, nullptr);
    print_helper helper(log, canvas, host, printing);
    helper.register_for_printing();
    QString title;
    // The preview is modal: the user closes it once it shows the pages.
    QTimer closer;
    // The slot runs inside the preview's own event loop, while show_print_ui() below is still
    // waiting. Waiting for host.pages to fill makes sure the cancel comes after pagination. The
    // title is copied here because the dialog has been closed by the time the checks run.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(window);
            if (dialog != nullptr && dialog->objectName() == "print_preview_dialog" && dialog->isVisible() &&
                !host.pages.empty()) {
                title = dialog->windowTitle();
                dialog->reject();
            }
        }
    });
    // The timer must be running before the call below, which does not return until the preview is
    // closed.
    closer.start(10);
    helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});
    closer.stop();

    EXPECT_EQ(title, "Skorvan Wiring report");
    ASSERT_EQ(host.completions.size(), 1U);
    // Closing the preview is reported as a cancel, not as an error, so no message is shown to the
    // user, and the pages already made stay counted on the canvas.
    EXPECT_EQ(host.completions.front(), print_task_completion::canceled);
    EXPECT_GE(canvas.page_count(), 2U);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(qt_print_manager_test, a_pdf_that_cannot_be_written_fails_the_task)
{
    // The file's folder does not exist, so opening the PDF for writing fails. The host must still
    // hear of the end exactly once, as failed, and the manager keeps the reason.
    pdf_print_manager printing("/nonexistent-folder/report.pdf");
    print_helper helper(log, canvas, host, printing);
    helper.register_for_printing();
    helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});

    ASSERT_EQ(host.completions.size(), 1U);
    EXPECT_EQ(host.completions.front(), print_task_completion::failed);
    EXPECT_TRUE(printing.last_failure().has_value());
}

TEST_F(qt_print_manager_test, a_pipeline_gone_before_the_job_ends_abandons_it)
{
    testing::temporary_folder folder;
    pdf_print_manager printing(folder / "report.pdf");
    // The host's page goes away while the job is being built.
    struct leaving_host final : print_helper_interface {
        // Set only after both objects exist, because the helper's constructor needs the host
        // first. It must be set before printing starts, as print_helper_get_page() dereferences
        // it.
        print_helper* helper = nullptr;
        std::vector<print_task_completion> completions;
        void print_helper_completed(print_helper&, print_helper_print_ids, print_task_completion c) override
        {
            completions.push_back(c);
        }
        std::shared_ptr<print_page> print_helper_get_page(print_helper&, print_helper_print_ids, print_page*) override
        {
            // Unregisters from within the pipeline's own request for a page, so the helper has to
            // cope with losing its registration in the middle of a call. The null return means
            // there is no page to go on with.
            helper->unregister();
            return nullptr;
        }
        void print_helper_populate_page(print_helper&, print_helper_print_ids, print_page&, double, double,
                                        const print_page_description&, print_page*) override
        {
        }
        void print_helper_post_process_page(print_helper&, print_helper_print_ids, print_page&, std::int32_t,
                                            std::int32_t) override
        {
        }
        void print_helper_options_set(print_helper&, print_helper_print_ids, print_task&) override {}
    } leaving;
    print_helper leaving_helper(log, canvas, leaving, printing);
    leaving.helper = &leaving_helper;
    leaving_helper.register_for_printing();
    leaving_helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});

    // Leaving in the middle of a job still yields one completion, and it is abandoned rather than
    // failed or canceled.
    ASSERT_EQ(leaving.completions.size(), 1U);
    EXPECT_EQ(leaving.completions.front(), print_task_completion::abandoned);
}

}  // namespace
}  // namespace Skorvan
