// The report page as widgets on the printing canvas: its named elements, what the logic's texts
// and sizes do to them, and how the canvas keeps, lays out and lets go of its sheets.

#include "model/debug_log.h"
#include "platform/qt/qt_on_demand_print_element.h"
#include "platform/qt/qt_print_canvas.h"
#include "platform_qt/qt_test_application.h"
#include "printing/print_body_reports.h"
#include "printing/qt/qt_print_body_view.h"
#include "printing/qt/qt_print_report_view_factory.h"
#include "printing/qt/report_grid_widget.h"
#include "printing/report_jobs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

// Compares report pages with the widgets that show them. A page on the canvas can be measured
// without keeping widgets; asking for its widget builds them, and let_go_of_widgets() drops them
// again while the page keeps its row count. The tests set the page and body grid sizes before the
// layout, because the number of rows follows from them. The last test works on a grid widget
// alone, with no page or canvas. The struct here provides the Qt application before the fixture
// creates its canvas.
struct with_application {
    with_application() { testing::qt_test_application(); }
};

class print_pages_view_test : public ::testing::Test, private with_application {
protected:
    // Makes a page that isn't on a canvas yet. The description goes into the header, so each extra
    // line in it takes height away from the grid. The job is dereferenced directly, so its id must
    // be a known one.
    std::shared_ptr<print_report> wiring_page(const std::string& description = "Gala")
    {
        return make_report_page(views, log, *find_report_job(PRINT_ID_WIRING_REPORT), description);
    }

    // Asking an on-demand page for its widget builds the widgets, so this call changes the page. A
    // test that expects a page without widgets has to check that before calling it.
    static QWidget& widget(print_report& page) { return *widget_of(page); }

    // Pages are locals of the tests, so they are released before the canvas and the view factory.
    debug_log log;
    qt_print_report_view_factory views;
    qt_print_canvas canvas;
};

TEST_F(print_pages_view_test, a_report_page_has_its_named_elements_and_shows_its_texts)
{
    auto page = wiring_page("Summer gala");
    page->page_number_set(2, 3);
    QWidget& root = widget(*page);

    for (const char* name : {"body_grid", "report_body", "report_page", "skorvan_logo_image", "dornhal_logo_image",
                             "report_title_text_block", "report_description_text_block", "data_grid"}) {
        EXPECT_NE(root.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_EQ(root.findChild<QLabel*>("report_title_text_block")->text(), "Cue wiring");
    EXPECT_EQ(root.findChild<QLabel*>("report_description_text_block")->text(), "Summer gala");
    EXPECT_EQ(root.findChild<QLabel*>("report_page")->text(), "Page 2 of 3");
    // The :/ prefix reads from the resources linked into the program, so this fails when a logo
    // wasn't built in, whatever files lie on disk.
    EXPECT_TRUE(QFile::exists(":/printing/skorvan_logo.svg"));
    EXPECT_TRUE(QFile::exists(":/printing/dornhal_logo.svg"));
}

TEST_F(print_pages_view_test, rows_given_to_the_body_reach_the_grid_and_leave_it_when_unloaded)
{
    auto page = wiring_page();
    // The page hands out its body by a base type; the cast gives null if the report was built with
    // another body.
    auto* body = dynamic_cast<print_body_wiring_report*>(page->get_body());
    ASSERT_NE(body, nullptr);
    auto row = std::make_shared<DataModels::wiring_connection>();
    row->set_position_name("Front 1");
    body->set_data({row});

    auto* grid = widget(*page).findChild<report_grid_widget*>("data_grid");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->row_count(), 1);
    // The columns come from the report, not from the data: the row has only a position name, yet
    // all nine are there.
    EXPECT_EQ(grid->column_count(), 9);
    EXPECT_EQ(grid->cell_text(0, 0), "Front 1");
    EXPECT_EQ(grid->header_text(1), "Firing address");

    page->unloaded();
    // The grid pointer is still good here, because unloading drops the rows and not the widgets.
    EXPECT_EQ(grid->row_count(), 0);
}

TEST_F(print_pages_view_test, the_canvas_lays_a_sheet_out_so_its_grid_knows_its_rows)
{
    auto page = wiring_page();
    // Both sizes are set before the layout, which derives the grid's height and with it the row
    // count from them.
    page->set_size(794, 1123);
    page->find_body_grid()->set_size(700, 1000);
    canvas.append_page(page);
    canvas.update_layout();

    QWidget& root = widget(*page);
    EXPECT_EQ(root.parentWidget(), &canvas);
    EXPECT_EQ(root.size(), QSize(794, 1123));
    EXPECT_EQ(root.findChild<QWidget*>("body_grid")->size(), QSize(700, 1000));
    auto* grid = root.findChild<report_grid_widget*>("data_grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->header_height(), qt_print_body_view::column_header_pixels);

    auto* body = dynamic_cast<report_grid_body*>(page->get_body());
    // Only whole rows count. The header is taken off first, and the integer division drops a part
    // row at the foot.
    const int expected = (grid->height() - qt_print_body_view::column_header_pixels) / qt_print_body_view::row_pixels;
    // Guards the comparison below, which would also hold if the grid had collapsed and both counts
    // were 0.
    EXPECT_GT(grid->height(), 800);
    EXPECT_EQ(body->visible_rows_count(), expected);
}

TEST_F(print_pages_view_test, removed_sheets_leave_the_canvas_and_outlive_it)
{
    auto page = wiring_page();
    {
        qt_print_canvas short_lived;
        short_lived.append_page(page);
        EXPECT_EQ(widget(*page).parentWidget(), &short_lived);
    }
    // A Qt parent deletes its children, so the canvas has to release its sheets before it goes.
    // Otherwise the page would be left pointing at a deleted widget.
    EXPECT_EQ(widget(*page).parentWidget(), nullptr);

    canvas.append_page(page);
    canvas.remove_all_pages();
    EXPECT_EQ(canvas.page_count(), 0U);
    EXPECT_EQ(widget(*page).parentWidget(), nullptr);
}

// A report page laid out on the canvas without its widgets takes its rows from the last frame laid
// out with widgets; the cases run in order, so a measure kept for a frame of other sizes or texts
// would give a page the wrong rows.
TEST_F(print_pages_view_test, a_page_laid_out_without_widgets_holds_the_rows_a_built_one_holds)
{
    struct frame_case {
        QSize page;
        QSize grid;
        std::string description;
    };
    // The second case repeats the first, so a kept measure fits it. After that the grid height,
    // the description and finally the page and grid sizes change, and a measure kept from the case
    // before no longer fits.
    const std::vector<frame_case> cases = {
        {{794, 1123}, {700, 1000}, "Gala"},
        {{794, 1123}, {700, 1000}, "Gala"},
        {{794, 1123}, {700, 600}, "Gala"},
        {{794, 1123}, {700, 600}, "Gala\nHarbour night\nLakeside"},
        {{1123, 794}, {1000, 700}, "Gala"},
    };
    const auto laid_out_page = [this](const frame_case& frame) {
        auto page = wiring_page(frame.description);
        page->set_size(frame.page.width(), frame.page.height());
        page->find_body_grid()->set_size(frame.grid.width(), frame.grid.height());
        canvas.append_page(page);
        canvas.lay_out_page(*page);
        return page;
    };
    const auto rows = [](print_report& page) { return dynamic_cast<report_grid_body&>(*page.get_body()).visible_rows_count(); };
    // The return type is spelled out because a lambda would otherwise deduce a value and not a
    // reference to the page's own element.
    const auto sheet = [](print_report& page) -> qt_on_demand_print_element& {
        return dynamic_cast<qt_on_demand_print_element&>(*page.platform_element());
    };
    std::vector<std::int32_t> held;
    for (const frame_case& frame : cases) {
        SCOPED_TRACE(frame.description + " " + std::to_string(frame.grid.height()));
        // Each frame is laid out twice: this page is only measured, and the second one gets its
        // widgets built for comparison.
        auto measured = laid_out_page(frame);
        EXPECT_FALSE(sheet(*measured).has_widgets());
        EXPECT_TRUE(canvas.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) << "a measure lets its widgets go";
        auto built = laid_out_page(frame);
        // Called only for its effect of building the widgets, so the count read next belongs to a
        // page that has them.
        widget(*built);
        EXPECT_EQ(rows(*measured), rows(*built));
        held.push_back(rows(*measured));
        // Without this the built widgets would stay on the canvas, and the next case would fail
        // its check that no child widgets are left.
        sheet(*built).let_go_of_widgets();
    }
    // Neighbouring cases differ in one thing: from held[1] to held[2] the grid shrinks from 1000
    // to 600, and held[3] adds two lines to the description.
    EXPECT_LT(held[2], held[1]) << "a shorter grid holds fewer rows";
    EXPECT_LT(held[3], held[2]) << "a taller header leaves fewer rows";
    canvas.remove_all_pages();
}

TEST_F(print_pages_view_test, a_page_built_for_a_paint_is_laid_out_as_on_the_canvas)
{
    auto page = wiring_page();
    page->set_size(794, 1123);
    page->find_body_grid()->set_size(700, 1000);
    canvas.append_page(page);
    canvas.lay_out_page(*page);
    // Read before any widgets are asked for, to compare with the count after they have come and
    // gone.
    const std::int32_t measured = dynamic_cast<report_grid_body&>(*page->get_body()).visible_rows_count();
    auto& sheet = dynamic_cast<qt_on_demand_print_element&>(*page->platform_element());

    QWidget& root = widget(*page);
    EXPECT_EQ(root.parentWidget(), &canvas);
    // isVisible() needs every parent to be shown too, so this also proves that the canvas counts
    // as shown.
    EXPECT_TRUE(root.isVisible());
    EXPECT_EQ(root.findChild<QWidget*>("body_grid")->size(), QSize(700, 1000));
    sheet.let_go_of_widgets();
    EXPECT_FALSE(sheet.has_widgets());
    EXPECT_TRUE(canvas.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(dynamic_cast<report_grid_body&>(*page->get_body()).visible_rows_count(), measured) << "the height stays";
}

TEST_F(print_pages_view_test, the_canvas_is_never_shown_on_screen)
{
    // With this attribute Qt treats a shown widget as visible and lays it out, but puts no window
    // on the screen.
    EXPECT_TRUE(canvas.testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_EQ(canvas.objectName(), "printing_canvas");
}

TEST_F(print_pages_view_test, grid_columns_fit_their_widest_text_and_the_last_takes_the_rest)
{
    report_grid_widget grid(qt_print_body_view::column_header_pixels, qt_print_body_view::row_pixels);
    grid.resize(600, 200);
    grid.show_table({"Cue", "Position", "Description"}, {{"1", "Front 1", "Red"}, {"12", "A much longer position", "Gold"}});

    const std::vector<int> widths = grid.column_widths();
    ASSERT_EQ(widths.size(), 3U);
    // Header text is measured in bold and cell text in the grid's own font.
    QFont bold = grid.font();
    bold.setBold(true);
    // The cells hold only 1 and 12, so the header decides this column's width.
    EXPECT_GE(widths[0], QFontMetrics(bold).horizontalAdvance("Cue")) << "a header wider than its cells";
    EXPECT_GT(widths[1], QFontMetrics(grid.font()).horizontalAdvance("A much longer position"));
    // Together with the line above this brackets the width: some padding beyond the text, but less
    // than 20 pixels.
    EXPECT_LT(widths[1], QFontMetrics(grid.font()).horizontalAdvance("A much longer position") + 20);
    // The last column fills the grid exactly, so the widths add up to the 600 set by resize().
    EXPECT_EQ(widths[0] + widths[1] + widths[2], 600);

    // Without rows only the headers are left to measure, so the second column shrinks to fit
    // Position.
    grid.show_table({"Cue", "Position", "Description"}, {});
    EXPECT_LT(grid.column_widths()[1], widths[1]) << "the widths follow the rows shown";
}

}  // namespace
}  // namespace Skorvan
