/*
 * Keeps a report page's texts, sizes and bodies as plain data and turns them into a widget tree on
 * demand. Setters store a value and pass it on to a widget that already exists; build() reads the
 * stored values for one made later. lay_out() either lays out real widgets or, for a frame whose
 * bodies can all be rebuilt, reuses the heights measured on an earlier frame with equal inputs.
 * Leaving the canvas deletes such a frame's widgets, while other frames are only hidden and
 * detached.
 */
#include "printing/qt/qt_print_report_view.h"

#include "platform/print_page.h"
#include "printing/qt/qt_print_body_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <map>
#include <utility>

namespace Skorvan {

namespace {

constexpr int logo_size = 56;
constexpr int title_pixels = 22;
constexpr int description_pixels = 13;
constexpr int page_number_pixels = 12;
constexpr int base_pixels = 13;

// The logos are read once and shared by every page; they go with the application.
QSvgRenderer& logo_renderer(const QString& resource)
{
    static std::map<QString, QPointer<QSvgRenderer>> renderers;
    QPointer<QSvgRenderer>& renderer = renderers[resource];
    // The application owns the renderer, so the entry turns null when the application is
    // destroyed, and the next call makes a new one.
    if (!renderer) {
        renderer = new QSvgRenderer(resource, QCoreApplication::instance());
    }
    return *renderer;
}

// A picture that stays vector on the printer.
class svg_image final : public QWidget {
public:
    svg_image(const QString& resource, const QString& name, QWidget* parent)
        : QWidget(parent), renderer_(&logo_renderer(resource))
    {
        setObjectName(name);
        setFixedSize(logo_size, logo_size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (renderer_) {
            QPainter painter(this);
            renderer_->render(&painter, QRectF(rect()));
        }
    }

private:
    QPointer<QSvgRenderer> renderer_;
};

QFont pixel_font(int pixels, bool bold = false)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* text_block(const QString& name, int pixels, bool bold, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(pixel_font(pixels, bold));
    return label;
}

int whole_pixels(double dips)
{
    // Never more than the room given: a fraction left over is margin, not page.
    return std::isfinite(dips) && dips > 0 ? static_cast<int>(std::floor(dips)) : 0;
}

// A text is kept for the widgets built later and shown by those built now.
void keep_and_show(QString& kept, QLabel* label, const std::string& text)
{
    kept = QString::fromStdString(text);
    if (label != nullptr) {
        label->setText(kept);
    }
}

}  // namespace

// Holds the printable area's size on behalf of a widget that may not exist yet or may be replaced.
// Size and widget can arrive in either order, since apply() acts once both are known. The object
// lives as long as the frame, so the pointer from body_grid() stays valid when the widgets are
// deleted and rebuilt.
class qt_print_report_view::grid_area final : public print_body_grid {
public:
    void set_size(double width, double height) override
    {
        size_ = QSize(whole_pixels(width), whole_pixels(height));
        apply();
    }
    void show_on(QWidget* widget)
    {
        widget_ = widget;
        apply();
    }
    std::optional<QSize> size() const { return size_; }

private:
    void apply()
    {
        if (widget_ && size_) {
            widget_->setFixedSize(*size_);
        }
    }

    QPointer<QWidget> widget_;
    std::optional<QSize> size_;
};

// Everything a frame's layout follows from: two frames alike in these give their bodies the same
// heights.
struct qt_print_report_view::layout_inputs {
    // Empty means never set, which compares unequal to a size of 0 by 0.
    std::optional<QSize> page;
    std::optional<QSize> grid;
    QString title;
    QString description;
    QString page_number;
    // The application's font by its key: no font outlives the application in the kept measure.
    QString font;
    // Only the number of bodies is compared, not their tables, so pages with different rows can
    // share one measure.
    std::size_t bodies = 0;

    bool operator==(const layout_inputs&) const = default;
};

// What a frame's layout gave its bodies.
struct qt_print_report_view::measured_frame {
    layout_inputs inputs;
    std::vector<double> body_heights;
};

// One measure is shared by all frames and replaced whole, so laying out two differing kinds of
// page in turn measures each time.
std::optional<qt_print_report_view::measured_frame>& qt_print_report_view::last_measured_frame()
{
    static std::optional<measured_frame> last;
    return last;
}

qt_print_report_view::qt_print_report_view() : body_grid_(std::make_unique<grid_area>()) {}

qt_print_report_view::~qt_print_report_view()
{
    // Takes the bodies' widgets along as children; the bodies hold them by QPointer and see them
    // gone.
    delete page_.data();
}

QWidget* qt_print_report_view::element_widget()
{
    if (!page_) {
        build();
    }
    return page_.data();
}

void qt_print_report_view::build()
{
    auto* page = new QWidget();
    page_ = page;
    page->setObjectName(QStringLiteral("print_report"));
    page->setFont(pixel_font(base_pixels));
    QPalette paper = page->palette();
    paper.setColor(QPalette::Window, Qt::white);
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::WindowText, Qt::black);
    paper.setColor(QPalette::Text, Qt::black);
    page->setPalette(paper);
    if (page_size_) {
        page->setFixedSize(*page_size_);
    }

    auto* grid = new QWidget(page);
    grid->setObjectName(QStringLiteral("body_grid"));
    body_grid_->show_on(grid);
    auto* layout = new QVBoxLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    add_header(*grid, *layout);
    add_report_body(*grid, *layout);

    page_number_label_ = text_block(QStringLiteral("report_page"), page_number_pixels, false, page_number_, grid);
    page_number_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(page_number_label_);

    put_on_canvas();
    // Comes last, when the texts, sizes and bodies are all in place, so the heights read
    // afterwards are final.
    lay_out_widget_tree(*page);
}

void qt_print_report_view::add_header(QWidget& grid, QVBoxLayout& layout)
{
    auto* header = new QHBoxLayout();
    header->addWidget(new svg_image(QStringLiteral(":/printing/skorvan_logo.svg"), QStringLiteral("skorvan_logo_image"), &grid));
    auto* texts = new QVBoxLayout();
    title_label_ = text_block(QStringLiteral("report_title_text_block"), title_pixels, true, title_, &grid);
    description_label_ =
        text_block(QStringLiteral("report_description_text_block"), description_pixels, false, description_, &grid);
    texts->addWidget(title_label_);
    texts->addWidget(description_label_);
    header->addLayout(texts, 1);
    header->addWidget(new svg_image(QStringLiteral(":/printing/dornhal_logo.svg"), QStringLiteral("dornhal_logo_image"), &grid));
    layout.addLayout(header);
}

void qt_print_report_view::add_report_body(QWidget& grid, QVBoxLayout& layout)
{
    auto* report_body = new QWidget(&grid);
    report_body->setObjectName(QStringLiteral("report_body"));
    auto* body_layout = new QVBoxLayout(report_body);
    body_layout->setContentsMargins(0, 0, 0, 0);
    report_body_layout_ = body_layout;
    for (print_element* body : bodies_) {
        // Asking for the widget makes a grid body build its own. addWidget then puts it under the
        // report body, so it is deleted with the page.
        if (QWidget* widget = widget_of(body)) {
            body_layout->addWidget(widget);
        }
    }
    // The stretch of 1 gives the body the height that the header and the page number leave over;
    // the grids' heights follow from it.
    layout.addWidget(report_body, 1);
}

void qt_print_report_view::put_on_canvas()
{
    if (page_ && canvas_) {
        page_->setParent(canvas_);
        page_->move(0, 0);
        // setParent hides a widget, so it has to be shown again.
        page_->show();
    }
}

void qt_print_report_view::place_on(QWidget* canvas)
{
    canvas_ = canvas;
    // The canvas is remembered even without widgets; build() puts the page on it later.
    if (!page_) {
        return;
    }
    if (canvas != nullptr) {
        put_on_canvas();
    } else if (keeps_widgets()) {
        page_->hide();
        // Without a parent the page is not deleted along with its former canvas, which matters for
        // a body that could not be built again.
        page_->setParent(nullptr);
    } else {
        let_go_of_widgets();
    }
}

qt_print_report_view::layout_inputs qt_print_report_view::inputs() const
{
    return {page_size_, body_grid_->size(), title_, description_, page_number_, QApplication::font().key(), bodies_.size()};
}

void qt_print_report_view::lay_out()
{
    // Real widgets are laid out directly, either because they exist already or because this frame
    // has to keep them anyway.
    if (keeps_widgets() || page_) {
        lay_out_widget_tree(*element_widget());
        return;
    }
    std::optional<measured_frame>& last = last_measured_frame();
    layout_inputs wanted = inputs();
    // No fitting measure: build the tree once, which also lays it out, note the heights for the
    // frames that follow, and delete the tree. The bodies keep their own heights as they let go.
    if (!last || !(last->inputs == wanted)) {
        element_widget();
        std::vector<double> heights;
        for (const qt_print_body_view* body : grid_bodies_) {
            heights.push_back(body->grid_actual_height());
        }
        last = measured_frame{std::move(wanted), std::move(heights)};
        let_go_of_widgets();
        return;
    }
    for (std::size_t index = 0; index < grid_bodies_.size(); ++index) {
        // The index fits: equal inputs mean an equal number of bodies, and at this point every
        // body is a grid body, here as in the measured frame.
        grid_bodies_[index]->set_laid_out_height(last->body_heights[index]);
    }
}

void qt_print_report_view::let_go_of_widgets()
{
    if (keeps_widgets() || !page_) {
        return;
    }
    // Each body keeps the height its grid was given.
    for (qt_print_body_view* body : grid_bodies_) {
        // Has to happen before the page is deleted, as that would destroy the grids before their
        // heights were read.
        body->let_go_of_widgets();
    }
    delete page_.data();
}

void qt_print_report_view::set_title_text(const std::string& text)
{
    keep_and_show(title_, title_label_, text);
}

void qt_print_report_view::set_description_text(const std::string& text)
{
    keep_and_show(description_, description_label_, text);
}

void qt_print_report_view::set_page_number_text(const std::string& text)
{
    keep_and_show(page_number_, page_number_label_, text);
}

void qt_print_report_view::set_page_size(double width, double height)
{
    page_size_ = QSize(whole_pixels(width), whole_pixels(height));
    if (page_) {
        page_->setFixedSize(*page_size_);
    }
}

print_body_grid* qt_print_report_view::body_grid()
{
    return body_grid_.get();
}

// Adds a body that the frame does not own; the raw pointer is used again at each build, so the
// body must stay alive until then. Null is ignored.
void qt_print_report_view::add_body(print_element* body_element)
{
    if (body_element == nullptr) {
        return;
    }
    bodies_.push_back(body_element);
    // Bodies of another type are missing from this second list, and the difference in length is
    // what makes the frame keep its widgets: one grid body and one site plan give 1 against 2.
    if (auto* grid_body = dynamic_cast<qt_print_body_view*>(body_element)) {
        grid_bodies_.push_back(grid_body);
    }
    // A frame already built takes the widget at once; otherwise add_report_body fetches it during
    // the build.
    if (report_body_layout_) {
        if (QWidget* widget = widget_of(body_element)) {
            report_body_layout_->addWidget(widget);
        }
    }
}

}  // namespace Skorvan
