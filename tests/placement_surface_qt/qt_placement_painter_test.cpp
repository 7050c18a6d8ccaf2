// A known timeline scene painted offscreen: the pixels that show each part of the canvas.

#include "placement_surface/timeline_show.h"
#include "qt_application.h"

#include "placement_surface/cue_placement_item.h"
#include "placement_surface/marker_placement_item.h"
#include "placement_surface/pause_point_placement_item.h"
#include "placement_surface/placement_surface.h"
#include "placement_surface/qt/qt_placement_painter.h"
#include "placement_surface/visual_shapes.h"
#include "support/recording_placement_host.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace Skorvan::PlacementSurface {
namespace {

using testing_support::timeline_show;

// Paints canvases into memory images and compares single pixels with expected colours. The scene
// fixture builds its items through a real surface, and paint() can be called repeatedly, so a test
// can change a model or the surface and look again. A separate test puts bare shapes on a canvas
// with no surface, to check borders, dashes and text on their own. Each image starts black, which
// makes the result of a translucent colour easy to work out.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

::testing::AssertionResult near_colour(const QImage& image, int x, int y, QColor expected, int tolerance = 3)
{
    // Compares red, green and blue separately and ignores alpha. The small tolerance absorbs
    // rounding in blending; a failure reports both colours.
    const QColor actual = image.pixelColor(x, y);
    if (std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance &&
        std::abs(actual.blue() - expected.blue()) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " is " << actual.name().toStdString()
                                         << ", expected " << expected.name().toStdString();
}

// A 200 x 100 canvas over 0..100 s and 0..50 rows, painted into a larger black image:
//   cue A 10..30 s, row 10 (pixels 20..60 x 20..44), dark green
//   cue B 40..60 s, row 10 (pixels 80..120), selected
//   cue C 1..9 s, row 30 (pixels 2..18 x 60..84), launch before 0: red
//   pause points at 70 s (pixels 140..152) and 99 s (198..210, cut off by the canvas edge)
//   the marker at 45 s (pixels 90..102), over B
//   a rubber band from pixel 160, 50 to 190, 70
class qt_placement_painter_scene : public ::testing::Test {
public:
    qt_placement_painter_scene()
    {
        canvas.set_declared_size(200, 100);
        // 100 s across 200 pixels and 50 rows across 100 pixels make two pixels per second and per
        // row, the factor behind the pixel ranges listed above.
        surface.set_visibility(0, 0, 100, 50);
        auto comet = show.make_material("comet", 0, 20);
        // A lift of 2 s on a cue at 1 s puts the launch at -1 s, which is what turns cue C red.
        auto early = show.make_material("early", 2, 8);
        seq_a = show.make_sequence(1, "", 10, 20, {10.0}, comet);
        seq_b = show.make_sequence(2, "", 40, 20, {40.0}, comet);
        seq_c = show.make_sequence(3, "", 1, 8, {1.0}, early);
        cue_a = add_cue(seq_a, 10);
        cue_b = add_cue(seq_b, 10);
        add_cue(seq_c, 30);
        // The point at 99 s starts at pixel 198 and is 12 pixels wide, so it runs past the canvas
        // edge at 200 and gives the clip something to cut.
        for (const double at : {70.0, 99.0}) {
            auto pause = surface.get_placement_item<pause_point_placement_item>();
            pause->set_user_visibility(visibility::visible);
            pause->activate(50, true, show.make_pause_point(9, at));
        }
        auto marker = surface.get_placement_item<marker_placement_item>();
        marker->set_user_visibility(visibility::visible);
        marker->activate(45, 50, "Marker", true, 0, 100);
        cue_b->select(surface.all_placement_items(), 0, 0, 1, 1);
        // The band covers 80..95 s and rows 25..35, where no item stands, so its colours are seen
        // against plain black.
        draw_band();
    }

    std::shared_ptr<cue_placement_item> add_cue(const std::shared_ptr<DataModels::sequence>& seq, double top)
    {
        auto item = surface.get_placement_item<cue_placement_item>();
        item->set_user_visibility(visibility::visible);
        // The row is given and NaN leaves the height to the item, which comes out as 12 rows, or
        // 24 pixels. Only the first cue is used, as each sequence here has a single time.
        item->activate(top, nan, seq->generated_cues()[0], &show.pause_points);
        return item;
    }

    void draw_band()
    {
        // The first move with the left button held fixes one corner and the second stretches the
        // band to the other. No release follows, so the band is still on the canvas when it is
        // painted.
        pointer_event e;
        e.held.left = true;
        e.position = {160, 50};
        canvas.input()->pointer_moved(e);
        e.position = {190, 70};
        canvas.input()->pointer_moved(e);
    }

    QImage paint() const
    {
        // Larger than the 200 x 100 canvas on purpose: anything painted outside it lands on black
        // pixels that a test can read.
        QImage image(240, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter qpainter(&image);
        {
            qt_placement_painter painter(qpainter);
            paint_surface_canvas(canvas, painter);
        }
        return image;
    }

    QApplication& app = testing_support::application();
    timeline_show show;
    surface_canvas canvas;
    Skorvan::testing::recording_placement_host host;
    placement_surface surface{canvas, host};
    std::shared_ptr<DataModels::sequence> seq_a, seq_b, seq_c;
    std::shared_ptr<cue_placement_item> cue_a, cue_b;
};

TEST_F(qt_placement_painter_scene, each_part_of_the_canvas_shows_at_its_pixels)
{
    const QImage image = paint();
    EXPECT_TRUE(near_colour(image, 40, 32, QColor(0, 100, 0))) << "cue body";
    EXPECT_TRUE(near_colour(image, 20, 20, Qt::black)) << "rounded corner clear";
    EXPECT_TRUE(near_colour(image, 24, 24, QColor(0, 100, 0))) << "inside the rounded corner";
    // Pixel 84 is inside cue B but left of the marker, which starts at 90. The blend gives 0.55 *
    // 255 = 140 for red and blue, and 140 + 0.45 * 100 = 185 for green.
    EXPECT_TRUE(near_colour(image, 84, 32, QColor(140, 185, 140))) << "selected: 55% white over dark green";
    EXPECT_TRUE(near_colour(image, 10, 72, Qt::red)) << "error red";
    EXPECT_TRUE(near_colour(image, 146, 90, QColor(255, 140, 0))) << "pause bar";
    EXPECT_TRUE(near_colour(image, 96, 30, Qt::blue)) << "marker over a cue";
    // A quarter of 255 over black is 64.
    EXPECT_TRUE(near_colour(image, 175, 60, QColor(64, 64, 64))) << "band: a quarter of white";
    EXPECT_TRUE(near_colour(image, 160, 60, QColor(64, 0, 0), 8)) << "band outline: a quarter of red";
    EXPECT_TRUE(near_colour(image, 199, 50, QColor(255, 140, 0))) << "the last pause bar up to the canvas edge";
    // The bar would reach pixel 210 without the clip, so this pixel would be orange.
    EXPECT_TRUE(near_colour(image, 205, 50, Qt::black)) << "canvas-edge clip";
    EXPECT_TRUE(near_colour(image, 100, 110, Qt::black)) << "nothing below the canvas";
}

TEST_F(qt_placement_painter_scene, a_change_shows_at_the_next_paint)
{
    // Cue A at 10 s now launches at -10 s. The same material was given to B's sequence, but a lift
    // of 20 s leaves B launching at 40 - 20 = 20 s, so B is expected to stay green below.
    seq_a->generated_cues()[0]->material()->set_lift_time(20);  // launch before 0
    const QImage image = paint();
    EXPECT_TRUE(near_colour(image, 40, 32, Qt::red));
    // One call has to clear both the selection of B and the unfinished band.
    surface.cancel_all_item_interaction();
    const QImage cleared = paint();
    // A negative check: the result is turned into a bool so that a mismatch counts as the pass.
    EXPECT_TRUE(near_colour(cleared, 84, 32, QColor(255, 0, 0)).operator bool() == false);
    EXPECT_TRUE(near_colour(cleared, 84, 32, QColor(0, 100, 0))) << "unselected";
    EXPECT_TRUE(near_colour(cleared, 175, 60, Qt::black)) << "band gone";
}

TEST(qt_placement_painter_shapes, borders_ellipses_dashes_text_and_glyphs_paint_where_they_belong)
{
    // There is no fixture here, so the application is created explicitly; Qt needs one before it
    // can draw text.
    testing_support::application();
    surface_canvas canvas;
    canvas.set_declared_size(200, 100);
    auto border = std::make_shared<rectangle_shape>();
    border->set_position(10, 10);
    border->set_size(60, 40);
    // The assertions below fix the order of the values: thickness starts with left 4 and top 8,
    // and the second radius is the top right corner.
    border->set_look({named_colours::white, named_colours::red, thickness{4, 8, 4, 8}, corner_radii{0, 10, 0, 0}});
    canvas.add_child(border);
    auto ellipse = std::make_shared<ellipse_shape>();
    ellipse->set_position(100, 10);
    ellipse->set_size(40, 40);
    ellipse->set_look({named_colours::blue, named_colours::transparent, 0});
    canvas.add_child(ellipse);
    auto dashed = std::make_shared<line_shape>();
    dashed->set_points({10, 80}, {190, 80});
    // Dash lengths are multiples of the stroke width, so 1.0 at a width of 2 gives 2 pixels.
    dashed->set_stroke({named_colours::white, 2.0, {1.0}});  // dash 2 px, gap 2 px
    canvas.add_child(dashed);
    auto label = std::make_shared<text_block>();
    label->set_position(150, 10);
    label->set_size(50, 40);
    label->set_text("M");
    text_look look;
    look.font_size = 30;
    look.foreground = named_colours::aqua;
    label->set_look(look);
    canvas.add_child(label);

    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        // The inner scope ends the painting before the pixels are read.
        QPainter qpainter(&image);
        qt_placement_painter painter(qpainter);
        paint_surface_canvas(canvas, painter);
    }
    EXPECT_TRUE(near_colour(image, 12, 30, Qt::red)) << "left border, 4 px";
    EXPECT_TRUE(near_colour(image, 40, 14, Qt::red)) << "top border, 8 px";
    EXPECT_TRUE(near_colour(image, 16, 30, Qt::white)) << "the fill inside";
    // The box spans x 10..70, so this pixel is its top right corner, cut away by the radius of 10.
    EXPECT_TRUE(near_colour(image, 69, 10, Qt::black)) << "the rounded top right corner";
    EXPECT_TRUE(near_colour(image, 120, 30, Qt::blue)) << "ellipse centre";
    EXPECT_TRUE(near_colour(image, 101, 11, Qt::black)) << "outside the ellipse";
    // Equal dashes and gaps should light about 20 of these 40 pixels. The bounds of 10 and 30
    // allow for smoothing and dash offset, yet reject both a solid line and a missing one.
    int lit = 0;
    for (int x = 20; x < 60; ++x) {
        lit += image.pixelColor(x, 80).red() > 128 ? 1 : 0;
    }
    EXPECT_GT(lit, 10) << "dashes";
    EXPECT_LT(lit, 30) << "gaps";
    // Glyph shapes depend on the installed font, so bright pixels are counted instead of checked
    // one by one. Green is tested because aqua has it at full strength and the background has
    // none.
    int text_pixels = 0;
    for (int y = 10; y < 50; ++y) {
        for (int x = 150; x < 200; ++x) {
            text_pixels += image.pixelColor(x, y).green() > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(text_pixels, 20) << "the letter is drawn inside its box";
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
