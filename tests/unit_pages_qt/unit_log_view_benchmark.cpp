// A long unit log (5,000 entries) from its file's content to its page in the web view, offscreen:
// the merge, the HTML page and the view's layout of it. A user waits for this after opening a
// file; it must stay well under a second.
#include "unit_pages/qt/unit_log_view_page_view.h"

#include "devices/unit_log.h"
#include "devices/unit_log_test_records.h"
#include "model/base64.h"
#include "model/debug_log.h"
#include "platform/qt/html_view.h"
#include "platform/qt/skorvan_application.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <string>

namespace Skorvan {
namespace {

constexpr std::uint32_t entry_count = 5000;

QApplication& offscreen_application()
{
    static int argc = 1;
    static char name[] = "unit_log_view_benchmark";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new skorvan_application(argc, argv);
    }();
    return *app;
}

unit_log_content long_log()
{
    unit_log_content content;
    content.unit_type = 2;
    content.unit_display_name = "BRANNOCK";
    content.unit_serial_number = 1;
    for (std::uint32_t n = 0; n < entry_count; ++n) {
        unit_log_entry entry;
        entry.log_number = n + n / 50;  // a gap row every 50 entries
        entry.download_date = "2026-05-01 21:30:00";
        entry.log_data = base64::encode(testing::log_record_body(entry.log_number, 31, n * 10, {}));
        content.log_entries.push_back(std::move(entry));
    }
    return content;
}

void BM_LongLogIntoTheView(benchmark::State& state)
{
    offscreen_application();
    const debug_log dbg;
    const unit_log_content content = long_log();
    unit_log_view_page_view view;
    view.resize(1000, 700);
    view.show();
    for (auto _ : state) {
        const auto log = std::make_shared<unit_log>(dbg, content.unit_type, content.unit_display_name,
                                                    content.unit_serial_number);
        log->log_content_merge(content, nullptr).wait();
        view.navigate_to_string(log->log_html_page_get(nullptr));
        // The layout the user waits for before the page appears.
        view.log_web_view()->document()->size();
        QApplication::processEvents();
    }
    state.counters["entries"] = entry_count;
}
BENCHMARK(BM_LongLogIntoTheView)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace Skorvan
