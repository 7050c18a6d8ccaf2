// The print preview's pages: only the sheets in view are painted, each where it stands and at
// the zoom shown, and a long job costs its first view no more than a short one.

#include "platform/qt/qt_print_preview_widget.h"
#include "platform_qt/qt_test_application.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QScrollBar>

#include <set>

namespace Skorvan {
namespace {

// A4 in device-independent pixels.
const QSizeF a4(793.7, 1122.5);

struct with_application {
    with_application() { testing::qt_test_application(); }
};

class qt_print_preview_widget_test : public ::testing::Test, private with_application {
protected:
    // Each page is painted red over its top half, so a grab shows where it landed.
    void show_pages(std::size_t count)
    {
        preview.resize(600, 500);
        preview.set_pages(count, a4, [this](std::size_t index, QPainter& painter, QPaintDevice& device, double scale) {
            painted.insert(index);
            last_scale = scale;
            painter.fillRect(QRectF(0, 0, device.width(), device.height() / 2.0), Qt::red);
        });
        preview.show();
    }

    QImage view() { return preview.viewport()->grab().toImage(); }

    qt_print_preview_widget preview;
    std::set<std::size_t> painted;
    double last_scale = 0;
};

TEST_F(qt_print_preview_widget_test, a_long_job_paints_only_the_pages_in_view)
{
    show_pages(2000);
    const QImage first = view();

    EXPECT_EQ(painted, (std::set<std::size_t>{0}));
    EXPECT_EQ(preview.pages_painted(), 1U);
    // Fitted to the width: the sheet spans the view but for the gaps, painted at that zoom.
    EXPECT_NEAR(last_scale, preview.zoom_factor(), 0.01);
    EXPECT_NEAR(preview.zoom_factor() * a4.width(), preview.viewport()->width() - 24, 2);
    EXPECT_EQ(first.pixelColor(first.width() / 2, 40), QColor(Qt::red));
    EXPECT_EQ(first.pixelColor(4, 40), QColor(Qt::gray));

    painted.clear();
    preview.set_current_page(1999);
    const QImage last = view();
    EXPECT_EQ(preview.current_page(), 1999U);
    EXPECT_TRUE(painted.count(1999) == 1 && painted.size() <= 2) << painted.size();
    EXPECT_EQ(last.pixelColor(last.width() / 2, 40), QColor(Qt::red));
}

TEST_F(qt_print_preview_widget_test, a_page_seen_again_at_the_same_zoom_is_not_painted_again)
{
    show_pages(10);
    view();
    preview.set_current_page(5);
    view();
    preview.set_current_page(0);
    view();
    const std::size_t after_scrolling = preview.pages_painted();
    EXPECT_LE(after_scrolling, 4U);

    preview.zoom_in();
    view();
    EXPECT_GT(preview.pages_painted(), after_scrolling);
    EXPECT_EQ(preview.zoom(), qt_print_preview_widget::zoom_mode::custom);
}

TEST_F(qt_print_preview_widget_test, the_overview_shows_every_page_and_facing_pages_two_a_row)
{
    show_pages(9);
    preview.set_view_mode(qt_print_preview_widget::view_mode::all_pages);
    view();
    EXPECT_EQ(painted.size(), 9U);
    EXPECT_EQ(preview.verticalScrollBar()->maximum(), 0);

    preview.set_view_mode(qt_print_preview_widget::view_mode::facing_pages);
    EXPECT_NEAR(2 * preview.zoom_factor() * a4.width(), preview.viewport()->width() - 36, 3);

    preview.set_zoom_mode(qt_print_preview_widget::zoom_mode::fit_page);
    EXPECT_LE(preview.zoom_factor() * a4.height(), preview.viewport()->height());
}

TEST_F(qt_print_preview_widget_test, no_pages_shows_the_ground_alone)
{
    show_pages(0);
    const QImage empty = view();
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(preview.current_page(), 0U);
    EXPECT_EQ(empty.pixelColor(empty.width() / 2, empty.height() / 2), QColor(Qt::gray));
}

}  // namespace
}  // namespace Skorvan
