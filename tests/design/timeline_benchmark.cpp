// What one step of the timeline costs with a large show on a wide screen: 20,000 cues in 100
// sequences, a 1920-pixel timeline and strip. A scroll or zoom step (texts, the surface's
// rescale and redraw, the strip) should stay under 20 ms, a strip recompute under 5 ms and a
// step of a pause-point drag (the sequence's time, every cue's launch check, the strip) under
// 16 ms.
#include "support/timeline_bench.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace Skorvan {
namespace {

constexpr int sequences = 100;
constexpr int cues_per_sequence = 200;

struct large_show {
    large_show()
    {
        bench.page().timeline_placement_grid_size_changed(1920.0, 600.0);
        bench.page().coverage().canvas_size_changed(1920.0, 8.0);
        for (int s = 0; s < sequences; ++s) {
            const double start = s * 6.0;
            std::vector<double> times;
            for (int c = 0; c < cues_per_sequence; ++c) {
                times.push_back(start + c * 0.1);
            }
            bench.put_sequence(start, times, 2.0, (s % 10) * 25.0);
        }
        pause = bench.put_pause_point(150.0);
        bench.ui.advance(std::chrono::seconds(1));  // the pick lists' rebuild, once
    }
    testing::timeline_bench bench;
    std::shared_ptr<DataModels::sequence> pause;
};

large_show& show()
{
    static large_show made;
    return made;
}

void show_first_300_seconds()
{
    auto& bench = show().bench;
    bench.shown().texts["timeline_visible_from_textbox"] = "0";
    bench.shown().texts["timeline_visible_to_textbox"] = "300";
    bench.page().timeline_visible_range_apply_pressed();
}

void timeline_scroll_step(benchmark::State& state)
{
    show_first_300_seconds();
    auto& page = show().bench.page();
    bool right = true;
    for (auto _ : state) {
        if (right) {
            page.timeline_scroll_right_button_pressed();
        } else {
            page.timeline_scroll_left_button_pressed();
        }
        right = !right;
    }
}
BENCHMARK(timeline_scroll_step)->Unit(benchmark::kMillisecond);

// In and out by turns would shrink the window a little every round: each step starts from the
// first 300 s again, untimed.
void timeline_zoom_step(benchmark::State& state)
{
    auto& page = show().bench.page();
    bool in = true;
    for (auto _ : state) {
        state.PauseTiming();
        show_first_300_seconds();
        state.ResumeTiming();
        page.timeline_handle_zoom(in ? -1.0 : 1.0, 150.0);
        in = !in;
    }
}
BENCHMARK(timeline_zoom_step)->Unit(benchmark::kMillisecond);

void timeline_coverage_recompute(benchmark::State& state)
{
    show_first_300_seconds();
    auto& page = show().bench.page();
    for (auto _ : state) {
        page.coverage_redraw();
    }
    state.counters["items"] = static_cast<double>(page.coverage().items().size());
    state.counters["lit_columns"] = static_cast<double>(page.coverage().lit_columns().size());
}
BENCHMARK(timeline_coverage_recompute)->Unit(benchmark::kMillisecond);

void timeline_pause_point_drag_step(benchmark::State& state)
{
    auto& bench = show().bench;
    show_first_300_seconds();
    // Google Benchmark runs this more than once: the mark is where the last run left it.
    const double grab = show().pause->positions_initial_time() + 1.0;
    bench.grab_and_move({grab, 150.0}, {grab + 10.0, 150.0});
    const auto moving = bench.page().timeline_placement_surface().moving_items().size();
    double at = grab + 10.0;
    for (auto _ : state) {
        at = at == grab + 10.0 ? grab + 20.0 : grab + 10.0;
        bench.send(&PlacementSurface::pointer_input_interface::pointer_moved, at, 150.0, true);
    }
    bench.let_go({at, 150.0});
    state.counters["moving"] = static_cast<double>(moving);
    state.counters["strip_items"] = static_cast<double>(bench.page().coverage().items().size());
}
BENCHMARK(timeline_pause_point_drag_step)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Skorvan
