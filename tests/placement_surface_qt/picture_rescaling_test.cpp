// A zoom step on screen: the background is scaled in the background while its last copy is shown
// stretched, and once the copy arrives the frame is the same pixels as a painter that scales in
// the frame.

#include "placement_surface/site_plan_scene.h"
#include "qt_application.h"

#include "placement_surface/image_placement_item.h"
#include "placement_surface/qt/qt_placement_painter.h"
#include "support/manual_executor.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>

namespace Skorvan::PlacementSurface {
namespace {

// 100 m shown on 200 x 200 pixels; a 400 x 300 picture of fine stripes fills the plan, so a
// copy scaled any other way shows in its pixels.
class picture_rescaling_test : public ::testing::Test {
protected:
    picture_rescaling_test()
    {
        testing_support::application();
        QImage stripes(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < stripes.height(); ++y) {
            for (int x = 0; x < stripes.width(); ++x) {
                stripes.setPixelColor(x, y, QColor((x * 37) % 256, (y * 11) % 256, ((x + y) * 5) % 256));
            }
        }
        picture = folder.path() / "stripes.png";
        stripes.save(QString::fromStdString(picture.string()));
        scene.pictures.add(picture, 400, 300);
        auto back = scene.add<image_placement_item>();
        back->activate(0, 0, 100, 100, "", placement_item_z_order::background, false, picture, scene.pictures);
        scene.pictures.answer_all();
    }

    // The plan `metres` wide, painted with or without a rescaling helper.
    QImage frame(double metres, const picture_rescaling* rescaling = nullptr)
    {
        scene.surface.set_visibility(0, 0, metres, metres);
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        qt_placement_painter placement(painter, rescaling);
        paint_surface_canvas(scene.canvas, placement);
        return image;
    }

    // Runs the scaling and delivers its copy, as the pool and the event loop would.
    void copy_made()
    {
        pool.run_all();
        QCoreApplication::sendPostedEvents();
    }

    Skorvan::testing::temporary_folder folder;
    std::filesystem::path picture;
    testing_support::site_plan_scene scene{200, 200, 100, 100};
    Skorvan::testing::manual_executor pool;
    int repaints = 0;
    picture_rescaling rescaling{pool, [this] { ++repaints; }};
};

TEST_F(picture_rescaling_test, a_zoom_step_settles_on_the_pixels_of_a_copy_made_in_the_frame)
{
    const QImage closer = frame(80);
    const QImage further = frame(90);
    frame(100);

    const QImage stretched = frame(80, &rescaling);
    EXPECT_EQ(pool.pending(), 1U) << "the copy at the new scale is made in the background";
    EXPECT_EQ(repaints, 0);
    EXPECT_NE(stretched.pixel(100, 100), qRgb(0, 0, 0)) << "the last copy stands in meanwhile";

    // The user zooms on before the copy is made: one copy at a time.
    frame(90, &rescaling);
    EXPECT_EQ(pool.pending(), 1U);

    copy_made();
    EXPECT_EQ(repaints, 1) << "the copy's arrival asks for a frame";
    EXPECT_EQ(frame(80, &rescaling), closer);

    frame(90, &rescaling);
    copy_made();
    EXPECT_EQ(repaints, 2);
    EXPECT_EQ(frame(90, &rescaling), further);
    EXPECT_EQ(pool.pending(), 0U) << "a settled frame makes no copy";
}

TEST_F(picture_rescaling_test, the_settled_frame_is_the_picture_scaled_smoothly_and_copied_at_its_place)
{
    // The whole plan: the 400 x 300 picture at half size, 200 x 150, centred on 200 x 200 pixels.
    QImage expected(200, 200, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::black);
    {
        const QImage original(QString::fromStdString(picture.string()));
        QPainter painter(&expected);
        painter.drawImage(QPoint(0, 25), original.scaled(200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    frame(80);
    EXPECT_EQ(frame(100), expected) << "made in the frame";

    frame(80, &rescaling);
    copy_made();
    frame(100, &rescaling);
    copy_made();
    EXPECT_EQ(frame(100, &rescaling), expected) << "made in the background";
}

TEST_F(picture_rescaling_test, a_painter_without_the_helper_scales_in_the_frame)
{
    const QImage first = frame(80);
    frame(100);
    EXPECT_EQ(frame(80), first);
    EXPECT_EQ(pool.pending(), 0U);
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
