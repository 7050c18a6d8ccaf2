#include "platform/qt/qt_print_document.h"

#include "platform/qt/printer_painted_widget.h"
#include "platform/qt/qt_on_demand_print_element.h"
#include "platform/qt/qt_print_element.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace Skorvan {

namespace {

constexpr double dips_per_point = 96.0 / 72.0;
// Reads a page waits for answer through the event loop; a page still waiting after this long is
// printed as it stands rather than hanging the job.
constexpr qint64 content_wait_ms = 10000;

print_rect in_dips(const QRectF& points)
{
    return {points.x() * dips_per_point, points.y() * dips_per_point, points.width() * dips_per_point,
            points.height() * dips_per_point};
}

// The widgets of the sheet that paint themselves onto the printer, visible ones only.
std::vector<std::pair<QWidget*, printer_painted_widget*>> printer_painted_widgets(QWidget& printable)
{
    std::vector<std::pair<QWidget*, printer_painted_widget*>> found;
    for (QWidget* child : printable.findChildren<QWidget*>()) {
        if (auto* painted = dynamic_cast<printer_painted_widget*>(child); painted != nullptr && child->isVisibleTo(&printable)) {
            found.emplace_back(child, painted);
        }
    }
    return found;
}

// A sheet that builds its widgets on demand and had none builds them for this paint and lets them
// go after it, so a long job holds one page's widgets at a time.
class widgets_for_one_paint {
public:
    explicit widgets_for_one_paint(print_page& page)
        : sheet_(dynamic_cast<qt_on_demand_print_element*>(page.platform_element())),
          built_here_(sheet_ != nullptr && !sheet_->has_widgets())
    {
    }
    ~widgets_for_one_paint()
    {
        if (built_here_) {
            sheet_->let_go_of_widgets();
        }
    }
    widgets_for_one_paint(const widgets_for_one_paint&) = delete;
    widgets_for_one_paint& operator=(const widgets_for_one_paint&) = delete;

private:
    qt_on_demand_print_element* sheet_;
    bool built_here_;
};

// The sheet's printable part is its "body_grid"; the painter's origin is the paint rectangle's.
// QWidget::render turns whatever it paints on a printer into one bitmap, so the page is recorded
// as drawing commands first and those are played onto the printer: text stays text. Playing a
// recording scales it from the recording's resolution to the printer's by itself; the page must
// come out at resolution / 96 printer dots per device-independent pixel whatever the screen's.
// The widgets that paint themselves onto the printer are left out of the recording and painted
// over it, in their places.
void paint_page(QPainter& painter, QPaintDevice& device, double pixels_per_dip, print_page& page)
{
    const widgets_for_one_paint built(page);
    QWidget* widget = widget_of(page);
    if (widget == nullptr) {
        return;
    }
    QWidget* printable = widget->findChild<QWidget*>(QStringLiteral("body_grid"));
    if (printable == nullptr) {
        printable = widget;
    }
    const auto painted_alone = printer_painted_widgets(*printable);
    QPicture recording;
    {
        for (const auto& [child, painted] : painted_alone) {
            painted->set_left_out(true);
        }
        QPainter recorder(&recording);
        printable->render(&recorder, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
        recorder.end();
        for (const auto& [child, painted] : painted_alone) {
            painted->set_left_out(false);
        }
    }
    const double wanted = pixels_per_dip;
    const double played_across = static_cast<double>(device.logicalDpiX()) / recording.logicalDpiX();
    const double played_down = static_cast<double>(device.logicalDpiY()) / recording.logicalDpiY();
    painter.save();
    painter.scale(wanted / played_across, wanted / played_down);
    painter.drawPicture(0, 0, recording);
    painter.restore();
    for (const auto& [child, painted] : painted_alone) {
        painter.save();
        painter.scale(wanted, wanted);
        painter.translate(child->mapTo(printable, QPoint(0, 0)));
        painted->paint_for_printer(painter);
        painter.restore();
    }
}

// Lets the background reads of the pages (the site plan's pictures) answer before anything is
// painted, so no picture is missing from the sheet.
void wait_for_content(const std::vector<print_page*>& pages)
{
    const auto pending = [&pages] {
        return std::any_of(pages.begin(), pages.end(), [](const print_page* page) { return page->content_pending(); });
    };
    QElapsedTimer waited;
    waited.start();
    while (pending() && waited.elapsed() < content_wait_ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (pending()) {
            QThread::msleep(2);
        }
    }
}

}  // namespace

print_page_description qt_print_task_options::get_page_description(std::uint32_t)
{
    const QPageLayout layout = printer_.pageLayout();
    const print_rect full = in_dips(layout.fullRectPoints());
    const auto dpi = static_cast<std::uint32_t>(printer_.resolution());
    return {{full.width, full.height}, in_dips(layout.paintRectPoints()), dpi, dpi};
}

void qt_print_task_options::set_bordering(print_bordering bordering)
{
    bordering_ = bordering;
    const bool borderless = bordering == print_bordering::borderless;
    printer_.setFullPage(borderless);
    if (borderless) {
        printer_.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
}

print_document_source* qt_print_task::request_source()
{
    struct request final : print_task_source_request {
        print_document_source* given = nullptr;
        void set_source(print_document_source& source) override { given = &source; }
    } answer;
    source_requested_(*this, answer);
    return answer.given;
}

qt_print_document::qt_print_document() = default;

void qt_print_document::report_incomplete_job(const std::string& reason)
{
    if (incomplete_job) {
        incomplete_job(reason);
    }
}

void qt_print_document::prepare_pages(print_task_options& options)
{
    added_.clear();
    paginate_.raise(*this, options);
    add_pages_.raise(*this);
    prepared_ = std::move(added_);
    added_.clear();
    wait_for_content(prepared_);
}

void qt_print_document::paint_prepared_page(std::size_t index, QPainter& painter, QPaintDevice& device,
                                            double pixels_per_dip)
{
    if (index < prepared_.size() && subscribed()) {
        paint_page(painter, device, pixels_per_dip, *prepared_[index]);
    }
}

std::optional<std::string> qt_print_document::paint(QPrinter& printer, print_task_options& options)
{
    prepare_pages(options);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return "The printer could not be opened.";
    }
    for (std::size_t index = 0; index < prepared_.size(); ++index) {
        if (index > 0 && !printer.newPage()) {
            return "The printer refused a new page.";
        }
        paint_prepared_page(index, painter, printer, printer.resolution() / 96.0);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        return "The printer could not finish the job.";
    }
    return std::nullopt;
}

}  // namespace Skorvan
