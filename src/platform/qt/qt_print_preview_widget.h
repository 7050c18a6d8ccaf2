#pragma once

// The pages of a print job as the preview shows them: sheets on a dark ground, one under another,
// two side by side or all of them at once, at a zoom that fits the width, the page or a factor.
// A page is painted only when it first comes into view, and kept as an image at the zoom it was
// painted at, so the first page of a long report shows as soon as the job is built, whatever its
// length; the images of pages far from the view are let go past a memory budget.

#include <QAbstractScrollArea>
#include <QImage>
#include <QSizeF>

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>

class QPaintDevice;
class QPainter;

namespace Skorvan {

class qt_print_preview_widget final : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class view_mode { single_page, facing_pages, all_pages };
    enum class zoom_mode { fit_width, fit_page, custom };
    // Paints page `index` onto `device`, `pixels_per_dip` device pixels to a device-independent
    // pixel, the painter's origin at the sheet's top left corner.
    using page_painter = std::function<void(std::size_t index, QPainter& painter, QPaintDevice& device, double pixels_per_dip)>;

    explicit qt_print_preview_widget(QWidget* parent = nullptr);
    ~qt_print_preview_widget() override;

    // Shows `count` sheets of `sheet_dips` (device-independent pixels), forgetting what was painted.
    void set_pages(std::size_t count, QSizeF sheet_dips, page_painter paint);
    std::size_t page_count() const { return count_; }

    // The 0-based page the view shows first (at its top); scrolls to show `page` at the top.
    std::size_t current_page() const;
    void set_current_page(std::size_t page);

    view_mode mode() const { return mode_; }
    void set_view_mode(view_mode mode);
    zoom_mode zoom() const { return zoom_mode_; }
    void set_zoom_mode(zoom_mode zoom);
    // Screen pixels per device-independent pixel of the sheet.
    double zoom_factor() const { return factor_; }
    void set_zoom_factor(double factor);
    void zoom_in();
    void zoom_out();

    // How many pages have been painted since set_pages: the cost of what has been shown.
    std::size_t pages_painted() const { return painted_; }

Q_SIGNALS:
    void current_page_changed(int page);
    void zoom_changed(double factor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int columns() const;
    QRect page_rect(std::size_t index) const;  // in the content's pixels
    void lay_out();
    const QImage& image_of(std::size_t index, QSize size);
    void let_go_beyond_budget(std::size_t first_shown, std::size_t last_shown);

    std::size_t count_ = 0;
    QSizeF sheet_dips_;
    page_painter paint_;
    view_mode mode_ = view_mode::single_page;
    zoom_mode zoom_mode_ = zoom_mode::fit_width;
    double factor_ = 1.0;
    QSize cell_;  // one page's place in the content, gap included
    QSize content_;
    std::size_t painted_ = 0;
    int last_told_page_ = -1;

    // The painted pages, most recently shown first.
    struct kept_image {
        QImage image;
        std::list<std::size_t>::iterator at;
    };
    std::unordered_map<std::size_t, kept_image> images_;
    std::list<std::size_t> recent_;
    std::size_t kept_bytes_ = 0;
};

}  // namespace Skorvan
