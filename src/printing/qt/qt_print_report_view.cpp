#include "printing/qt/qt_print_report_view.h"

#include "platform/print_page.h"

#include <QCoreApplication>
#include <QDebug>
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

QLabel* text_block(const QString& name, int pixels, bool bold, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(pixel_font(pixels, bold));
    return label;
}

int whole_pixels(double dips)
{
    // Never more than the room given: a fraction left over is margin, not page.
    return std::isfinite(dips) && dips > 0 ? static_cast<int>(std::floor(dips)) : 0;
}

}  // namespace

class qt_print_report_view::grid_area final : public print_body_grid {
public:
    explicit grid_area(QWidget* widget) : widget_(widget) {}
    void set_size(double width, double height) override
    {
        if (widget_) {
            widget_->setFixedSize(whole_pixels(width), whole_pixels(height));
        }
    }

private:
    QPointer<QWidget> widget_;
};

qt_print_report_view::qt_print_report_view()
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

    auto* grid = new QWidget(page);
    grid->setObjectName(QStringLiteral("body_grid"));
    body_grid_ = std::make_unique<grid_area>(grid);
    auto* layout = new QVBoxLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout();
    header->addWidget(new svg_image(QStringLiteral(":/printing/skorvan_logo.svg"), QStringLiteral("skorvan_logo_image"), grid));
    auto* texts = new QVBoxLayout();
    title_ = text_block(QStringLiteral("report_title_text_block"), title_pixels, true, grid);
    description_ = text_block(QStringLiteral("report_description_text_block"), description_pixels, false, grid);
    texts->addWidget(title_);
    texts->addWidget(description_);
    header->addLayout(texts, 1);
    header->addWidget(new svg_image(QStringLiteral(":/printing/dornhal_logo.svg"), QStringLiteral("dornhal_logo_image"), grid));
    layout->addLayout(header);

    auto* report_body = new QWidget(grid);
    report_body->setObjectName(QStringLiteral("report_body"));
    auto* body_layout = new QVBoxLayout(report_body);
    body_layout->setContentsMargins(0, 0, 0, 0);
    report_body_layout_ = body_layout;
    layout->addWidget(report_body, 1);

    page_number_ = text_block(QStringLiteral("report_page"), page_number_pixels, false, grid);
    page_number_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(page_number_);
}

qt_print_report_view::~qt_print_report_view()
{
    qDebug("print report destroyed");
    delete page_.data();
}

void qt_print_report_view::set_title_text(const std::string& text)
{
    title_->setText(QString::fromStdString(text));
}

void qt_print_report_view::set_description_text(const std::string& text)
{
    description_->setText(QString::fromStdString(text));
}

void qt_print_report_view::set_page_number_text(const std::string& text)
{
    page_number_->setText(QString::fromStdString(text));
}

void qt_print_report_view::set_page_size(double width, double height)
{
    page_->setFixedSize(whole_pixels(width), whole_pixels(height));
}

print_body_grid* qt_print_report_view::body_grid()
{
    return body_grid_.get();
}

void qt_print_report_view::add_body(print_element* body_element)
{
    if (QWidget* body = widget_of(body_element)) {
        report_body_layout_->addWidget(body);
    }
}

}  // namespace Skorvan
