// The site plan at show size: 5,000 items on a 500 x 500 m plan at 1920 x 1080 pixels (rectangles,
// ellipses, lines, 500 texts, 200 position markers, the grid) over a 4000 x 3000 background
// picture, which the painter keeps at the view's scale.

#include "model/position.h"
#include "placement_surface/ellipse_placement_item.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/image_placement_item.h"
#include "placement_surface/line_placement_item.h"
#include "placement_surface/placement_surface.h"
#include "placement_surface/position_placement_item.h"
#include "placement_surface/qt/qt_placement_painter.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/text_placement_item.h"
#include "platform/thread_pool.h"
#include "support/recording_placement_host.h"
#include "support/scripted_picture_reader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan::PlacementSurface {
namespace {

constexpr double site = 500.0;
constexpr int item_count = 5000;
constexpr int text_count = 500;
constexpr int marker_count = 200;

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "site_plan_benchmark";
    static char* argv[] = {name, nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static auto* app = new QGuiApplication(argc, argv);
    return *app;
}

struct site_scene {
    site_scene()
    {
        application();
        background_file = std::filesystem::temp_directory_path() / "site_plan_benchmark_background.png";
        QImage background(4000, 3000, QImage::Format_RGB32);
        background.fill(QColor(30, 60, 30));
        background.save(QString::fromStdString(background_file.string()));
        pictures.add(background_file, 4000, 3000);

        canvas.set_declared_size(1920, 1080);
        surface.set_visibility(0, 0, site, site * 1080.0 / 1920.0);
        auto back = shown<image_placement_item>();
        back->activate(0, 0, site, site, "", placement_item_z_order::background, false, background_file, pictures);
        pictures.answer_all();
        shown<graticule_placement_item>()->activate(0, 0, site, site, "", placement_item_z_order::graticule, false,
                                                    10, 10);
        const DataModels::colour red{255, 0, 0, 255};
        const DataModels::colour fill{0, 0, 255, 96};
        for (int i = 0; i < item_count - text_count - marker_count; ++i) {
            const double x = (i * 37) % 480;
            const double y = (i * 53) % 480;
            switch (i % 3) {
            case 0:
                shown<rectangle_placement_item>()->activate(x, y, 8, 5, "", placement_item_z_order::dynamic, true, 0.3,
                                                            1, 1, 1, 1, red, fill);
                break;
            case 1:
                shown<ellipse_placement_item>()->activate(x, y, 6, 6, "", placement_item_z_order::dynamic, true, 0.3,
                                                          red, fill);
                break;
            default:
                shown<line_placement_item>()->activate(x, y, x + 12, y + 4, "", placement_item_z_order::dynamic, true,
                                                       red, i % 6, 0.4);
                break;
            }
        }
        for (int i = 0; i < text_count; ++i) {
            shown<text_placement_item>()->activate((i * 41) % 470, (i * 29) % 490, 30, 4, "",
                                                   placement_item_z_order::dynamic, true, "DejaVu Sans", 3, red, 400,
                                                   0, 0, 1, 1, std::string("Launch area ").append(std::to_string(i)));
        }
        for (int i = 0; i < marker_count; ++i) {
            auto p = std::make_shared<DataModels::position>();
            p->set_position_name(std::string("P").append(std::to_string(i)));
            positions.push_back(p);
            shown<position_placement_item>()->activate((i * 23) % 490, (i * 31) % 490, 3, 5, true, p, red, true);
        }
    }

    template <class T>
    std::shared_ptr<T> shown()
    {
        auto item = surface.get_placement_item<T>();
        item->set_user_visibility(visibility::visible);
        items.push_back(item);
        return item;
    }

    void paint(QImage& image, const picture_rescaling* rescaling = nullptr) const
    {
        image.fill(Qt::black);
        QPainter qpainter(&image);
        qt_placement_painter painter(qpainter, rescaling);
        paint_surface_canvas(canvas, painter);
    }

    std::filesystem::path background_file;
    Skorvan::testing::scripted_picture_reader pictures;
    surface_canvas canvas;
    Skorvan::testing::recording_placement_host host;
    placement_surface surface{canvas, host};
    std::vector<std::shared_ptr<DataModels::position>> positions;
    std::vector<std::shared_ptr<placement_item>> items;
};

site_scene& scene()
{
    static site_scene shared;
    return shared;
}

// A frame of the whole plan, the background already at the view's scale.
void site_paint(benchmark::State& state)
{
    auto& s = scene();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    s.paint(image);
    for (auto _ : state) {
        s.paint(image);
    }
    state.counters["drawn"] = static_cast<double>(s.canvas.paint_order().size());
}
BENCHMARK(site_paint)->Unit(benchmark::kMillisecond);

// A zoom step: every item laid out again at the new scale.
void site_rescale(benchmark::State& state)
{
    auto& s = scene();
    bool in = false;
    for (auto _ : state) {
        in = !in;
        const double width = in ? site * 0.9 : site;
        s.surface.set_visibility(0, 0, width, width * 1080.0 / 1920.0);
    }
}
BENCHMARK(site_rescale)->Unit(benchmark::kMillisecond);

// A zoom step painted into an image, as the tests and the printed plan paint: the layout at the
// new scale and its first frame, which makes the background's copy at the view's scale itself.
void site_zoom_frame(benchmark::State& state)
{
    auto& s = scene();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    bool in = false;
    for (auto _ : state) {
        in = !in;
        const double width = in ? site * 0.9 : site;
        s.surface.set_visibility(0, 0, width, width * 1080.0 / 1920.0);
        s.paint(image);
    }
}
BENCHMARK(site_zoom_frame)->Unit(benchmark::kMillisecond);

// A zoom step as the user sees it on screen: the layout at the new scale and its first frame,
// which shows the last copy of the background stretched while the pool makes the new one. Each
// step goes to a scale not shown before it; between steps (not timed) the copy arrives and the
// settled frame is painted, as the widget does.
void site_zoom_step(benchmark::State& state)
{
    auto& s = scene();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    bool arrived = false;
    const picture_rescaling rescaling{thread_pool::shared(), [&arrived] { arrived = true; }};
    const auto settle = [&] {
        while (!arrived) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        arrived = false;
        s.paint(image, &rescaling);
    };
    constexpr double widths[] = {site, site * 0.9, site * 0.8, site * 0.85, site * 0.95};
    std::size_t step = 0;
    s.surface.set_visibility(0, 0, site, site * 1080.0 / 1920.0);
    s.paint(image);
    for (auto _ : state) {
        step = (step + 1) % std::size(widths);
        const double width = widths[step];
        s.surface.set_visibility(0, 0, width, width * 1080.0 / 1920.0);
        s.paint(image, &rescaling);
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(site_zoom_step)->Unit(benchmark::kMillisecond);

void site_hit_test(benchmark::State& state)
{
    auto& s = scene();
    s.surface.set_visibility(0, 0, site, site * 1080.0 / 1920.0);
    s.canvas.paint_order();
    double x = 0.0;
    for (auto _ : state) {
        x = x >= 1900.0 ? 0.0 : x + 7.0;
        benchmark::DoNotOptimize(s.canvas.hit_test({x, 500.0}));
    }
}
BENCHMARK(site_hit_test)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Skorvan::PlacementSurface
