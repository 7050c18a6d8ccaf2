// How long a 5,000-row wiring report takes to paginate on real widgets (every page laid out,
// filled and laid out again, as the preview does on each change of paper), and to print into a
// PDF file. It must stay well under 5 s.

#include "model/debug_log.h"
#include "platform/qt/pdf_print_manager.h"
#include "platform/qt/qt_print_canvas.h"
#include "printing/print_helper.h"
#include "printing/qt/qt_print_report_view_factory.h"
#include "printing/report_test_host.h"
#include "support/scripted_print_manager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QtGlobal>

#include <filesystem>
#include <memory>
#include <vector>

namespace Skorvan {
namespace {

constexpr int report_rows = 5000;

QApplication& application()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "printing_benchmark";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

std::vector<std::shared_ptr<DataModels::wiring_connection>> wiring_rows()
{
    std::vector<std::shared_ptr<DataModels::wiring_connection>> rows;
    for (int i = 0; i < report_rows; ++i) {
        auto row = std::make_shared<DataModels::wiring_connection>();
        row->set_position_name("Front " + std::to_string(i / 8 + 1));
        row->set_firing_address(static_cast<std::uint16_t>(i / 16));
        row->set_cue_terminal(i % 16);
        row->set_material_part_number(std::string("CK-") + std::to_string(300 + i % 12));
        row->set_material_calibre(30);
        row->set_material_description(std::string("Red peony cake"));
        rows.push_back(row);
    }
    return rows;
}

void BM_paginate_wiring_report(benchmark::State& state)
{
    application();
    debug_log log;
    qt_print_canvas canvas;
    qt_print_report_view_factory views;
    testing::report_test_host<DataModels::wiring_connection> host(log, views, wiring_rows(), "Gala");
    testing::scripted_print_manager printing;
    print_helper helper(log, canvas, host, printing);
    helper.register_for_printing();
    helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});
    testing::scripted_print_task_options options(testing::a4_page_description(38));
    for (auto _ : state) {
        printing.document().paginate_with(options);
        host.pages.clear();
    }
    state.counters["pages"] = static_cast<double>(printing.document().preview_page_counts.back());
}
BENCHMARK(BM_paginate_wiring_report)->Unit(benchmark::kMillisecond);

void BM_print_wiring_report_to_pdf(benchmark::State& state)
{
    application();
    const auto pdf = std::filesystem::temp_directory_path() / "skorvan_benchmark_report.pdf";
    debug_log log;
    qt_print_canvas canvas;
    qt_print_report_view_factory views;
    testing::report_test_host<DataModels::wiring_connection> host(log, views, wiring_rows(), "Gala");
    pdf_print_manager printing(pdf);
    print_helper helper(log, canvas, host, printing);
    helper.register_for_printing();
    for (auto _ : state) {
        helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});
        host.pages.clear();
    }
    state.counters["pages"] = static_cast<double>(canvas.page_count());
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_print_wiring_report_to_pdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Skorvan
