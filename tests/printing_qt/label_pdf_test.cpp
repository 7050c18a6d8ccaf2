// Label jobs printed end to end into PDF files: the pipeline, the printing canvas, the label
// sheets, cells and contents as widgets and the PDF print manager, read back with pdfinfo,
// pdftotext and pdftoppm.

#include "model/application_settings_utils.h"
#include "platform/qt/pdf_print_manager.h"
#include "platform/qt/qt_print_canvas.h"
#include "platform/qt/qt_print_element.h"
#include "platform_qt/qt_test_application.h"
#include "printing/label_test_host.h"
#include "printing/material_position_al_j8165.h"
#include "printing/print_helper.h"
#include "printing/qt/qt_label_view_factory.h"
#include "printing/wiring_connection_al_l7654.h"
#include "printing_qt/pdf_tools.h"
#include "support/temporary_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPageSize>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using namespace DataModels;
using testing::command_output;
using testing::pdf_page_count;
using testing::pdf_page_text;
using ::testing::HasSubstr;
using ::testing::Not;

// Prints jobs through the print helper, the canvas and the PDF print manager, then checks both the
// file on disk and the page widgets the test host kept. A test first gives the host a job, then
// calls print() to write the PDF, and only after that reads it back with the command line tools.
// This struct is a base of the fixture so that the Qt application exists before the fixture's
// members are built.
struct with_application {
    with_application() { testing::qt_test_application(); }
};

// The canvas member is a QWidget, which Qt refuses to create without an application. Bases are
// constructed before members, so moving with_application into a later member would break every
// test here.
class label_pdf_test : public ::testing::Test, private with_application {
protected:
    // Prints the job the host holds and expects exactly one completion, so a test can call it
    // once. A failed ASSERT leaves only this function; the test is marked as failed, but the
    // caller still goes on to read the PDF.
    void print(print_helper_print_ids id)
    {
        helper.register_for_printing();
        helper.show_print_ui("Skorvan labels", id, [] {});
        ASSERT_FALSE(printing.last_failure().has_value()) << *printing.last_failure();
        ASSERT_EQ(host.completions.size(), 1U);
        EXPECT_EQ(host.completions.front(), print_task_completion::submitted);
    }

    // Joins the text of pages 1 to `pages`, for checks that don't care which sheet a label landed
    // on.
    std::string all_text(int pages) const
    {
        std::string text;
        for (int page = 1; page <= pages; ++page) {
            text += pdf_page_text(pdf, page);
        }
        return text;
    }

    // Members are built from top to bottom and destroyed in reverse. The PDF path needs the
    // folder, the host needs the log, settings and views, and the helper comes last because it is
    // built from four of the others.
    testing::temporary_folder folder;
    std::filesystem::path pdf = folder / "labels.pdf";
    debug_log log;
    std::shared_ptr<application_settings> settings = application_settings_utils::default_settings();
    qt_label_view_factory views;
    qt_print_canvas canvas;
    testing::label_test_host host{log, *settings, views};
    pdf_print_manager printing{pdf, QPageSize(QPageSize::A4)};
    print_helper helper{log, canvas, host, printing};
};

TEST_F(label_pdf_test, forty_five_wiring_labels_print_on_two_l7654_sheets)
{
    // The index is 0-based: the last label has index 44, which gives Pos45, firing address 44 / 16
    // = 2, cue 44 % 16 = 12 and part number CK-144.
    host.label_job(avery_sheet_kind::l7654, 45, 0, [this](std::size_t index) {
        wiring_connection connection;
        connection.set_position_name("Pos" + std::to_string(index + 1));
        connection.set_firing_address(static_cast<std::uint16_t>(index / 16));
        connection.set_cue_terminal(static_cast<std::int32_t>(index % 16));
        connection.set_material_part_number(std::string("CK-") + std::to_string(100 + index));
        connection.set_material_calibre(30);
        auto label = std::make_unique<wiring_connection_al_l7654>(views);
        label->set_data(connection);
        return label;
    });
    print(PRINT_ID_WIRING_LABELS);

    EXPECT_EQ(pdf_page_count(pdf), 2);
    const std::string text = all_text(2);
    for (const char* expected : {"Pos1", "Pos45", "CK-100", "CK-144", "30mm"}) {
        EXPECT_THAT(text, HasSubstr(expected));
    }
    // The first sheet takes 40 labels, so Pos40 fills its last cell and the second page begins
    // with Pos41.
    EXPECT_THAT(pdf_page_text(pdf, 2), Not(HasSubstr("Pos40 ")));
}

TEST_F(label_pdf_test, material_position_labels_leave_the_skipped_cells_of_the_first_sheet_empty)
{
    auto where = std::make_shared<position>();
    where->set_position_name("Front 3");
    auto material = std::make_shared<material_item>();
    material->set_description(std::string("Gold willow cake"));
    // Three skipped cells and 17 labels take 20 cells. At 8 cells a sheet that is three sheets,
    // holding 5, 8 and 4 labels.
    host.label_job(avery_sheet_kind::j8165, 17, 3, [&](std::size_t index) {
        cue fired;
        fired.set_position(where);
        // Each label gets its own copy, so giving it a part number leaves the shared material and
        // the earlier labels unchanged.
        auto numbered = std::make_shared<material_item>(*material);
        numbered->set_part_number(std::string("MP-") + std::to_string(index + 1));
        fired.set_material(numbered);
        auto label = std::make_unique<material_position_al_j8165>(views);
        label->set_data(fired, "Summer gala | Lakeside");
        return label;
    });
    print(PRINT_ID_MATERIAL_POSITION_LABELS);

    EXPECT_EQ(pdf_page_count(pdf), 3);
    ASSERT_EQ(host.pages.size(), 3U);
    QWidget* first_sheet = widget_of(*host.pages[0]);
    ASSERT_NE(first_sheet, nullptr);
    const auto cells = first_sheet->findChildren<QWidget*>("avery_label_j8165");
    ASSERT_EQ(cells.size(), 8);
    // A skipped cell still exists as a widget and holds its place on the sheet; it just has no
    // content inside.
    for (int empty = 0; empty < 3; ++empty) {
        EXPECT_EQ(cells[empty]->findChild<QWidget*>("label_content"), nullptr) << empty;
    }
    EXPECT_EQ(first_sheet->findChildren<QWidget*>("label_content").size(), 5);
    const std::string text = all_text(3);
    for (const char* expected : {"MP-1", "MP-17", "Gold willow cake", "Summer gala | Lakeside", "Front 3"}) {
        EXPECT_THAT(text, HasSubstr(expected));
    }
    // The first sheet has 8 - 3 = 5 cells left for labels, so MP-5 is its last and MP-6 opens the
    // second sheet.
    EXPECT_THAT(pdf_page_text(pdf, 1), HasSubstr("MP-5"));
    EXPECT_THAT(pdf_page_text(pdf, 1), Not(HasSubstr("MP-6")));
}

TEST_F(label_pdf_test, the_test_sheet_prints_to_the_paper_edge_with_its_first_rectangle_30_dips_in)
{
    host.test_sheet("Avery J8165");
    print(PRINT_ID_NONE);

    EXPECT_EQ(pdf_page_count(pdf), 1);
    ASSERT_EQ(host.descriptions.size(), 1U);
    // Borderless: the printable area is the whole sheet.
    EXPECT_EQ(host.descriptions[0].imageable_rect.x, 0.0);
    EXPECT_EQ(host.descriptions[0].imageable_rect.y, 0.0);
    EXPECT_NEAR(host.descriptions[0].imageable_rect.width, host.descriptions[0].page_size.width, 1e-6);

    QWidget* sheet = widget_of(*host.pages.at(0));
    ASSERT_NE(sheet, nullptr);
    const auto rectangles = sheet->findChildren<QWidget*>("label_rectangle");
    ASSERT_EQ(rectangles.size(), 8);
    // mapTo gives the corner in sheet coordinates, whatever widgets lie between the rectangle and
    // the sheet.
    EXPECT_EQ(rectangles.front()->mapTo(sheet, QPoint(0, 0)), QPoint(30, 60));

    // On paper: the first dark column of the page, rendered at 96 dots per inch, is 30 dots in.
    const auto png = folder / "sheet";
    // With -singlefile no page number is added to the name, and pdftoppm appends .png itself, so
    // the path is passed without it.
    command_output("pdftoppm -r 96 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'");
    QImage image(QString::fromStdString(png.string() + ".png"));
    ASSERT_FALSE(image.isNull());
    int first_dark = -1;
    // Columns are searched from the left until one has a pixel darker than mid-grey. The break
    // leaves only the inner loop; the outer condition then ends the search. A blank page leaves
    // -1, which fails the check below.
    for (int x = 0; x < image.width() && first_dark < 0; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                first_dark = x;
                break;
            }
        }
    }
    // One dot of tolerance allows for rounding where the line's edge falls between two dots.
    EXPECT_NEAR(first_dark, 30, 1);
}

}  // namespace
}  // namespace Skorvan
