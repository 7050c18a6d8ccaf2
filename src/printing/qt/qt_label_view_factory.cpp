#include "printing/qt/qt_label_view_factory.h"

#include "platform/print_page.h"
#include "platform/qt/qt_print_element.h"
#include "printing/label_text_content.h"
#include "printing/print_element.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Skorvan {

namespace {

constexpr int smallest_font_pixels = 6;
constexpr int largest_font_pixels = 32;
// Text widths are measured at this size and scaled.
constexpr int reference_font_pixels = 100;
// A text line is this much taller than its font's pixel size.
constexpr double line_spacing = 1.3;

int pixels(double dips)
{
    return std::isfinite(dips) ? static_cast<int>(std::lround(dips)) : 0;
}

int whole_pixels(double dips)
{
    // Never more than the room given.
    return std::isfinite(dips) && dips > 0 ? static_cast<int>(std::floor(dips)) : 0;
}

QString text_of(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void paint_as_paper(QWidget& widget)
{
    QPalette paper = widget.palette();
    paper.setColor(QPalette::Window, Qt::white);
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::WindowText, Qt::black);
    paper.setColor(QPalette::Text, Qt::black);
    widget.setPalette(paper);
}

// Owns its widget until a parent widget takes it down.
class owned_widget : public qt_print_element {
public:
    explicit owned_widget(QWidget* widget) : widget_(widget) {}
    ~owned_widget() override { delete widget_.data(); }
    owned_widget(const owned_widget&) = delete;
    owned_widget& operator=(const owned_widget&) = delete;

    QWidget* element_widget() override { return widget_.data(); }

protected:
    QWidget* widget() const { return widget_.data(); }

private:
    QPointer<QWidget> widget_;
};

class sheet_body_grid final : public print_body_grid {
public:
    sheet_body_grid(QWidget* grid, QWidget* page_body) : grid_(grid), page_body_(page_body) {}

    void set_margins(double left, double top)
    {
        left_ = pixels(left);
        top_ = pixels(top);
        place_page_body();
    }

    void set_size(double width, double height) override
    {
        if (grid_) {
            grid_->setFixedSize(whole_pixels(width), whole_pixels(height));
        }
        place_page_body();
    }

private:
    // Right of the margin column and below the margin row, to the printable area's edge.
    void place_page_body()
    {
        if (grid_ && page_body_) {
            page_body_->setGeometry(left_, top_, std::max(0, grid_->width() - left_), std::max(0, grid_->height() - top_));
        }
    }

    QPointer<QWidget> grid_;
    QPointer<QWidget> page_body_;
    int left_ = 0;
    int top_ = 0;
};

class qt_label_sheet_view final : public label_sheet_view_interface, public owned_widget {
public:
    explicit qt_label_sheet_view(std::string_view element_name) : owned_widget(new QWidget())
    {
        widget()->setObjectName(text_of(element_name));
        paint_as_paper(*widget());
        auto* grid = new QWidget(widget());
        grid->setObjectName(QStringLiteral("body_grid"));
        auto* page_body = new QWidget(grid);
        page_body->setObjectName(QStringLiteral("page_body"));
        page_body_ = page_body;
        body_grid_ = std::make_unique<sheet_body_grid>(grid, page_body);
    }

    void set_margins(double left, double top) override { body_grid_->set_margins(left, top); }
    void set_page_size(double width, double height) override
    {
        widget()->setFixedSize(whole_pixels(width), whole_pixels(height));
    }
    print_body_grid* body_grid() override { return body_grid_.get(); }
    void place_cell(print_element* cell_element, double x, double y) override
    {
        if (QWidget* cell = widget_of(cell_element); cell != nullptr && page_body_) {
            cell->setParent(page_body_.data());
            cell->move(pixels(x), pixels(y));
            cell->show();
        }
    }
    print_element* platform_element() override { return this; }

private:
    QPointer<QWidget> page_body_;
    std::unique_ptr<sheet_body_grid> body_grid_;
};

// Lays out a text content now: a cell is filled before it is placed on its visible sheet, when
// Qt would hold back the content's resize event.
void lay_out_texts(QWidget& content);

// The widget that shows a cell's content: a label content's texts, a new widget for a plain
// rectangle (owned by the cell's widgets), or the widget of a platform element.
QWidget* content_widget(print_element& body);

class qt_label_cell_view final : public label_cell_view_interface, public owned_widget {
public:
    explicit qt_label_cell_view(std::string_view element_name) : owned_widget(new QWidget())
    {
        widget()->setObjectName(text_of(element_name));
        auto* body = new QWidget(widget());
        body->setObjectName(QStringLiteral("label_body"));
        label_body_ = body;
    }

    void set_frame(double width, double height, double padding) override
    {
        const QSize size(pixels(width), pixels(height));
        widget()->setFixedSize(size);
        label_body_->setGeometry(QRect(QPoint(0, 0), size));
        padding_ = pixels(padding);
    }

    // Inside the padding; a text content sizes its fonts to that room.
    void add_body(print_element& body) override
    {
        QWidget* content = content_widget(body);
        if (content == nullptr) {
            return;
        }
        content->setParent(label_body_.data());
        const QRect room = label_body_->rect().adjusted(padding_, padding_, -padding_, -padding_);
        content->setGeometry(room.isValid() ? room : QRect());
        content->show();
        lay_out_texts(*content);
    }

    print_element* platform_element() override { return this; }

private:
    QPointer<QWidget> label_body_;
    int padding_ = 0;
};


// A plain rectangle filling the cell's room: its fill, then its outline as four filled strips
// rather than a pen, since the printed page is scaled from a recording and a pen would come out
// as a hairline the printer may drop.
class rectangle_widget final : public QWidget {
public:
    explicit rectangle_widget(const print_rectangle& shape)
        : stroke_(qt_colour(shape.stroke)), fill_(qt_colour(shape.fill)), thickness_(outline_pixels(shape.thickness))
    {
        setObjectName(QStringLiteral("label_rectangle"));
        visible_ = shape.is_visible;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!visible_) {
            return;
        }
        QPainter painter(this);
        const QRect r = rect();
        painter.fillRect(r, fill_);
        if (thickness_ > 0) {
            painter.fillRect(QRect(r.left(), r.top(), r.width(), thickness_), stroke_);
            painter.fillRect(QRect(r.left(), r.bottom() + 1 - thickness_, r.width(), thickness_), stroke_);
            painter.fillRect(QRect(r.left(), r.top(), thickness_, r.height()), stroke_);
            painter.fillRect(QRect(r.right() + 1 - thickness_, r.top(), thickness_, r.height()), stroke_);
        }
    }

private:
    static QColor qt_colour(const DataModels::colour& c)
    {
        return QColor(std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255), std::clamp(c.a, 0, 255));
    }
    // A thin outline stays visible: at least one pixel.
    static int outline_pixels(double thickness)
    {
        return std::isfinite(thickness) && thickness > 0 ? std::max(1, static_cast<int>(std::lround(thickness))) : 0;
    }

    QColor stroke_;
    QColor fill_;
    int thickness_ = 0;
    bool visible_ = true;
};

// The text blocks in reading order, laid out whenever the content gets its room or a text.
class text_blocks_widget final : public QWidget {
public:
    explicit text_blocks_widget(std::span<const std::string_view> block_names)
    {
        setObjectName(QStringLiteral("label_content"));
        for (const std::string_view name : block_names) {
            auto* block = new QLabel(this);
            block->setObjectName(text_of(name));
            block->setTextFormat(Qt::PlainText);
            block->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            blocks_.push_back(block);
        }
    }

    QLabel* block(std::string_view name) const
    {
        const QString wanted = text_of(name);
        for (QLabel* block : blocks_) {
            if (block->objectName() == wanted) {
                return block;
            }
        }
        return nullptr;
    }

    // One column or two, whichever lets every text fit at the larger font; all blocks share it.
    void lay_out()
    {
        if (blocks_.empty()) {
            return;
        }
        const int columns = blocks_.size() > 1 && font_pixels_for(2) > font_pixels_for(1) ? 2 : 1;
        const int rows = rows_for(columns);
        const int row_height = height() / rows;
        const int column_width = width() / columns;
        QFont font = this->font();
        font.setPixelSize(font_pixels_for(columns));
        for (std::size_t index = 0; index < blocks_.size(); ++index) {
            const int row = static_cast<int>(index) / columns;
            const int column = static_cast<int>(index) % columns;
            blocks_[index]->setFont(font);
            blocks_[index]->setGeometry(column * column_width, row * row_height, column_width, row_height);
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override { lay_out(); }

private:
    int rows_for(int columns) const { return static_cast<int>((blocks_.size() + columns - 1) / columns); }

    // The largest font at which every block fits its share of the room.
    int font_pixels_for(int columns) const
    {
        double pixels = std::min<double>(largest_font_pixels, height() / rows_for(columns) / line_spacing);
        const double column_width = static_cast<double>(width()) / columns;
        QFont probe = font();
        probe.setPixelSize(reference_font_pixels);
        const QFontMetricsF metrics(probe);
        for (const QLabel* block : blocks_) {
            const double advance = metrics.horizontalAdvance(block->text());
            if (advance > 0) {
                pixels = std::min(pixels, reference_font_pixels * column_width / advance);
            }
        }
        return std::max(smallest_font_pixels, static_cast<int>(pixels));
    }

    std::vector<QLabel*> blocks_;
};

QWidget* content_widget(print_element& body)
{
    if (auto* content = dynamic_cast<label_text_content*>(&body)) {
        return widget_of(content->platform_element());
    }
    if (auto* shape = dynamic_cast<print_rectangle*>(&body)) {
        return new rectangle_widget(*shape);
    }
    return widget_of(&body);
}

void lay_out_texts(QWidget& content)
{
    if (auto* texts = dynamic_cast<text_blocks_widget*>(&content)) {
        texts->lay_out();
    }
}

class qt_label_text_view final : public label_text_view, public owned_widget {
public:
    explicit qt_label_text_view(std::span<const std::string_view> block_names)
        : owned_widget(new text_blocks_widget(block_names))
    {
    }

    void set_text(std::string_view block, const std::string& text) override
    {
        auto* texts = static_cast<text_blocks_widget*>(widget());
        if (QLabel* label = texts->block(block)) {
            label->setText(QString::fromStdString(text));
            texts->lay_out();
        }
    }
    print_element* platform_element() override { return this; }
};

}  // namespace

std::unique_ptr<label_sheet_view_interface> qt_label_view_factory::make_sheet_view(std::string_view element_name)
{
    return std::make_unique<qt_label_sheet_view>(element_name);
}

std::unique_ptr<label_cell_view_interface> qt_label_view_factory::make_cell_view(std::string_view element_name)
{
    return std::make_unique<qt_label_cell_view>(element_name);
}

std::unique_ptr<label_text_view> qt_label_view_factory::make_text_view(std::span<const std::string_view> block_names)
{
    return std::make_unique<qt_label_text_view>(block_names);
}

}  // namespace Skorvan
