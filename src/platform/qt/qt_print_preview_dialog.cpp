/*
 * Shows a job's pages on screen and prints it, through the callbacks in job_ and a printer that it
 * shares with its caller. The tool bar drives the page widget directly for zoom, view mode and
 * page changes, while a change of orientation or page setup alters the printer and goes through
 * refresh(), which prepares the job again and gives the widget a new page count, sheet size and
 * paint function. Signals from the widget bring the zoom and page number back into the bar.
 * print() stores its result in last_failure_ and closes the dialog.
 */
#include "platform/qt/qt_print_preview_dialog.h"

#include "platform/qt/qt_print_preview_widget.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace Skorvan {
namespace {

// Page layouts are measured in points, 72 to the inch, and the preview in pixels of 96 to the
// inch: a sheet 612 points wide becomes 816.
constexpr double dips_per_point = 96.0 / 72.0;

// The print preview's own icons where Qt's print support carries them, else the theme's.
QIcon preview_icon(const QString& name)
{
    const QString own = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-24.png").arg(name);
    if (QFile::exists(own)) {
        QIcon icon(own);
        const QString larger = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-32.png").arg(name);
        if (QFile::exists(larger)) {
            icon.addFile(larger);
        }
        return icon;
    }
    return QIcon::fromTheme(name);
}

}  // namespace

qt_print_preview_dialog::qt_print_preview_dialog(QPrinter& printer, job_calls job, QWidget* parent)
    : QDialog(parent), printer_(printer), job_(std::move(job))
{
    setObjectName(QStringLiteral("print_preview_dialog"));
    // The page widget is made before the tool bar because make_tool_bar() connects to its signals.
    pages_ = new qt_print_preview_widget(this);
    QToolBar* bar = make_tool_bar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(pages_);
    connect(pages_, &qt_print_preview_widget::current_page_changed, this, [this](int) { show_page_number(); });
    // As large as the screen allows, the way a preview opens.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // On a screen with 1920 x 1080 available the dialog opens at 1280 x 864.
        const QRect room = screen->availableGeometry();
        resize(room.width() * 2 / 3, room.height() * 4 / 5);
    }
}

qt_print_preview_dialog::~qt_print_preview_dialog() = default;

QToolBar* qt_print_preview_dialog::make_tool_bar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("print_preview_tool_bar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    const auto add = [bar](const QString& icon, const QString& text, auto&& slot) {
        QAction* action = bar->addAction(preview_icon(icon), text);
        // Buttons react to triggered, which setChecked() does not emit. That lets refresh() set
        // the orientation buttons without starting another refresh.
        QObject::connect(action, &QAction::triggered, bar, std::forward<decltype(slot)>(slot));
        return action;
    };
    using zoom = qt_print_preview_widget::zoom_mode;
    using view = qt_print_preview_widget::view_mode;
    // An action group is exclusive by default, so checking one of its actions releases the one
    // checked before.
    const auto exclusive = [bar](std::initializer_list<QAction*> actions) {
        auto* group = new QActionGroup(bar);
        for (QAction* action : actions) {
            action->setCheckable(true);
            group->addAction(action);
        }
    };
    fit_width_ = add(QStringLiteral("zoom-fit-width"), tr("Fit width"), [this] { pages_->set_zoom_mode(zoom::fit_width); });
    fit_page_ = add(QStringLiteral("zoom-fit-page"), tr("Fit page"), [this] { pages_->set_zoom_mode(zoom::fit_page); });
    exclusive({fit_width_, fit_page_});
    fit_width_->setChecked(true);
    zoom_factor_ = new QComboBox(bar);
    zoom_factor_->setObjectName(QStringLiteral("print_preview_zoom"));
    zoom_factor_->setEditable(true);
    zoom_factor_->setMinimumContentsLength(7);
    zoom_factor_->setInsertPolicy(QComboBox::NoInsert);
    for (const int percent : {12, 25, 50, 75, 100, 125, 150, 200, 400, 800}) {
        zoom_factor_->addItem(QStringLiteral("%1%").arg(percent));
    }
    connect(zoom_factor_, &QComboBox::textActivated, this, [this](const QString& text) {
        QString digits = text;
        // "150%" is read as 150 and passed on as a factor of 1.5. Text that is not a number above
        // zero is ignored and the zoom stays as it was.
        digits.remove(QLatin1Char('%'));
        bool number = false;
        const double percent = digits.trimmed().toDouble(&number);
        if (number && percent > 0) {
            // A chosen percentage is neither of the two fits, so both buttons are released.
            fit_width_->setChecked(false);
            fit_page_->setChecked(false);
            pages_->set_zoom_factor(percent / 100.0);
        }
    });
    // The factor is shown with one decimal at most: 0.6666 becomes 667 tenths and reads "66.7%".
    // Setting the edit text does not emit textActivated, so the zoom is not set a second time.
    connect(pages_, &qt_print_preview_widget::zoom_changed, this,
            [this](double factor) { zoom_factor_->setEditText(QStringLiteral("%1%").arg(qRound(factor * 1000) / 10.0)); });
    bar->addWidget(zoom_factor_);
    add(QStringLiteral("zoom-in"), tr("Zoom in"), [this] { pages_->zoom_in(); });
    add(QStringLiteral("zoom-out"), tr("Zoom out"), [this] { pages_->zoom_out(); });
    bar->addSeparator();
    portrait_ = add(QStringLiteral("layout-portrait"), tr("Portrait"), [this] { set_orientation(false); });
    landscape_ = add(QStringLiteral("layout-landscape"), tr("Landscape"), [this] { set_orientation(true); });
    exclusive({portrait_, landscape_});
    bar->addSeparator();
    add(QStringLiteral("go-first"), tr("First page"), [this] { pages_->set_current_page(0); });
    add(QStringLiteral("go-previous"), tr("Previous page"), [this] {
        // Going back stops at index 0, where subtracting one would leave the page range.
        if (pages_->current_page() > 0) {
            pages_->set_current_page(pages_->current_page() - 1);
        }
    });
    page_number_ = new QLineEdit(bar);
    page_number_->setObjectName(QStringLiteral("print_preview_page_number"));
    page_number_->setAlignment(Qt::AlignRight);
    page_number_->setMaximumWidth(page_number_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    // The range is only a start value; refresh() sets it to the job's page count.
    page_range_ = new QIntValidator(1, 1, page_number_);
    page_number_->setValidator(page_range_);
    connect(page_number_, &QLineEdit::editingFinished, this, [this] {
        // The field counts from 1 and the widget from 0, so "3" selects index 2. Text that is no
        // number reads as 0 and is dropped.
        const int number = page_number_->text().toInt();
        if (number >= 1) {
            pages_->set_current_page(static_cast<std::size_t>(number - 1));
        }
    });
    bar->addWidget(page_number_);
    page_total_ = new QLabel(bar);
    bar->addWidget(page_total_);
    add(QStringLiteral("go-next"), tr("Next page"), [this] { pages_->set_current_page(pages_->current_page() + 1); });
    add(QStringLiteral("go-last"), tr("Last page"), [this] {
        // An empty job has no last index; zero minus one must not reach the widget.
        if (pages_->page_count() > 0) {
            pages_->set_current_page(pages_->page_count() - 1);
        }
    });
    bar->addSeparator();
    QAction* single = add(QStringLiteral("view-pages-single"), tr("Show single page"), [this] { pages_->set_view_mode(view::single_page); });
    QAction* facing = add(QStringLiteral("view-pages-facing"), tr("Show facing pages"), [this] { pages_->set_view_mode(view::facing_pages); });
    QAction* overview = add(QStringLiteral("view-pages-overview"), tr("Show overview of all pages"), [this] { pages_->set_view_mode(view::all_pages); });
    exclusive({single, facing, overview});
    single->setChecked(true);
    bar->addSeparator();
    add(QStringLiteral("page-setup"), tr("Page setup"), [this] { page_setup(); });
    add(QStringLiteral("printer"), tr("Print"), [this] { print(); });
    return bar;
}

void qt_print_preview_dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first pagination waits until the dialog is shown. Later show events, such as after being
    // hidden, keep the pages already prepared.
    if (!std::exchange(shown_once_, true)) {
        refresh();
    }
}

void qt_print_preview_dialog::refresh()
{
    const bool landscape = printer_.pageLayout().orientation() == QPageLayout::Landscape;
    portrait_->setChecked(!landscape);
    landscape_->setChecked(landscape);
    // prepare() has to run before page_count() is asked, since the count is that of the job just
    // built.
    last_failure_ = job_.prepare();
    // The layout is read again because pagination can switch the printer to borderless, which
    // changes its margins and paint rectangle.
    const QPageLayout layout = printer_.pageLayout();
    const QRectF sheet = layout.fullRectPoints();
    const QPointF paint_origin = layout.paintRectPoints().topLeft() * dips_per_point;
    // After a failure the preview is empty, even if pages of an earlier job are still held.
    const std::size_t count = last_failure_ ? 0 : job_.page_count();
    pages_->set_pages(count, sheet.size() * dips_per_point,
                      [this, paint_origin](std::size_t index, QPainter& painter, QPaintDevice& device, double pixels_per_dip) {
                          // The preview draws the whole sheet, but a page is painted from the
                          // corner of its paint rectangle, so the origin is moved there first. A
                          // margin of 36 points is 48 device-independent pixels, or 96 device
                          // pixels at a scale of 2.
                          painter.translate(paint_origin * pixels_per_dip);
                          job_.paint_page(index, painter, device, pixels_per_dip);
                      });
    // With no pages the range stays 1 to 1, as an upper end of 0 would lie below the lower one.
    page_range_->setRange(1, std::max<int>(1, static_cast<int>(count)));
    page_total_->setText(QStringLiteral(" / %1 ").arg(count));
    show_page_number();
}

void qt_print_preview_dialog::show_page_number()
{
    page_number_->setText(pages_->page_count() == 0 ? QString() : QString::number(pages_->current_page() + 1));
}

void qt_print_preview_dialog::set_orientation(bool landscape)
{
    printer_.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    refresh();
}

void qt_print_preview_dialog::page_setup()
{
    QPageSetupDialog setup(&printer_, this);
    // The setup dialog writes the new layout into the printer itself, so accepting it needs only a
    // refresh; after a cancel the pages shown still fit.
    if (setup.exec() == QDialog::Accepted) {
        refresh();
    }
}

void qt_print_preview_dialog::print()
{
    if (printer_.outputFormat() != QPrinter::NativeFormat) {
        // No printer here: the job goes into a PDF file the user names.
        QString name = QFileDialog::getSaveFileName(this, tr("Export to PDF"), printer_.outputFileName(), QStringLiteral("*.pdf"));
        // Leaving either dialog without a choice returns to the open preview, with nothing
        // printed.
        if (name.isEmpty()) {
            return;
        }
        // "plan" becomes "plan.pdf", while a name that already has a suffix is kept as typed.
        if (QFileInfo(name).suffix().isEmpty()) {
            name.append(QStringLiteral(".pdf"));
        }
        printer_.setOutputFileName(name);
    } else {
        QPrintDialog choose(&printer_, this);
        if (choose.exec() != QDialog::Accepted) {
            return;
        }
    }
    // The result replaces a failure left by the preview, so the caller sees only how the printing
    // went. The dialog closes as accepted in both cases.
    last_failure_ = job_.print(printer_);
    accept();
}

}  // namespace Skorvan
