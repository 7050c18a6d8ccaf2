// A new script page's whole view: every section built, every control hooked to the page and the
// page's lists handed to the grids; then the same shown once at the window's size, laid out and
// loaded. The page's fakes stand in for the platform.
#include "design/qt/script_page_view.h"

#include "platform_qt/qt_test_application.h"
#include "support/script_page_bench.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Skorvan {
namespace {

class no_script_events final : public script_events {
public:
    void script_event_close(script_page&) override {}
    void script_event_change_title(script_page&, const std::string&) override {}
};

QApplication& application()
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    return testing::qt_test_application();
}

struct page_rig : testing::script_page_fakes {
    std::shared_ptr<script_page> new_page()
    {
        return std::make_shared<script_page>(log, events, material_groups, position_groups, material, app_settings,
                                             std::nullopt, clipboard, services);
    }

    no_script_events events;
};

void run(benchmark::State& state, bool shown)
{
    application();
    page_rig rig;
    for (auto _ : state) {
        auto page = rig.new_page();
        auto view = std::make_unique<script_page_view>(page, rig.log);
        page->attach_view(view.get());
        if (shown) {
            view->resize(1280, 800);
            view->show();
        }
        benchmark::DoNotOptimize(view.get());
        state.PauseTiming();
        view.reset();
        page.reset();
        testing::process_posted_events();
        rig.ui.run_until_idle();
        state.ResumeTiming();
    }
}

void script_page_view_built_and_bound(benchmark::State& state) { run(state, false); }
void script_page_view_built_bound_and_shown(benchmark::State& state) { run(state, true); }

BENCHMARK(script_page_view_built_and_bound)->Unit(benchmark::kMillisecond);
BENCHMARK(script_page_view_built_bound_and_shown)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Skorvan
