// A known site plan painted offscreen: the pixels that show each kind of site-plan item.

#include "placement_surface/site_plan_scene.h"
#include "qt_application.h"

#include "placement_surface/ellipse_placement_item.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/image_placement_item.h"
#include "placement_surface/line_placement_item.h"
#include "placement_surface/qt/qt_placement_painter.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/trajectory_zone_placement_item.h"
#include "platform/qt/qt_picture_reader.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>

namespace Skorvan::PlacementSurface {
namespace {

using DataModels::colour;

// Each channel may be off by the tolerance, inclusive: with 4, a red of 251 passes for 255 and 250
// does not. Alpha is left out of the comparison.
bool near(QColor actual, QColor expected, int tolerance = 4)
{
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

::testing::AssertionResult pixel_is(const QImage& image, int x, int y, QColor expected)
{
    const QColor actual = image.pixelColor(x, y);
    if (near(actual, expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " is " << actual.name().toStdString()
                                         << ", expected " << expected.name().toStdString();
}

// 100 m on 200 x 200 pixels (0.5 m per pixel) over a black image:
//   background picture 40 x 30 blue, fitted to pixels 0..200 x 25..175
//   grid every 25 m: lines at pixel columns and rows 50, 100, 150
//   rectangle 10..30 m (pixels 20..60), 1 m red border, yellow; a cyan one above it at 25..35 m
//   rounded rectangle 40..60 x 10..30 m (pixels 80..120 x 20..60), radius 5 m
//   ellipse 10..30 x 40..60 m (pixels 20..60 x 80..120), green
//   dotted line (style 2: dash 1, gap 6) 1 m thick at 70 m from 10 to 60 m (pixel row 140, 20..120)
//   blind zone 60..90 m (pixels 120..180), translucent red outlined in orange
class site_plan_painting : public ::testing::Test {
protected:
    // Builds and paints the whole plan once per test; the test bodies then just read pixels from
    // the finished image.
    site_plan_painting()
    {
        testing_support::application();
        QImage blue(40, 30, QImage::Format_ARGB32);
        // The fit scales 40 x 30 by 5 to 200 x 150, which leaves (200 - 150) / 2 = 25 black rows
        // above and below.
        blue.fill(QColor(0, 0, 255));
        picture = folder.path() / "background.png";
        blue.save(QString::fromStdString(picture.string()));
        scene.pictures.add(picture, 40, 30);

        const colour red{255, 0, 0, 255};
        auto back = scene.add<image_placement_item>();
        back->activate(0, 0, 100, 100, "", placement_item_z_order::background, false, picture, scene.pictures);
        // The background's picture has to be delivered before the canvas is painted further down,
        // or the blue that many checks expect would not be there.
        scene.pictures.answer_all();
        auto grid = scene.add<graticule_placement_item>();
        grid->activate(0, 0, 100, 100, "", placement_item_z_order::graticule, false, 25, 25);
        auto box = scene.add<rectangle_placement_item>();
        box->activate(10, 10, 20, 20, "", placement_item_z_order::dynamic, true, 1, 0, 0, 0, 0, red,
                      colour{255, 255, 0, 255});
        auto above = scene.add<rectangle_placement_item>();
        // Has the same z order as the box before it, so the order of adding decides which lies on
        // top. The two overlap at 25..30 m, pixels 50..60 both ways.
        above->activate(25, 25, 10, 10, "", placement_item_z_order::dynamic, true, 0, 0, 0, 0, 0, red,
                        colour{0, 255, 255, 255});
        auto rounded = scene.add<rectangle_placement_item>();
        rounded->activate(40, 10, 20, 20, "", placement_item_z_order::dynamic, true, 1, 5, 5, 5, 5, red,
                          colour{255, 255, 255, 255});
        auto ellipse = scene.add<ellipse_placement_item>();
        ellipse->activate(10, 40, 20, 20, "", placement_item_z_order::dynamic, true, 0, red, colour{0, 128, 0, 255});
        auto line = scene.add<line_placement_item>();
        // Dash and gap count in line thicknesses, here 1 m or 2 pixels: the first dash covers
        // columns 20..22 and the gap after it 22..34.
        line->activate(10, 70, 60, 70, "", placement_item_z_order::dynamic, true, colour{255, 255, 255, 255}, 2, 1);
        auto zone = scene.add<trajectory_zone_placement_item>();
        zone->activate(60, 60, 30, 30, 100, false, trajectory_zone_type_blind, "P1");

        image = QImage(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::black);
        // The painter is local to the constructor and ends with it, so the image is complete when
        // a test reads it.
        QPainter painter(&image);
        qt_placement_painter paint(painter);
        paint_surface_canvas(scene.canvas, paint);
    }

    // Declared first and so destroyed last: the picture file stays on disk for as long as the
    // scene that refers to it.
    Skorvan::testing::temporary_folder folder;
    std::filesystem::path picture;
    testing_support::site_plan_scene scene{200, 200, 100, 100};
    QImage image;
};

TEST_F(site_plan_painting, each_kind_shows_at_its_pixels_in_z_order)
{
    // Column 190 lies right of the zone, which ends at 180, and row 110 lies between the grid
    // lines at 100 and 150, so the picture alone shows here.
    EXPECT_TRUE(pixel_is(image, 190, 110, QColor(0, 0, 255))) << "background picture";
    EXPECT_TRUE(pixel_is(image, 190, 10, Qt::black)) << "above the fitted picture";
    // The 1 pixel grid line is centred on column 50, so it covers half of columns 49 and 50.
    const QColor left_half = image.pixelColor(49, 10);
    // The two halves are added because each holds part of the line. PaleGreen is 152, 251, 152; a
    // quarter of it over black is 38, 63, 38, however the line is split between the two columns.
    const QColor right_half = image.pixelColor(50, 10);
    EXPECT_TRUE(near(QColor(left_half.red() + right_half.red(), left_half.green() + right_half.green(),
                            left_half.blue() + right_half.blue()),
                     QColor(38, 63, 38)))
        << "grid line: PaleGreen at 0.25";
    EXPECT_TRUE(pixel_is(image, 47, 10, Qt::black)) << "beside the grid line";

    // The 1 m border is 2 pixels wide, columns 20..22, so 21 is inside it and 30 is well within
    // the fill.
    EXPECT_TRUE(pixel_is(image, 21, 40, QColor(255, 0, 0))) << "border";
    EXPECT_TRUE(pixel_is(image, 30, 40, QColor(255, 255, 0))) << "fill";
    EXPECT_TRUE(pixel_is(image, 55, 55, QColor(0, 255, 255))) << "the later rectangle lies above";

    // The corner's circle has its centre at 90, 30 and a radius of 10 pixels; this pixel's centre
    // is about 12 away. Row 21 is also above the picture, hence black and not blue.
    EXPECT_TRUE(pixel_is(image, 81, 21, Qt::black)) << "outside the rounded corner";
    EXPECT_TRUE(pixel_is(image, 100, 21, QColor(255, 0, 0))) << "top border of the rounded rectangle";

    EXPECT_TRUE(pixel_is(image, 40, 100, QColor(0, 128, 0))) << "ellipse centre";
    // The corner of the ellipse's box: about 26 pixels from the centre at 40, 100, beyond the
    // radius of 20, and low enough to have the picture behind it.
    EXPECT_TRUE(pixel_is(image, 21, 81, QColor(0, 0, 255))) << "outside the ellipse, over the picture";

    EXPECT_TRUE(pixel_is(image, 21, 140, Qt::white)) << "a dot of the line";
    EXPECT_TRUE(pixel_is(image, 28, 140, QColor(0, 0, 255))) << "a gap of the line";

    // Red is 255 * 32 / 255 = 32 and the blue left over is 255 - 32 = 223.
    EXPECT_TRUE(pixel_is(image, 160, 160, QColor(32, 0, 223))) << "zone fill: red at alpha 32 over blue";
    bool outline = false;
    // One matching pixel near column 120 is enough, so the outline's exact width and blending are
    // not pinned down. The green limit rules out the zone's fill, which has none, and row 145
    // keeps clear of the dotted line at 140 and the grid line at 150.
    for (int x = 119; x <= 122; ++x) {
        const QColor c = image.pixelColor(x, 145);
        outline = outline || (c.red() > 128 && c.green() > 60 && c.blue() < 128);
    }
    EXPECT_TRUE(outline) << "orange outline at the zone's left edge";
}

TEST(site_plan_pictures, only_regular_picture_files_are_read)
{
    testing_support::application();
    Skorvan::testing::temporary_folder folder;
    const auto png = folder.path() / "p.png";
    QImage(16, 8, QImage::Format_ARGB32).save(QString::fromStdString(png.string()));
    // The name ends in .png like the real picture's, so the refusal must come from the kind of
    // file and not from its suffix.
    const auto fifo = folder.path() / "pipe.png";
    // Opening a pipe for reading normally waits until something opens it for writing, and nothing
    // does here. A reader that opened it in that way would hang instead of returning.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    const auto size = read_picture_file_properties(png);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->pixel_width, 16);
    EXPECT_EQ(size->pixel_height, 8);
    EXPECT_FALSE(read_picture_file_properties(fifo));
    // Reading the whole picture is a separate function from reading its properties, so the pipe is
    // tried with both; a refusal here is a null image.
    EXPECT_TRUE(read_picture_file(fifo).isNull());
    EXPECT_FALSE(read_picture_file_properties(folder.path() / "missing.png"));
    // A folder exists but is not a regular file, which sets it apart from the absent path before
    // it.
    EXPECT_FALSE(read_picture_file_properties(folder.path()));
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
