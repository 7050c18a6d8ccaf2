// The site plan printed end to end into a PDF file: the pipeline, the printing canvas, the page
// frame and the printed plan as widgets, the PDF print manager; read back with pdftotext and
// rendered with pdftoppm.

#include "platform/qt/pdf_print_manager.h"
#include "platform/qt/qt_print_canvas.h"
#include "platform/qt/qt_print_element.h"
#include "platform_qt/qt_test_application.h"
#include "printing/print_helper.h"
#include "printing/qt/qt_print_report_view_factory.h"
#include "printing/site_plan_test_host.h"
#include "printing_qt/pdf_tools.h"
#include "printing_qt/site_plan_print_scene.h"
#include "support/temporary_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPageSize>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace Skorvan {
namespace {

using testing::pdf_page_count;
using testing::pdf_page_pixels;
using testing::pdf_page_text;
using ::testing::HasSubstr;

// Made before the fixture's widgets.
struct with_application {
    // The returned application is not kept here; only its existence counts, because Qt aborts when
    // a widget is constructed before a QApplication.
    with_application() { testing::qt_test_application(); }
};

// Compares red, green and blue one by one and ignores alpha; each may differ by up to 24
// inclusive. For a wanted red of 0x40 (64), 40 to 88 pass. The slack absorbs smoothing and colour
// rounding in the rendered page.
bool near(std::uint32_t pixel, QRgb wanted)
{
    // The cast to int comes after the mask so that the subtraction below is signed; unsigned
    // values would wrap when the pixel is darker than the wanted colour.
    const auto channel = [](std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFFU); };
    for (const int shift : {16, 8, 0}) {
        if (std::abs(channel(pixel, shift) - channel(wanted, shift)) > 24) {
            return false;
        }
    }
    return true;
}

// The smallest box holding every pixel of the colour, in page pixels.
struct box {
    // All four edges are inclusive, hence the + 1 in the sizes. The defaults of -1 make an
    // untouched box measure 0 by 0.
    int left = 0, top = 0, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Scans the whole page, so scattered matches widen the box too: the colour searched for must
// appear nowhere else. Returns nothing when no pixel matches.
std::optional<box> extent_of(const testing::pdf_pixels& page, QRgb colour)
{
    std::optional<box> found;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            if (!near(page.at(x, y), colour)) {
                continue;
            }
            // The first match seeds all four edges. Starting from a default box instead would pin
            // left and top to 0, since no later pixel can have a smaller coordinate.
            if (!found) {
                found = box{x, y, x, y};
            }
            found->left = std::min(found->left, x);
            found->right = std::max(found->right, x);
            found->top = std::min(found->top, y);
            found->bottom = std::max(found->bottom, y);
        }
    }
    return found;
}

// The application is a base class and not a member because bases are constructed before members,
// and the canvas among the members below needs it.
class site_plan_pdf_test : public ::testing::Test, private with_application {
protected:
    // Registration comes first, so that the print manager knows the helper when the print UI is
    // requested. The tests read the file and the completions as soon as this returns.
    void print()
    {
        helper.register_for_printing();
        helper.show_print_ui("Skorvan Site Plan", PRINT_ID_SITE_PLAN, [] {});
    }

    // Declaration order matters from here on: the PDF path and the plan are built from the folder,
    // the host from the plan's parts, and the helper from the log, canvas, host and manager.
    // Destruction runs the other way, so the helper goes first and the folder last.
    testing::temporary_folder folder;
    std::filesystem::path pdf = folder / "site_plan.pdf";
    testing::site_plan_print_scene plan{folder.path()};
    debug_log log;
    qt_print_canvas canvas;
    qt_print_report_view_factory views;
    testing::site_plan_test_host host{log,          views,
                                      plan.screen.surface, plan.items,
                                      plan.sources, plan.print_pictures,
                                      "Summer gala | Lakeside | Acme | 2024-07-01"};
    pdf_print_manager printing{pdf, QPageSize(QPageSize::A4)};
    print_helper helper{log, canvas, host, printing};
};

TEST_F(site_plan_pdf_test, the_page_shows_the_frame_and_the_merged_text_with_an_unvalued_tag_as_written)
{
    print();

    // The text after << is evaluated only when the assertion fails, so the empty optional is not
    // dereferenced on success.
    ASSERT_FALSE(printing.last_failure().has_value()) << *printing.last_failure();
    ASSERT_EQ(host.completions.size(), 1U);
    EXPECT_EQ(host.completions.front(), print_task_completion::submitted);
    EXPECT_EQ(pdf_page_count(pdf), 1);
    const std::string text = pdf_page_text(pdf, 1);
    EXPECT_THAT(text, HasSubstr("Site plan"));
    EXPECT_THAT(text, HasSubstr("Page 1 of 1"));
    // The scene gives a value for TITLE only, so VENUE must come out with its brackets.
    EXPECT_THAT(text, HasSubstr("Summer gala at [[VENUE]]"));
}

TEST_F(site_plan_pdf_test, the_background_and_the_rectangle_print_at_their_places)
{
    print();
    ASSERT_FALSE(printing.last_failure().has_value()) << *printing.last_failure();

    // The plan filled the width of the body and kept the picture's 2:1.
    QWidget* page = widget_of(*host.pages.back());
    ASSERT_NE(page, nullptr);
    auto* plan_canvas = page->findChild<QWidget*>(QStringLiteral("site_plan_canvas"));
    auto* grid = page->findChild<QWidget*>(QStringLiteral("site_plan_grid"));
    ASSERT_NE(plan_canvas, nullptr);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(plan_canvas->width(), grid->width());
    // Widget sizes are whole pixels, so an odd width can miss 2:1 by one.
    EXPECT_NEAR(plan_canvas->width(), 2 * plan_canvas->height(), 1);

    const auto pixels = pdf_page_pixels(pdf, 1, 72, folder.path());
    ASSERT_GT(pixels.width, 0);
    const auto background = extent_of(pixels, testing::site_plan_print_scene::background_colour);
    // The rectangle lies wholly inside the background, at 60 to 80 m of 100 across and 10 to 25 m
    // of 50 down, so it hides no outer edge and the background's box stays complete.
    const auto rectangle = extent_of(pixels, testing::site_plan_print_scene::rectangle_colour);
    ASSERT_TRUE(background.has_value()) << "the picture was read before the page was painted";
    ASSERT_TRUE(rectangle.has_value());
    // The background spans the printed canvas (96 dips to 72 pixels).
    EXPECT_NEAR(background->width(), plan_canvas->width() * 72.0 / 96.0, 3);
    EXPECT_NEAR(background->height(), plan_canvas->height() * 72.0 / 96.0, 3);
    // Rendered pixels per metre, as the plan is 100 m wide. A background 500 pixels wide would
    // give 5, putting the rectangle's left edge 300 pixels in and making it 100 wide. One factor
    // serves both axes because the plan keeps its proportions.
    const double metres = background->width() / 100.0;
    using scene = testing::site_plan_print_scene;
    EXPECT_NEAR(rectangle->left - background->left, scene::rectangle_left * metres, 2);
    EXPECT_NEAR(rectangle->top - background->top, scene::rectangle_top * metres, 2);
    EXPECT_NEAR(rectangle->width(), scene::rectangle_width * metres, 2);
    EXPECT_NEAR(rectangle->height(), scene::rectangle_height * metres, 2);
}

TEST_F(site_plan_pdf_test, the_printed_copies_follow_the_on_screen_plan_and_leave_it_untouched)
{
    print();

    print_body_site_plan* body = host.body();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->surface().all_placement_items().size(), plan.items.size());
    for (const auto& copy : body->surface().all_placement_items()) {
        if (auto line = std::dynamic_pointer_cast<PlacementSurface::line_placement_item>(copy)) {
            // The line was activated at (5, 30) and then dragged 5 m right and 2 m up, so a copy
            // at (10, 28) shows that printing takes the current position and not the first one.
            EXPECT_DOUBLE_EQ(line->get_x1(), 10);
            EXPECT_DOUBLE_EQ(line->get_y1(), 28);
        }
        if (PlacementSurface::placement_item_utils::get_type(*copy) == PlacementSurface::placement_item_type_graticule) {
            EXPECT_EQ(copy->z_order_get(), PlacementSurface::placement_item_z_order::graticule);
        }
    }
    EXPECT_DOUBLE_EQ(plan.dragged_line->get_x1(), 10);

    // The body pointer is read again below, so the host must still hold the body after the clear.
    // Only the copies go; the on-screen surface keeps its own items.
    helper.clear_state();  // the page leaves the printing canvas
    EXPECT_TRUE(body->surface().all_placement_items().empty());
    EXPECT_EQ(plan.screen.surface.all_placement_items().size(), plan.items.size());
}

}  // namespace
}  // namespace Skorvan
