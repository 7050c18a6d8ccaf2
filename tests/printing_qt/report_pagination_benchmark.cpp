// How long a wiring report of 500 and of 5,000 rows takes to paginate (every page laid out and
// filled, as the preview does on each change of paper) and to print into a PDF file, each beside
// its floor (between two jobs the event loop runs, as in the application): measuring every cell's
// text with QFontMetrics, and a QPdfWriter writing the same texts on the same number of pages.
// The preview's first page is timed up to 80,000 rows, the 2,000 pages a job may hold.

#include "model/debug_log.h"
#include "platform/qt/pdf_print_manager.h"
#include "platform/qt/qt_content_dialog_service.h"
#include "platform/qt/qt_print_canvas.h"
#include "platform/qt/qt_print_manager.h"
#include "platform/qt/qt_print_preview_widget.h"
#include "printing/print_helper.h"
#include "printing/qt/qt_print_report_view_factory.h"
#include "printing/report_columns.h"
#include "printing/report_test_host.h"
#include "support/scripted_print_manager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::wiring_connection;

// The report pages' own sizes, in pixels: cell font, row and header heights.
constexpr int cell_font_pixels = 13;
constexpr int row_pixels = 24;
constexpr int header_pixels = 28;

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

std::vector<std::shared_ptr<wiring_connection>> wiring_rows(int count)
{
    std::vector<std::shared_ptr<wiring_connection>> rows;
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<wiring_connection>();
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

// Every cell's text of the report, row by row, as the pages print them.
std::vector<std::vector<QString>> cell_texts(int count)
{
    const auto columns = wiring_report_columns();
    std::vector<std::vector<QString>> texts;
    for (const auto& row : wiring_rows(count)) {
        std::vector<QString>& line = texts.emplace_back();
        for (const std::string& text : report_row_texts(columns, row)) {
            line.push_back(QString::fromStdString(text));
        }
    }
    return texts;
}

QFont cell_font()
{
    QFont font;
    font.setPixelSize(cell_font_pixels);
    return font;
}

void BM_paginate_wiring_report(benchmark::State& state)
{
    application();
    debug_log log;
    qt_print_canvas canvas;
    qt_print_report_view_factory views;
    testing::report_test_host<wiring_connection> host(log, views, wiring_rows(static_cast<int>(state.range(0))), "Gala");
    testing::scripted_print_manager printing;
    print_helper helper(log, canvas, host, printing);
    helper.register_for_printing();
    helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});
    testing::scripted_print_task_options options(testing::a4_page_description(38));
    for (auto _ : state) {
        printing.document().paginate_with(options);
        host.pages.clear();
        // The event loop runs between two jobs, answering what the last one posted.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = static_cast<double>(printing.document().preview_page_counts.back());
}
BENCHMARK(BM_paginate_wiring_report)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The preview as the user opens it, through the application's print manager: from asking for it
// until its first page has been painted, then closed. Pages are laid out without their widgets and
// only those in view are painted, so this is pagination (above) and one page.
void BM_preview_first_page(benchmark::State& state)
{
    application();
    debug_log log;
    qt_print_canvas canvas;
    qt_print_report_view_factory views;
    testing::report_test_host<wiring_connection> host(log, views, wiring_rows(static_cast<int>(state.range(0))), "Gala");
    qt_content_dialog_service dialogs(nullptr);
    qt_print_manager printing(dialogs, nullptr);
    print_helper helper(log, canvas, host, printing);
    helper.register_for_printing();
    std::size_t pages = 0;
    for (auto _ : state) {
        QElapsedTimer opening;
        std::optional<double> first_page_seconds;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(window);
                auto* preview = dialog != nullptr && dialog->objectName() == "print_preview_dialog"
                                    ? dialog->findChild<qt_print_preview_widget*>()
                                    : nullptr;
                if (preview != nullptr && preview->pages_painted() > 0) {
                    first_page_seconds = static_cast<double>(opening.nsecsElapsed()) / 1e9;
                    pages = preview->page_count();
                    dialog->reject();
                }
            }
        });
        watcher.start(0);
        opening.start();
        helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});
        watcher.stop();
        if (!first_page_seconds) {
            state.SkipWithError("the preview painted no page");
            break;
        }
        state.SetIterationTime(*first_page_seconds);
        host.pages.clear();
        QCoreApplication::sendPostedEvents();
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_preview_first_page)->Arg(500)->Arg(5000)->Arg(20000)->Arg(80000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Floor: each cell's text measured once.
void BM_measure_report_cells(benchmark::State& state)
{
    application();
    const auto texts = cell_texts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QFontMetrics metrics(cell_font());
        int widest = 0;
        for (const auto& row : texts) {
            for (const QString& text : row) {
                widest = std::max(widest, metrics.horizontalAdvance(text));
            }
        }
        benchmark::DoNotOptimize(widest);
    }
}
BENCHMARK(BM_measure_report_cells)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_print_wiring_report_to_pdf(benchmark::State& state)
{
    application();
    const auto pdf = std::filesystem::temp_directory_path() / "skorvan_benchmark_report.pdf";
    debug_log log;
    qt_print_canvas canvas;
    qt_print_report_view_factory views;
    testing::report_test_host<wiring_connection> host(log, views, wiring_rows(static_cast<int>(state.range(0))), "Gala");
    pdf_print_manager printing(pdf);
    print_helper helper(log, canvas, host, printing);
    helper.register_for_printing();
    for (auto _ : state) {
        helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});
        host.pages.clear();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = static_cast<double>(canvas.page_count());
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_print_wiring_report_to_pdf)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// Floor: a QPdfWriter at the printer's resolution writing the same texts (title, description,
// headers, cells, page number) on as many A4 pages, as many rows a page as the report holds.
void BM_pdf_writer_same_text(benchmark::State& state)
{
    application();
    const auto pdf = std::filesystem::temp_directory_path() / "skorvan_benchmark_floor.pdf";
    const auto texts = cell_texts(static_cast<int>(state.range(0)));
    const auto columns = wiring_report_columns();
    QStringList headers;
    for (const std::string& header : report_headers(columns)) {
        headers.push_back(QString::fromStdString(header));
    }
    // What an A4 report page holds at the pipeline's layout (BM_print_wiring_report_to_pdf).
    constexpr std::size_t rows_per_page = 40;
    constexpr int column_pixels = 80;
    for (auto _ : state) {
        QPdfWriter writer(QString::fromStdString(pdf.string()));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(1200);
        QPainter painter(&writer);
        painter.scale(1200.0 / 96.0, 1200.0 / 96.0);
        const std::size_t pages = (texts.size() + rows_per_page - 1) / rows_per_page;
        for (std::size_t page = 0; page < pages; ++page) {
            if (page > 0) {
                writer.newPage();
            }
            painter.setFont(cell_font());
            painter.drawText(QPointF(70, 30), QStringLiteral("Cue wiring"));
            painter.drawText(QPointF(70, 60), QStringLiteral("Gala"));
            for (int column = 0; column < headers.size(); ++column) {
                painter.drawText(QPointF(4 + column * column_pixels, 90), headers[column]);
            }
            for (std::size_t row = page * rows_per_page; row < std::min(texts.size(), (page + 1) * rows_per_page); ++row) {
                const double baseline = 90 + header_pixels + static_cast<double>(row % rows_per_page) * row_pixels;
                for (std::size_t column = 0; column < texts[row].size(); ++column) {
                    painter.drawText(QPointF(3 + static_cast<double>(column) * column_pixels, baseline), texts[row][column]);
                }
            }
            painter.drawText(QPointF(600, 1080), QString("Page %1 of %2").arg(page + 1).arg(pages));
        }
        painter.end();
    }
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_pdf_writer_same_text)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Skorvan
