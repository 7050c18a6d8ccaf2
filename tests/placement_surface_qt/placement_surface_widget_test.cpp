// The widget that hosts a surface canvas: input reaches the surface, the tooltip of the item
// under the pointer shows, and the canvas's changes repaint it.

#include "qt_application.h"

#include "placement_surface/marker_placement_item.h"
#include "placement_surface/placement_surface.h"
#include "placement_surface/qt/placement_surface_widget.h"
#include "support/recording_placement_host.h"

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QToolTip>
#include <QWheelEvent>

namespace Skorvan::PlacementSurface {
namespace {

// Sends synthetic Qt events to a real widget and checks which calls the surface makes on a
// recording host. The fixture shows 100 by 50 units on 200 by 100 pixels, so one pixel is half a
// unit on both axes, and the tests choose their pixel positions from that. Events are delivered
// synchronously, so results can be read straight after sending. The application object is the
// first member since the widget cannot be built without it, and the widget comes after the canvas
// and surface so that it is destroyed before them.
class placement_surface_widget_test : public ::testing::Test {
public:
    placement_surface_widget_test()
    {
        // Set before show(): Qt holds back the resize event of a hidden widget until it is shown,
        // and that event is what gives the canvas its size.
        widget.resized = [this](double width, double height) {
            canvas.set_declared_size(width, height);
            surface.units_adjust_scaling();
        };
        widget.resize(200, 100);
        widget.show();
        surface.set_visibility(0, 0, 100, 50);
        marker->set_user_visibility(visibility::visible);
        marker->activate(10, 50, "Marker at 10 s", true, 0, 100);  // pixels 20..32
    }

    // Sends a mouse event as the window system would deliver it to the widget.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // button is the one that changed and held is the state after the change, so a press lists
        // the left button in both while a release has nothing held.
        QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, modifiers);
        QCoreApplication::sendEvent(&widget, &event);
    }
    void click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }

    QApplication& app = testing_support::application();
    surface_canvas canvas;
    Skorvan::testing::recording_placement_host host;
    placement_surface surface{canvas, host};
    placement_surface_widget widget{canvas};
    std::shared_ptr<marker_placement_item> marker = surface.get_placement_item<marker_placement_item>();
};

TEST_F(placement_surface_widget_test, a_resize_sets_the_canvas_size_through_the_host)
{
    EXPECT_EQ(canvas.width(), 200.0);
    EXPECT_EQ(canvas.height(), 100.0);
    // 100 units across 200 pixels.
    EXPECT_EQ(surface.units_per_x_get(), 0.5);
    EXPECT_EQ(widget.sizeHint(), QSize(200, 100));
}

TEST_F(placement_surface_widget_test, a_click_on_an_item_reaches_item_clicked)
{
    // Pixel 25 falls inside the marker's 20..32.
    click(QPoint(25, 50));
    const auto clicked = host.named("item_clicked");
    ASSERT_EQ(clicked.size(), 1U);
    EXPECT_EQ(clicked[0].items[0], marker);
    EXPECT_EQ(marker->get_state(), placement_item_state_selected);

    host.clear();
    // A plain click would leave the marker selected; with Shift the click takes it out of the
    // selection.
    click(QPoint(25, 50), Qt::ShiftModifier);
    EXPECT_EQ(marker->get_state(), placement_item_state_normal) << "Shift reaches the surface";
}

TEST_F(placement_surface_widget_test, a_move_reports_the_position_in_units)
{
    // No button is held, so this is a plain hover. Pixel 150, 40 at half a unit per pixel is 75,
    // 20.
    mouse(QEvent::MouseMove, QPoint(150, 40), Qt::NoButton, Qt::NoButton);
    const auto positions = host.named("mouse_position");
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back().x, 75.0);
    EXPECT_EQ(positions.back().y, 20.0);
}

TEST_F(placement_surface_widget_test, the_wheel_asks_for_a_zoom_and_is_kept_only_when_used)
{
    // An angle delta of 120 is one wheel notch away from the user and arrives as direction -1. The
    // host declines this first zoom, so the event must be left ignored for a parent widget to use.
    QWheelEvent forward(QPointF(50, 50), widget.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &forward);
    EXPECT_FALSE(forward.isAccepted());
    host.zoom_answer = true;
    QWheelEvent back(QPointF(50, 50), widget.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &back);
    EXPECT_TRUE(back.isAccepted());
    const auto zooms = host.named("zoom");
    ASSERT_EQ(zooms.size(), 2U);
    EXPECT_EQ(zooms[0].x, -1.0);
    EXPECT_EQ(zooms[1].x, 1.0);
}

TEST_F(placement_surface_widget_test, the_tooltip_is_the_item_under_the_pointer)
{
    // Sending the help event directly skips the hover delay, so the text can be read at once.
    QHelpEvent over(QEvent::ToolTip, QPoint(25, 50), widget.mapToGlobal(QPoint(25, 50)));
    QCoreApplication::sendEvent(&widget, &over);
    EXPECT_EQ(QToolTip::text(), QString("Marker at 10 s"));
    auto second = surface.get_placement_item<marker_placement_item>();
    second->set_user_visibility(visibility::visible);
    // QToolTip keeps one text for the whole application, so a second item proves that the text
    // follows the pointer and is not left over from the first check.
    second->activate(60, 50, "Second marker", true, 0, 100);  // pixels 120..132
    QHelpEvent next(QEvent::ToolTip, QPoint(125, 50), widget.mapToGlobal(QPoint(125, 50)));
    QCoreApplication::sendEvent(&widget, &next);
    EXPECT_EQ(QToolTip::text(), QString("Second marker"));
}

TEST_F(placement_surface_widget_test, a_touch_made_mouse_event_counts_as_touch)
{
    // Declared before the event, which keeps a pointer to it. The last two arguments give one
    // touch point and no buttons.
    const QPointingDevice touchscreen("touch", 1, QInputDevice::DeviceType::TouchScreen,
                                      QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0);
    QMouseEvent from_touch(QEvent::MouseButtonRelease, QPointF(25, 50), QPointF(25, 50), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier, &touchscreen);
    EXPECT_EQ(to_pointer_event(from_touch).device, pointer_device::touch);
    // Only a release is sent, with no press before it, and it must not count as a click on the
    // marker beneath.
    QCoreApplication::sendEvent(&widget, &from_touch);
    EXPECT_TRUE(host.named("item_clicked").empty());
}

TEST_F(placement_surface_widget_test, after_the_surface_is_destroyed_input_goes_nowhere)
{
    // The canvas and the widget stay alive, so the click still arrives there. The list of calls
    // must be completely empty, which also means that neither the setup nor destroy() called the
    // host.
    surface.destroy();
    click(QPoint(25, 50));
    EXPECT_TRUE(host.calls.empty());
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
