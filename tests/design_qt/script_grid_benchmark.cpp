// A header click on the cues grid of a script page with 20,000 cues, offscreen, with the real
// view: the page sorts the cue view, the grid's model resets and the grid lays out and paints
// again. Each click should take well under 50 ms; the three clicks of a column's cycle (ascending,
// descending, list order) are timed alike, by a text column and by a number column.

#include "design/qt/script_page_view.h"
#include "model/merge_cultures.h"
#include "platform/qt/qt_culture.h"
#include "platform/qt/skorvan_application.h"
#include "support/script_page_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <cstdlib>
#include <memory>
#include <string>

namespace Skorvan {
namespace {

constexpr int cue_count = 20000;

QApplication& offscreen_application()
{
    static int argc = 1;
    static char name[] = "script_grid_benchmark";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Texts sort in the user's culture, as in the application.
        DataModels::merge_cultures::install(std::make_shared<qt_culture_lookup>());
        return new skorvan_application(argc, argv);
    }();
    return *app;
}

struct no_script_events final : script_events {
    void script_event_close(script_page&) override {}
    void script_event_change_title(script_page&, const std::string&) override {}
};

// A page shown at full size whose script has 20,000 cues over 40 materials and 50 positions.
struct full_page {
    full_page()
    {
        offscreen_application();
        page = std::make_shared<script_page>(fakes.log, events, fakes.material_groups, fakes.position_groups,
                                             fakes.material, fakes.app_settings, std::nullopt, fakes.clipboard,
                                             fakes.services);
        view = std::make_unique<script_page_view>(page, fakes.log);
        page->attach_view(view.get());
        view->resize(1280, 800);
        view->show();
        std::vector<std::shared_ptr<DataModels::material_item>> materials;
        for (int m = 0; m < 40; ++m) {
            auto material = std::make_shared<DataModels::material_item>();
            material->set_description("Material " + std::to_string((m * 17) % 40));
            material->set_calibre(25.0 + m);
            materials.push_back(material);
        }
        std::vector<std::shared_ptr<DataModels::position>> positions;
        for (int p = 0; p < 50; ++p) {
            positions.push_back(std::make_shared<DataModels::position>());
            positions.back()->set_position_name("Position " + std::to_string(p));
        }
        {
            auto quiet = page->script_cue_list_view().defer_refresh();
            auto quiet_positions = page->material_position_list_view().defer_refresh();
            for (int i = 0; i < cue_count; ++i) {
                auto c = std::make_shared<DataModels::cue>();
                c->set_material(materials[static_cast<std::size_t>(i % 40)]);
                c->set_position(positions[static_cast<std::size_t>((i * 7) % 50)]);
                c->set_angle(45.0 + (i % 90));
                c->set_cue_time(0.05 * ((i * 7919) % cue_count));
                page->script_cue_list().add(c);
            }
        }
        QApplication::processEvents();
    }

    testing::script_page_fakes fakes;
    no_script_events events;
    std::shared_ptr<script_page> page;
    std::unique_ptr<script_page_view> view;
};

void click_cycle(benchmark::State& state, const char* column_tag)
{
    full_page shown;
    auto* grid = qobject_cast<QTableView*>(shown.view->element("cues_data_grid"));
    for (auto _ : state) {
        shown.page->cues_data_grid_sorting(column_tag);
        QApplication::processEvents();
        grid->viewport()->repaint();
    }
    state.counters["cues"] = grid->model()->rowCount();
}

void BM_CuesSortClickByText(benchmark::State& state) { click_cycle(state, "material_description"); }
void BM_CuesSortClickByNumber(benchmark::State& state) { click_cycle(state, "angle"); }

BENCHMARK(BM_CuesSortClickByText)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_CuesSortClickByNumber)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
}  // namespace Skorvan
