// Report jobs printed end to end into PDF files: the pipeline, the printing canvas, the report
// pages as widgets and the PDF print manager, read back with pdfinfo and pdftotext.

#include "platform/qt/pdf_print_manager.h"
#include "platform/qt/qt_on_demand_print_element.h"
#include "platform/qt/qt_print_canvas.h"
#include "platform_qt/qt_test_application.h"
#include "printing/print_helper.h"
#include "printing/qt/qt_print_report_view_factory.h"
#include "printing/report_test_host.h"
#include "printing_qt/pdf_tools.h"
#include "support/temporary_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPageSize>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::wiring_connection;
using testing::pdf_page_count;
using testing::pdf_page_text;
using ::testing::HasSubstr;

// Positions count from 1 while part numbers, addresses and terminals count from 0. The 45th row
// has i = 44, so it reads Pos45 and CK-144, at address 2 (44 / 16) and terminal 12 (44 % 16). The
// tests search for these texts, so a change here must be carried into them.
std::vector<std::shared_ptr<wiring_connection>> wiring_rows(int count)
{
    std::vector<std::shared_ptr<wiring_connection>> rows;
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<wiring_connection>();
        row->set_position_name("Pos" + std::to_string(i + 1));
        row->set_firing_address(static_cast<std::uint16_t>(i / 16));
        row->set_cue_terminal(i % 16);
        row->set_material_part_number(std::string("CK-") + std::to_string(100 + i));
        row->set_material_calibre(30);
        row->set_material_description(std::string("Red peony cake"));
        rows.push_back(row);
    }
    return rows;
}

// Made before the fixture's widgets.
struct with_application {
    with_application() { testing::qt_test_application(); }
};

class report_pdf_test : public ::testing::Test, private with_application {
protected:
    // Prints the rows as a wiring report; the number of pages the pipeline made.
    std::size_t print(int row_count)
    {
        // The host starts with no rows, so they have to be in place before the job asks for its
        // pages. The PDF can be read as soon as show_print_ui() returns.
        host.rows = wiring_rows(row_count);
        helper.register_for_printing();
        helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});
        // The pages of the job stay on the canvas until the next one.
        return canvas.page_count();
    }

    testing::temporary_folder folder;
    // Built from folder, so it must stay declared after it, and before printing, which takes the
    // path.
    std::filesystem::path pdf = folder / "wiring.pdf";
    debug_log log;
    qt_print_canvas canvas;
    qt_print_report_view_factory views;
    testing::report_test_host<wiring_connection> host{log, views, {}, "Summer gala | Lakeside | Acme | 2024-07-01"};
    pdf_print_manager printing{pdf, QPageSize(QPageSize::A4)};
    // Declared last because it is built from the log, canvas, host and manager. Members are
    // destroyed in reverse order, so the helper goes before anything it was given.
    print_helper helper{log, canvas, host, printing};
};

TEST_F(report_pdf_test, a_wiring_report_prints_every_page_with_its_frame_and_cells)
{
    const std::size_t pages = print(45);

    // Stops the test before it reads a PDF that was not written. The message dereferences the
    // failure only when the assertion fails, which is exactly when there is one.
    ASSERT_FALSE(printing.last_failure().has_value()) << *printing.last_failure();
    ASSERT_EQ(host.completions.size(), 1U);
    EXPECT_EQ(host.completions.front(), print_task_completion::submitted);
    ASSERT_EQ(pages, 2U) << "45 rows at 40 a page";
    EXPECT_EQ(pdf_page_count(pdf), static_cast<int>(pages));

    std::string all_text;
    // PDF pages are numbered from 1. Frame texts are checked on each page, but cells only in the
    // collected text, because 40 rows fall on the first page and 5 on the second.
    for (std::size_t page = 1; page <= pages; ++page) {
        const std::string text = pdf_page_text(pdf, static_cast<int>(page));
        EXPECT_THAT(text, HasSubstr("Cue wiring"));
        EXPECT_THAT(text, HasSubstr("Summer gala | Lakeside | Acme | 2024-07-01"));
        EXPECT_THAT(text, HasSubstr("Page " + std::to_string(page) + " of " + std::to_string(pages)));
        EXPECT_THAT(text, HasSubstr("Firing address"));
        all_text += text;
    }
    // The space after Pos1 keeps it from matching Pos10 to Pos19. Pos45 and CK-144 both belong to
    // the last row, so they show that the second page was filled to its end.
    for (const char* cell : {"Pos1 ", "Pos45", "CK-144", "Red peony cake"}) {
        EXPECT_THAT(all_text, HasSubstr(cell));
    }
}

TEST_F(report_pdf_test, the_rows_a_page_holds_follow_from_the_height_of_its_grid)
{
    print(200);

    ASSERT_FALSE(host.pages.empty());
    auto* body = dynamic_cast<report_grid_body*>(host.pages.front()->get_body());
    ASSERT_NE(body, nullptr);
    // Header and rows together take 28 + 40 × 24 = 988 px of the page's height.
    const std::int32_t per_page = body->visible_rows_count();
    // An A4 page's grid holds 40 rows of 24 px below its 28 px header; 200 rows are five pages.
    EXPECT_EQ(per_page, 40);
    // 200 rows divide evenly by 40, so this also shows that a full last page is not followed by an
    // empty one.
    EXPECT_EQ(pdf_page_count(pdf), 5);
}

TEST_F(report_pdf_test, each_page_has_widgets_only_while_it_is_painted)
{
    ASSERT_EQ(print(200), 5U);

    // Looks only at the canvas's direct children, where widgets left over from painting a page
    // would show up.
    EXPECT_TRUE(canvas.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    for (const auto& page : host.pages) {
        auto* sheet = dynamic_cast<qt_on_demand_print_element*>(page->platform_element());
        ASSERT_NE(sheet, nullptr);
        EXPECT_FALSE(sheet->has_widgets());
    }
    // Shows that the pages really were painted, so the missing widgets above do not just mean that
    // nothing was drawn. Page 5 holds rows 161 to 200.
    EXPECT_THAT(pdf_page_text(pdf, 5), HasSubstr("Pos200"));
}

}  // namespace
}  // namespace Skorvan
