// The timeline at show size: 20,000 cue items over 1,800 s in 25 rows, a 300 s window on a
// 1920 x 600 canvas.

#include "model/ignition_time.h"
#include "model/material_item.h"
#include "model/position.h"
#include "model/sequence.h"
#include "placement_surface/cue_placement_item.h"
#include "placement_surface/placement_surface.h"
#include "placement_surface/qt/qt_placement_painter.h"
#include "placement_surface/sequence_placement_item.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace Skorvan::PlacementSurface {
namespace {

constexpr int sequence_count = 100;
constexpr int cues_per_sequence = 200;  // 20,000 cues
constexpr double show_length = 1800.0;
constexpr int rows = 25;
constexpr double row_height = 12.0;
constexpr double window_width = 300.0;
// Passed to activate for a value left open. As the first argument it means that no row is given,
// which starts the automatic placement.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// QGuiApplication keeps references to argc and argv, so both must outlive it and are static. The
// application is created on the first call and never deleted; later calls return the same one.
QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "placement_surface_benchmark";
    static char* argv[] = {name, nullptr};
    // A platform chosen in the environment wins; otherwise the run needs no display. This has to
    // be settled before the application is constructed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static auto* app = new QGuiApplication(argc, argv);
    return *app;
}

// Callbacks do nothing, so the timings hold the surface's work and not a host's. The empty type
// sets exempt no item type from selection or automatic positioning.
class quiet_host final : public placememt_surface_interface {
public:
    void movement_started(placement_surface&, const item_list&) override {}
    void movement_moving(placement_surface&, const item_list&) override {}
    void movement_ended(placement_surface&, const item_list&, double, double) override {}
    void mouse_clicked(placement_surface&, double, double) override {}
    void mouse_position(placement_surface&, double, double) override {}
    void item_clicked(placement_surface&, const std::shared_ptr<placement_item>&) override {}
    bool zoom(placement_surface&, double) override { return true; }
    item_types get_unselectable_types(placement_surface&) override { return {}; }
    item_types auto_position_ignore_types(placement_surface&) override { return {}; }
};

// The show on its timeline, every cue in view mode, rows given so that setting up places
// nothing automatically.
struct timeline_scene {
    timeline_scene()
    {
        canvas.set_declared_size(1920, 600);
        surface.set_visibility(0, 0, window_width, rows * row_height);
        auto material = std::make_shared<DataModels::material_item>();
        material->set_duration(1.5);
        material->set_description("comet");
        auto where = std::make_shared<DataModels::position>();
        where->set_position_name("P1");
        // Each sequence covers 1800 / 100 = 18 s, so its 200 cues are 0.09 s apart and sequence
        // index 35 starts at 35 * 18 = 630 s.
        const double span = show_length / sequence_count;
        for (int s = 0; s < sequence_count; ++s) {
            auto seq = std::make_shared<DataModels::sequence>(pulse);
            seq->positions().add(where);
            seq->sequence_material_items().add(material);
            seq->set_positions_time_step_accel(1.0);
            seq->set_position_time_step_accel(1.0);
            seq->set_positions_material_count(1);
            seq->set_position_step_count(1);
            seq->set_position_material_duplicate(1);
            seq->set_positions_step_count(cues_per_sequence);
            seq->set_positions_time_step(span / cues_per_sequence);
            seq->set_positions_initial_time(s * span);
            seq->set_sequence_number(s + 1);
            seq->generate_cues();
            auto seq_item = surface.get_placement_item<sequence_placement_item>();
            seq->coverage_item = seq_item;
            seq_item->set_user_visibility(visibility::collapsed);
            // Rows repeat every 25 sequences: index 35 goes to row 10, at 10 * 12 = 120.
            seq_item->activate((s % rows) * row_height, nan, seq, &pause_points);
            int i = 0;
            for (const auto& c : seq->generated_cues()) {
                auto item = surface.get_placement_item<cue_placement_item>();
                c->coverage_item = item;
                item->set_user_visibility(visibility::visible);
                // Successive cues step down one row and wrap after the last, so each sequence puts
                // 200 / 25 = 8 cues in every row.
                item->activate(((s + i++) % rows) * row_height, nan, c, &pause_points);
                // Cues are stored sequence by sequence, so those of sequence s begin at s *
                // cues_per_sequence; drag_step finds its cue that way.
                cue_items.push_back(item);
            }
            sequences.push_back(seq);
            sequence_items.push_back(seq_item);
        }
    }

    pointer_event mouse_at(double x, double y, bool left = false) const
    {
        pointer_event e;
        e.position = {x, y};
        e.held.left = left;
        return e;
    }

    std::shared_ptr<DataModels::ignition_time> pulse = std::make_shared<DataModels::ignition_time>();
    pause_point_sequences pause_points;
    surface_canvas canvas;
    quiet_host host;
    // Must stay declared after canvas and host: it is constructed from both, and members are built
    // in declaration order and destroyed in reverse.
    placement_surface surface{canvas, host};
    std::vector<std::shared_ptr<DataModels::sequence>> sequences;
    std::vector<std::shared_ptr<sequence_placement_item>> sequence_items;
    std::vector<std::shared_ptr<cue_placement_item>> cue_items;
};

// Built once, on the first call, and shared by all benchmarks, so window, selection and pointer
// state carry over from one to the next. Each benchmark therefore sets the window it needs, and
// calls this before its timed loop to keep the setup out of the figures.
timeline_scene& scene()
{
    static timeline_scene shared;
    return shared;
}

// Scroll the window by a second, redraw every item, paint the frame.
void rescale_and_paint(benchmark::State& state)
{
    application();
    auto& s = scene();
    QImage image(1920, 600, QImage::Format_ARGB32_Premultiplied);
    double left = 600.0;
    for (auto _ : state) {
        // Moves the left edge from 600 to 900 s and back to 600, so each frame shows a different
        // window from the one before, always inside the 1800 s show.
        left = left >= 900.0 ? 600.0 : left + 1.0;
        s.surface.set_visibility(left, 0, window_width, rows * row_height);
        image.fill(Qt::black);
        QPainter qpainter(&image);
        qt_placement_painter painter(qpainter);
        paint_surface_canvas(s.canvas, painter);
    }
    // Read after the loop, so it counts the elements in the paint order for the last window only.
    state.counters["drawn"] = static_cast<double>(s.canvas.paint_order().size());
}
BENCHMARK(rescale_and_paint)->Unit(benchmark::kMillisecond);

// The two halves of a frame apart.
void rescale_only(benchmark::State& state)
{
    auto& s = scene();
    double left = 600.0;
    for (auto _ : state) {
        left = left >= 900.0 ? 600.0 : left + 1.0;
        s.surface.set_visibility(left, 0, window_width, rows * row_height);
    }
}
BENCHMARK(rescale_only)->Unit(benchmark::kMillisecond);

void paint_only(benchmark::State& state)
{
    application();
    auto& s = scene();
    // Set once outside the loop, so window changes stay out of the timing; clearing the image and
    // creating the painters are still in it.
    s.surface.set_visibility(600, 0, window_width, rows * row_height);
    QImage image(1920, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter qpainter(&image);
        qt_placement_painter painter(qpainter);
        paint_surface_canvas(s.canvas, painter);
    }
}
BENCHMARK(paint_only)->Unit(benchmark::kMillisecond);

// The item under the pointer, with the tree as the last paint left it.
void hit_test(benchmark::State& state)
{
    auto& s = scene();
    s.surface.set_visibility(600, 0, window_width, rows * row_height);
    // Called for its effect on the tree, not its result, so that no ordering work is left for the
    // first timed hit test.
    s.canvas.paint_order();
    double x = 0.0;
    for (auto _ : state) {
        // Steps across the canvas in 7-pixel strides, reaching 1904 at most before returning to 0,
        // so the pointer stays within the 1920 width. At y = 300 it runs through the middle of row
        // 12.
        x = x >= 1900.0 ? 0.0 : x + 7.0;
        benchmark::DoNotOptimize(s.canvas.hit_test({x, 300.0}));
    }
}
BENCHMARK(hit_test)->Unit(benchmark::kMicrosecond);

// A whole hover move: hit test, highlight of the cue and its 200-cue group, host report.
void hover_move(benchmark::State& state)
{
    auto& s = scene();
    s.surface.set_visibility(600, 0, window_width, rows * row_height);
    double x = 0.0;
    for (auto _ : state) {
        x = x >= 1900.0 ? 0.0 : x + 7.0;
        // No button is held, so the surface sees a hover and not a drag.
        s.canvas.input()->pointer_moved(s.mouse_at(x, 300.0));
    }
}
BENCHMARK(hover_move)->Unit(benchmark::kMicrosecond);

// One drag step of a selected sequence with its 200 cues (before the repaint).
void drag_step(benchmark::State& state)
{
    auto& s = scene();
    // Clears whatever the earlier benchmarks left on the shared scene, such as a hover.
    s.surface.cancel_all_item_interaction();
    s.surface.set_visibility(600, 0, window_width, rows * row_height);
    const auto& seq_item = s.sequence_items[35];  // starts at 630 s
    s.surface.recursively_select(*seq_item, 0, 0, 1, 1);
    const auto first_cue = s.cue_items[35 * cues_per_sequence];
    // Converts show time to canvas pixels at 1920 / 300 = 6.4 per second, aiming half a second
    // inside the cue. A cue starting at 630 s gives (630.5 - 600) * 6.4 = 195.2.
    const double x = (first_cue->left_get() + 0.5 - 600.0) * 1920.0 / window_width;
    const double y = (first_cue->top_get() + 1.0) * 600.0 / (rows * row_height);
    s.canvas.input()->pointer_pressed(s.mouse_at(x, y, true));
    s.canvas.input()->pointer_moved(s.mouse_at(x, y, true));
    // The sequence and its 200 cues make 201 moving items. With any other number the loop would
    // time a different drag, so the benchmark reports an error instead.
    if (s.surface.moving_items().size() != cues_per_sequence + 1U) {
        state.SkipWithError("the drag did not take the sequence");
        return;
    }
    double dx = 0.0;
    for (auto _ : state) {
        // The offset is taken from the press point, so steps do not add up: the pointer gets at
        // most 201 pixels away, then jumps back.
        dx = dx >= 200.0 ? 0.0 : dx + 3.0;
        s.canvas.input()->pointer_moved(s.mouse_at(x + dx, y, true));
    }
    // Ends the drag before the shared scene passes to another benchmark.
    s.surface.cancel_all_item_interaction();
    state.counters["moving"] = static_cast<double>(cues_per_sequence + 1);
}
BENCHMARK(drag_step)->Unit(benchmark::kMicrosecond);

// Activating one cue without a row: the scan of the window's rows over every item.
void automatic_placement(benchmark::State& state)
{
    auto& s = scene();
    s.surface.set_visibility(600, 0, window_width, rows * row_height);
    // This cue is due near 630 + 7 * 0.09 = 630.63 s, inside the 600 to 900 s window. It already
    // has an item in the scene; the one fetched below is an extra.
    const auto& c = s.sequences[35]->generated_cues()[7];
    auto item = s.surface.get_placement_item<cue_placement_item>();
    item->set_user_visibility(visibility::visible);
    for (auto _ : state) {
        item->activate(nan, nan, c, &s.pause_points);
        state.PauseTiming();
        // Taken out again with the clock stopped, so every timed activation starts from an
        // inactive item.
        item->deactivate();
        state.ResumeTiming();
    }
    // Hands the extra item back, leaving the shared scene with the items it was built with.
    s.surface.return_placement_item(item);
}
BENCHMARK(automatic_placement)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Skorvan::PlacementSurface
