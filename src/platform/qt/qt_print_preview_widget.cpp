/*
 * Places equal sheets in a grid of cells and scrolls over it. New pages, a change of view or zoom,
 * and a resize all go through lay_out, which sets the zoom factor, cell and content sizes and
 * scroll ranges that page_rect, current_page and paintEvent read. paintEvent finds the rows in
 * view, gets their images from image_of, which paints those missing or of another size, and then
 * trims the store. Where the reader's place is to survive, current_page is read before lay_out and
 * scrolled to afterwards, since an old scroll value points elsewhere in a new grid.
 */
#include "platform/qt/qt_print_preview_widget.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace Skorvan {
namespace {

// Around and between the sheets, in screen pixels.
constexpr int page_gap = 12;
// Each zoom step multiplies or divides the factor by this, within these limits.
constexpr double zoom_step = 1.25;
constexpr double smallest_zoom = 0.05;
constexpr double largest_zoom = 8.0;
// The painted pages kept beyond those in view, in bytes of their images.
constexpr std::size_t kept_image_budget = 96u * 1024u * 1024u;

// A sheet's shadow at its right and bottom edges, fading out, a hundredth of its width wide.
void draw_shadow(QPainter& painter, const QRectF& sheet)
{
    const double width = std::max(2.0, sheet.width() / 100.0);
    const QRectF right(sheet.topRight() + QPointF(0, width), sheet.bottomRight() + QPointF(width, 0));
    QLinearGradient across(right.topLeft(), right.topRight());
    across.setColorAt(0.0, QColor(0, 0, 0, 255));
    across.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.fillRect(right, across);
    const QRectF bottom(sheet.bottomLeft() + QPointF(width, 0), sheet.bottomRight() + QPointF(0, width));
    QLinearGradient down(bottom.topLeft(), bottom.bottomLeft());
    down.setColorAt(0.0, QColor(0, 0, 0, 255));
    down.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.fillRect(bottom, down);
    // The radial fade starts at the sheet's corner and ends at the same width as the two strips,
    // so all three meet without an edge.
    const QRectF corner(sheet.bottomRight(), sheet.bottomRight() + QPointF(width, width));
    QRadialGradient fade(corner.topLeft(), width);
    fade.setColorAt(0.0, QColor(0, 0, 0, 255));
    fade.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.fillRect(corner, fade);
}

}  // namespace

qt_print_preview_widget::qt_print_preview_widget(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("print_preview_pages"));
    viewport()->setAutoFillBackground(false);
    // Qt no longer clears the viewport before a paint, so paintEvent must fill the whole exposed
    // area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

qt_print_preview_widget::~qt_print_preview_widget() = default;

void qt_print_preview_widget::set_pages(std::size_t count, QSizeF sheet_dips, page_painter paint)
{
    count_ = count;
    sheet_dips_ = sheet_dips;
    paint_ = std::move(paint);
    // images_, recent_ and kept_bytes_ describe one store and have to be emptied together.
    images_.clear();
    recent_.clear();
    kept_bytes_ = 0;
    painted_ = 0;
    // No page has this number, so the next scroll reports its page even if that is page 0.
    last_told_page_ = -1;
    lay_out();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

int qt_print_preview_widget::columns() const
{
    switch (mode_) {
    case view_mode::single_page:
        return 1;
    case view_mode::facing_pages:
        return 2;
    case view_mode::all_pages:
        // The smallest square that holds them all: 7 pages give 3 columns. The result is at least
        // 1 even without pages, as callers divide by it.
        return std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count_)))));
    }
    return 1;
}

void qt_print_preview_widget::lay_out()
{
    const int cols = columns();
    const int rows = count_ == 0 ? 0 : static_cast<int>((count_ + static_cast<std::size_t>(cols) - 1) / static_cast<std::size_t>(cols));
    const QSize view = viewport()->size();
    if (sheet_dips_.width() > 0 && sheet_dips_.height() > 0) {
        // The gaps keep their size at each zoom, so they come off before dividing: one 800 wide
        // sheet in a view of 824 gives (824 - 24) / 800 = 1.0.
        const double across = (view.width() - page_gap * (cols + 1)) / (cols * sheet_dips_.width());
        const double down = (view.height() - page_gap * (std::max(rows, 1) + 1)) / (std::max(rows, 1) * sheet_dips_.height());
        // Fitting the page measures a single row, however many rows there are; only all_pages fits
        // every row.
        const double one_down = (view.height() - 2 * page_gap) / sheet_dips_.height();
        double factor = factor_;
        if (mode_ == view_mode::all_pages) {
            factor = std::min(across, down);
        } else if (zoom_mode_ == zoom_mode::fit_width) {
            factor = across;
        } else if (zoom_mode_ == zoom_mode::fit_page) {
            factor = std::min(across, one_down);
        }
        // A view smaller than its gaps gives a negative factor, which this raises to the lower
        // limit. A very long job in all_pages can meet that limit too and then still scrolls.
        factor = std::clamp(factor, smallest_zoom, largest_zoom);
        if (factor != factor_) {
            factor_ = factor;
            Q_EMIT zoom_changed(factor_);
        }
    }
    const QSize sheet(static_cast<int>(std::lround(sheet_dips_.width() * factor_)), static_cast<int>(std::lround(sheet_dips_.height() * factor_)));
    cell_ = sheet + QSize(page_gap, page_gap);
    content_ = QSize(cols * cell_.width() + page_gap, rows * cell_.height() + page_gap);
    // A shorter range can pull the scroll value back, which is why callers read current_page
    // before lay_out.
    horizontalScrollBar()->setRange(0, std::max(0, content_.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, content_.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(std::max(1, cell_.height() / 20));
}

QRect qt_print_preview_widget::page_rect(std::size_t index) const
{
    const auto cols = static_cast<std::size_t>(columns());
    const int column = static_cast<int>(index % cols);
    const int row = static_cast<int>(index / cols);
    // With cells of 212 by 312 in 3 columns, page 4 is in column 1, row 1, at (224, 324), and its
    // sheet is 200 by 300.
    return {page_gap + column * cell_.width(), page_gap + row * cell_.height(), cell_.width() - page_gap,
            cell_.height() - page_gap};
}

std::size_t qt_print_preview_widget::current_page() const
{
    if (count_ == 0 || cell_.height() <= 0) {
        return 0;
    }
    // The page whose place (its sheet and the gap above it) holds the top of the view.
    const int top = verticalScrollBar()->value();
    // Half a gap early counts as the next row: with cells 312 high, 305 is still row 0 and 306 is
    // row 1. The answer is the row's first page, so facing pages give even indexes.
    const auto row = static_cast<std::size_t>((top + page_gap / 2) / cell_.height());
    return std::min(count_ - 1, row * static_cast<std::size_t>(columns()));
}

void qt_print_preview_widget::set_current_page(std::size_t page)
{
    if (count_ == 0) {
        return;
    }
    page = std::min(page, count_ - 1);
    // The scroll bar holds this within its range, so a page near the end may stop below the top of
    // the view.
    verticalScrollBar()->setValue(page_rect(page).top() - page_gap);
}

void qt_print_preview_widget::set_view_mode(view_mode mode)
{
    const std::size_t shown = current_page();
    mode_ = mode;
    lay_out();
    set_current_page(shown);
    viewport()->update();
}

void qt_print_preview_widget::set_zoom_mode(zoom_mode zoom)
{
    const std::size_t shown = current_page();
    zoom_mode_ = zoom;
    // lay_out ignores the zoom mode while all pages are shown, so choosing one has to leave that
    // view.
    if (mode_ == view_mode::all_pages) {
        mode_ = view_mode::single_page;
    }
    lay_out();
    set_current_page(shown);
    viewport()->update();
}

void qt_print_preview_widget::set_zoom_factor(double factor)
{
    const std::size_t shown = current_page();
    zoom_mode_ = zoom_mode::custom;
    if (mode_ == view_mode::all_pages) {
        mode_ = view_mode::single_page;
    }
    factor = std::clamp(factor, smallest_zoom, largest_zoom);
    // In custom mode lay_out finds factor_ already in place and reports nothing, so the signal
    // must go out here.
    if (factor != factor_) {
        factor_ = factor;
        Q_EMIT zoom_changed(factor_);
    }
    lay_out();
    set_current_page(shown);
    viewport()->update();
}

void qt_print_preview_widget::zoom_in() { set_zoom_factor(factor_ * zoom_step); }

void qt_print_preview_widget::zoom_out() { set_zoom_factor(factor_ / zoom_step); }

void qt_print_preview_widget::resizeEvent(QResizeEvent* event)
{
    const std::size_t shown = current_page();
    QAbstractScrollArea::resizeEvent(event);
    lay_out();
    set_current_page(shown);
}

void qt_print_preview_widget::scrollContentsBy(int, int)
{
    viewport()->update();
    const auto page = static_cast<int>(current_page());
    if (page != last_told_page_) {
        last_told_page_ = page;
        Q_EMIT current_page_changed(page);
    }
}

// The reference lasts until the page's entry is erased, so the caller has to draw from it before
// let_go_beyond_budget runs.
const QImage& qt_print_preview_widget::image_of(std::size_t index, QSize size)
{
    if (auto found = images_.find(index); found != images_.end()) {
        if (found->second.image.size() == size) {
            // splice moves the list node without invalidating the iterator kept beside the image.
            recent_.splice(recent_.begin(), recent_, found->second.at);
            return found->second.image;
        }
        kept_bytes_ -= static_cast<std::size_t>(found->second.image.sizeInBytes());
        recent_.erase(found->second.at);
        images_.erase(found);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; this also leaves a blank sheet when there is no painter
    // function.
    image.fill(Qt::white);
    if (paint_) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Zoom and screen scale together: an 800 wide sheet at zoom 1.0 on a screen of ratio 2 is
        // 1600 pixels, so 2.0.
        paint_(index, painter, image, size.width() / sheet_dips_.width());
    }
    ++painted_;
    // Set only after painting, because QPainter would otherwise scale by the ratio a second time.
    image.setDevicePixelRatio(devicePixelRatioF());
    kept_bytes_ += static_cast<std::size_t>(image.sizeInBytes());
    recent_.push_front(index);
    return images_.insert_or_assign(index, kept_image{std::move(image), recent_.begin()}).first->second.image;
}

void qt_print_preview_widget::let_go_beyond_budget(std::size_t first_shown, std::size_t last_shown)
{
    for (auto at = recent_.end(); kept_bytes_ > kept_image_budget && at != recent_.begin();) {
        --at;
        const std::size_t index = *at;
        if (index >= first_shown && index <= last_shown) {
            continue;
        }
        const auto found = images_.find(index);
        kept_bytes_ -= static_cast<std::size_t>(found->second.image.sizeInBytes());
        images_.erase(found);
        at = recent_.erase(at);
    }
}

void qt_print_preview_widget::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::gray);
    if (count_ == 0 || cell_.height() <= 0 || sheet_dips_.width() <= 0) {
        return;
    }
    const QSize view = viewport()->size();
    // Narrower than the view, the sheets stand in its middle.
    const int left = content_.width() < view.width() ? (view.width() - content_.width()) / 2 : -horizontalScrollBar()->value();
    const int top = content_.height() < view.height() ? (view.height() - content_.height()) / 2 : -verticalScrollBar()->value();
    const auto cols = static_cast<std::size_t>(columns());
    // Scrolled to 1000 in a view 600 high with cells of 312, this gives rows 988 / 312 = 3 to 1600
    // / 312 = 5.
    const int first_row = std::max(0, (-top - page_gap) / cell_.height());
    const int last_row = std::max(0, (-top + view.height()) / cell_.height());
    const std::size_t first = std::min(count_, static_cast<std::size_t>(first_row) * cols);
    const std::size_t end = std::min(count_, (static_cast<std::size_t>(last_row) + 1) * cols);
    const double ratio = devicePixelRatioF();
    for (std::size_t index = first; index < end; ++index) {
        const QRect sheet = page_rect(index).translated(left, top);
        if (!sheet.intersects(event->rect())) {
            continue;
        }
        draw_shadow(painter, sheet);
        const QSize pixels(static_cast<int>(std::lround(sheet.width() * ratio)), static_cast<int>(std::lround(sheet.height() * ratio)));
        painter.drawImage(sheet.topLeft(), image_of(index, pixels));
    }
    // The range is inclusive and covers every row in view, including sheets this event did not
    // need to redraw.
    let_go_beyond_budget(first, end == 0 ? 0 : end - 1);
}

}  // namespace Skorvan
