// The coverage strip offscreen: its size reaches the page's coverage, and its pixels are the
// strip's grey with light grey columns exactly where a cue burns.
#include "design/qt/coverage_strip_widget.h"

#include "platform_qt/qt_test_application.h"
#include "support/timeline_bench.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>

namespace Skorvan {
namespace {

using testing::timeline_bench;

class coverage_strip_widget_test : public ::testing::Test {
protected:
    coverage_strip_widget_test() { testing::qt_test_application(); }
};

TEST_F(coverage_strip_widget_test, its_pixels_are_lit_over_a_burning_cue_and_grey_elsewhere)
{
    timeline_bench bench;
    auto& page = bench.page();
    bench.put_cue(100.0, 50.0);
    QWidget window;
    auto* strip = new coverage_strip_widget(page.coverage(), &window);
    strip->resize(300, coverage_strip_widget::strip_height);
    window.resize(300, 20);
    window.show();
    EXPECT_EQ(page.coverage().actual_width(), 300u);

    page.coverage_redraw();  // 0 to 300 s over 300 columns: a second a column
    const QImage image = strip->grab().toImage();
    const QRgb grey = timeline_coverage::background_brush;
    const QRgb lit = timeline_coverage::lit_brush;
    for (const int x : {0, 99, 150, 299}) {
        EXPECT_EQ(image.pixel(x, 4), grey) << x;
    }
    for (const int x : {100, 125, 149}) {
        EXPECT_EQ(image.pixel(x, 0), lit) << x;
        EXPECT_EQ(image.pixel(x, coverage_strip_widget::strip_height - 1), lit) << x;
    }

    strip->resize(150, coverage_strip_widget::strip_height);  // two seconds a column
    const QImage narrow = strip->grab().toImage();
    EXPECT_EQ(narrow.pixel(49, 4), grey);
    EXPECT_EQ(narrow.pixel(50, 4), lit);
    EXPECT_EQ(narrow.pixel(74, 4), lit);
    EXPECT_EQ(narrow.pixel(75, 4), grey);
}

TEST_F(coverage_strip_widget_test, a_coverage_that_outlives_its_widget_redraws_without_it)
{
    timeline_bench bench;
    {
        coverage_strip_widget strip(bench.page().coverage());
        strip.resize(100, coverage_strip_widget::strip_height);
        strip.show();
    }
    bench.page().coverage_redraw();
    EXPECT_EQ(bench.page().coverage().actual_width(), 100u);
}

}  // namespace
}  // namespace Skorvan
