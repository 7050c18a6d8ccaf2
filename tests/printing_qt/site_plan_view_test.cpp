// The printed site plan's widgets offscreen: the named grid and canvas, the grid's size reaching
// the body, the canvas sized and centred by the body.

#include "placement_surface/surface_canvas.h"
#include "platform_qt/qt_test_application.h"
#include "printing/qt/qt_print_body_site_plan_view.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <vector>

namespace Skorvan {
namespace {

TEST(qt_print_body_site_plan_view, the_grid_reports_its_room_and_holds_the_canvas_centred)
{
    testing::qt_test_application();
    PlacementSurface::surface_canvas canvas;
    qt_print_body_site_plan_view view(canvas);
    QWidget* body = view.element_widget();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->objectName(), "print_body_site_plan");
    auto* grid = body->findChild<QWidget*>(QStringLiteral("site_plan_grid"));
    auto* plan = body->findChild<QWidget*>(QStringLiteral("site_plan_canvas"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(plan, nullptr);

    // Records each size the grid reports. The callback sizes the canvas in turn, so the resize
    // below also shows that doing so from inside the notification works.
    std::vector<QSize> rooms;
    view.set_grid_size_changed([&](double width, double height) {
        rooms.emplace_back(static_cast<int>(width), static_cast<int>(height));
        view.set_canvas_size(width, width / 2.0);
    });
    body->resize(900, 600);
    body->show();
    ASSERT_FALSE(rooms.empty());
    EXPECT_EQ(rooms.back(), QSize(900, 600));
    // The callback asks for 900 by 450. The 150 pixels of height left over are split evenly, which
    // puts the canvas at y 75.
    EXPECT_EQ(plan->size(), QSize(900, 450));
    EXPECT_EQ(plan->pos(), QPoint(0, 75));

    // Fractions are cut off, not rounded: 300.7 becomes 300. Centred in 900 by 600, the canvas
    // sits at (600 / 2, 450 / 2).
    view.set_canvas_size(300.7, 150.2);
    EXPECT_EQ(plan->size(), QSize(300, 150)) << "never more than the room given";
    EXPECT_EQ(plan->pos(), QPoint(300, 225));

    // An empty callback replaces the old one; the resize that follows must neither record anything
    // nor fail on calling it.
    view.set_grid_size_changed({});
    rooms.clear();
    body->resize(600, 900);
    EXPECT_TRUE(rooms.empty()) << "the subscription ended";
}

}  // namespace
}  // namespace Skorvan
