// The site plan's commands in a real script page view offscreen: a confirmed add draws its item,
// no toolbar button reaches a handler still to be built, a mouse drag on the plan marks the script
// changed, and Ctrl+C in a text box copies the text, not the plan.

#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/rectangle_placement_item_setup_dialog.h"
#include "real_script_page_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <any>
#include <memory>
#include <string>

namespace Skorvan {
namespace {

using ::testing::HasSubstr;

// Each test starts with the Site plan tab in front, so that the canvas has its laid-out size.
// Positions are given in the plan's metres and turned into pixels with that size.
class script_page_site_plan_view_test : public ::testing::Test, protected testing::real_script_page_view {
protected:
    // Finds the tab by its title, so the order of the tabs does not matter. Handling events
    // afterwards lets the layout size the canvas, whose width scale() divides by.
    script_page_site_plan_view_test()
    {
        auto& pivot = widget<QTabWidget>("script_pivot");
        for (int i = 0; i < pivot.count(); ++i) {
            if (pivot.tabText(i) == QStringLiteral("Site plan")) {
                pivot.setCurrentIndex(i);
            }
        }
        QApplication::processEvents();
    }

    QWidget& plan() { return widget<QWidget>("site_plan_canvas"); }
    // Pixels per metre of the plan as shown.
    double scale() { return plan().width() / page->site_plan_placement_surface().width_get(); }

    // Adds a red square covering 100 to 150 metres both ways, so its centre is at (125, 125), the
    // point the tests sample.
    void add_red_rectangle()
    {
        // The answer has to be in place before the click, since the click is what opens the
        // dialog. The handler fills the fields and confirms; the colour is alpha, red, green, blue
        // from the high byte down.
        fakes.logic_dialogs.script<rectangle_placement_item_setup_dialog>([](rectangle_placement_item_setup_dialog& d) {
            d.set_text("left_textbox", "100");
            d.set_text("top_textbox", "100");
            d.set_text("width_textbox", "50");
            d.set_text("height_textbox", "50");
            d.set_picker_colour("background_colour_picker", 0xFFFF0000U);
            return logic_dialog_result::primary;
        });
        widget<QAbstractButton>("site_plan_add_rectangle_button").click();
        QApplication::processEvents();
    }

    // The casts drop the fraction: at a scale of 2.5 pixels per metre, 125 metres is 312.5 and
    // becomes pixel 312.
    QPoint at_metres(double x, double y) { return {static_cast<int>(x * scale()), static_cast<int>(y * scale())}; }
};

// Samples the same pixel before and after, so red that was already there could not pass. The
// centre keeps the sample clear of the item's edges.
TEST_F(script_page_site_plan_view_test, a_confirmed_rectangle_is_drawn_on_the_plan)
{
    const QColor before = plan().grab().toImage().pixelColor(at_metres(125, 125));
    add_red_rectangle();
    const QColor after = plan().grab().toImage().pixelColor(at_metres(125, 125));
    EXPECT_NE(before, after);
    EXPECT_EQ(after, QColor(Qt::red));
    EXPECT_TRUE(page->changes_made());
}

TEST_F(script_page_site_plan_view_test, no_site_plan_control_reaches_a_handler_still_to_be_built)
{
    add_red_rectangle();
    // Selects the rectangle just added, so the edit, order, copy and delete buttons have an item
    // to work on.
    page->site_plan_placement_surface().recursively_select(*page->site_plan_placement_items().back(), 0, 0, 1, 1);
    ::testing::internal::CaptureStderr();
    // Copy comes before paste and delete comes last, so the earlier buttons still find the
    // selected item.
    for (const char* button :
         {"site_plan_add_text_button", "site_plan_add_rectangle_button", "site_plan_add_ellipse_button",
          "site_plan_add_line_button", "site_plan_add_image_button", "site_plan_edit_item", "site_plan_properties_button",
          "site_plan_z_bottom", "site_plan_z_top", "site_plan_z_down", "site_plan_z_up", "site_plan_copy_item",
          "site_plan_paste_item", "site_plan_delete_item"}) {
        // An answer is made ready before each click, so a button that opens a dialog gets a close
        // back.
        fakes.logic_dialogs.script([](logic_dialog&) { return logic_dialog_result::close; });
        widget<QAbstractButton>(button).click();
    }
    QApplication::processEvents();
    // Also ends the capture begun before the loop, so it has to run once the clicks and their
    // events are done.
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::Not(HasSubstr("not built yet")));
}

TEST_F(script_page_site_plan_view_test, a_mouse_drag_of_an_item_marks_the_script_changed)
{
    // Put there by the factory, which marks nothing: only the drag may set the flag.
    page->site_plan_rectangle_add(100, 100, 50, 50, {}, PlacementSurface::placement_item_z_order::dynamic, true, 0, 0, 0,
                                  0, 0, {0, 0, 0, 255}, {255, 0, 0, 255});
    const auto placed = page->site_plan_placement_items().back();
    page->site_plan_placement_surface().recursively_select(*placed, 0, 0, 1, 1);
    // Neither the factory nor the selection may have set the flag, or the last check would prove
    // nothing about the drag.
    ASSERT_FALSE(page->changes_made());
    const double left_before = placed->left_get();
    // 125 metres lies inside the item's 100 to 150, so the press lands on it.
    const QPoint from = at_metres(125, 125);
    QTest::mousePress(&plan(), Qt::LeftButton, Qt::NoModifier, from);
    // The offsets are pixels. Two moves make it a drag in stages, level in y, so the left edge is
    // what should grow.
    QTest::mouseMove(&plan(), from + QPoint(10, 0));
    QTest::mouseMove(&plan(), from + QPoint(40, 0));
    QTest::mouseRelease(&plan(), Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));
    QApplication::processEvents();
    EXPECT_GT(placed->left_get(), left_before);
    EXPECT_TRUE(page->changes_made());
}

TEST_F(script_page_site_plan_view_test, control_c_in_a_text_box_copies_its_text_and_leaves_the_plan_clipboard)
{
    // Seeds the page's own clipboard with a marker. It is separate from the application clipboard,
    // where the line edit puts its text.
    fakes.clipboard = {std::any(std::string("kept"))};
    auto& client = widget<QLineEdit>("client_text_block");
    client.setFocus();
    QTest::keyClicks(&client, QStringLiteral("Harbour board"));
    client.selectAll();
    QTest::keyClick(&client, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Harbour board"));
    // Fatal because element 0 is read next; the cast there throws if something of another type has
    // replaced the marker.
    ASSERT_EQ(fakes.clipboard.size(), 1U);
    EXPECT_EQ(std::any_cast<std::string>(fakes.clipboard[0]), "kept");
}

}  // namespace
}  // namespace Skorvan
