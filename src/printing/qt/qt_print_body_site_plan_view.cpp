/*
 * Builds the widgets of a printed site plan once, in the constructor, and then keeps the plan
 * centred while sizes change. A resize of the grid is first reported through the size handler,
 * which may answer with set_canvas_size, and then centres the plan again. A new canvas size
 * centres it too, so it does not matter which of the two sizes arrives first.
 */
#include "printing/qt/qt_print_body_site_plan_view.h"

#include "placement_surface/qt/placement_surface_widget.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace Skorvan {

namespace {

// Never more than the room given, so the plan stays inside its grid.
int whole_pixels(double dips)
{
    // 310.8 gives 310; zero, negative, infinite and NaN sizes give 0.
    return std::isfinite(dips) && dips > 0 ? static_cast<int>(std::floor(dips)) : 0;
}

}  // namespace

class qt_print_body_site_plan_view::grid_widget final : public QWidget {
public:
    explicit grid_widget(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("site_plan_grid"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    size_handler size_changed;
    std::function<void()> placed;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (size_changed) {
            size_changed(event->size().width(), event->size().height());
        }
        // Runs after the handler, so a canvas size set in answer to it is already in force.
        if (placed) {
            placed();
        }
    }
};

qt_print_body_site_plan_view::qt_print_body_site_plan_view(PlacementSurface::surface_canvas& canvas)
{
    auto* body = new QWidget();
    body_ = body;
    body->setObjectName(QStringLiteral("print_body_site_plan"));
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new grid_widget(body);
    grid_ = grid;
    grid->placed = [this] { centre_canvas(); };
    layout->addWidget(grid);
    auto* plan = new PlacementSurface::placement_surface_widget(canvas, grid);
    plan->setObjectName(QStringLiteral("site_plan_canvas"));
    // Empty until a size is set. The plan is a child of the grid but in no layout, so
    // centre_canvas has to place it.
    plan->setFixedSize(0, 0);
    canvas_ = plan;
}

qt_print_body_site_plan_view::~qt_print_body_site_plan_view()
{
    // If a parent deleted the body first, the QPointer is null and this does nothing.
    delete body_.data();
}

void qt_print_body_site_plan_view::set_grid_size_changed(size_handler handler)
{
    if (grid_) {
        grid_->size_changed = std::move(handler);
    }
}

void qt_print_body_site_plan_view::set_canvas_size(double width, double height)
{
    if (canvas_) {
        canvas_->setFixedSize(whole_pixels(width), whole_pixels(height));
        centre_canvas();
    }
}

void qt_print_body_site_plan_view::centre_canvas()
{
    if (canvas_ && grid_) {
        // A grid 500 wide and a canvas 301 wide give 199 / 2 = 99: the odd pixel falls on the
        // right.
        canvas_->move((grid_->width() - canvas_->width()) / 2, (grid_->height() - canvas_->height()) / 2);
    }
}

}  // namespace Skorvan
