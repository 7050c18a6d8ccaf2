// A 5,000-row wiring report printed from the script page: paginated on real widgets (as the preview
// does on each change of paper) and printed into a PDF file.

#include "design_qt/script_page_print_rig.h"
#include "model/script_wiring_connection.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QtGlobal>

#include <filesystem>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

QApplication& application()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "script_page_print_benchmark";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// 5,000 saved connections: a restore places 4,096 on the 256 units and sets the rest aside.
std::vector<DataModels::script_wiring_connection> saved_plan()
{
    std::vector<DataModels::script_wiring_connection> saved;
    for (int i = 0; i < 5000; ++i) {
        DataModels::script_wiring_connection record;
        record.position_name = "Front " + std::to_string(i / 16 + 1);
        record.wiring_group = "Front " + std::to_string(i / 16 + 1);
        record.firing_address = i / 16;
        record.cue_terminal = i % 16;
        record.material_part_number = "CK-" + std::to_string(300 + i % 12);
        record.material_description = std::string("Red peony cake");
        record.material_calibre = 30;
        saved.push_back(record);
    }
    return saved;
}

void BM_page_wiring_report_5000(benchmark::State& state)
{
    application();
    testing::script_page_print_rig rig;
    rig.page->wiring_restore(saved_plan(), false);
    // The report prints the current connections; put all 5,000 there as the wire-up of a large
    // show would (no unit limit applies to what a report prints).
    for (const auto& obsolete : rig.page->script_wiring().obsolete_connections) {
        rig.page->script_wiring().current_connections.add(obsolete);
    }
    rig.ui.run_until_idle();
    rig.press("wiring_report_button");
    testing::scripted_print_task_options options(testing::a4_page_description(38));
    for (auto _ : state) {
        rig.printing.document().paginate_with(options);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rig.page->wiring_connections_list_view().count());
    state.counters["pages"] = static_cast<double>(rig.printing.document().preview_page_counts.back());
}
BENCHMARK(BM_page_wiring_report_5000)->Unit(benchmark::kMillisecond);

void BM_print_wiring_report_5000_to_pdf(benchmark::State& state)
{
    application();
    const auto pdf = std::filesystem::temp_directory_path() / "skorvan_script_page_benchmark.pdf";
    testing::script_page_print_rig rig(pdf);
    rig.page->wiring_restore(saved_plan(), false);
    for (const auto& obsolete : rig.page->script_wiring().obsolete_connections) {
        rig.page->script_wiring().current_connections.add(obsolete);
    }
    rig.ui.run_until_idle();
    for (auto _ : state) {
        rig.page->wiring_report_button_pressed();
        state.PauseTiming();
        rig.ui.run_until_idle();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rig.page->wiring_connections_list_view().count());
    if (rig.pdf_printing->last_failure()) {
        state.SkipWithError(rig.pdf_printing->last_failure()->c_str());
    }
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_print_wiring_report_5000_to_pdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Skorvan
