#pragma once

// placement_surface_widget: the QWidget that shows a surface canvas. It paints the canvas at its
// declared size from the widget's top-left corner (nothing while it has none), repaints when the
// canvas asks, forwards mouse, pen, touch and wheel input to the surface drawing on the canvas,
// and shows the tooltip of the item under the pointer.
//
//     surface_canvas canvas;
//     placement_surface surface(canvas, host);
//     auto* view = new placement_surface_widget(canvas, parent);
//     view->resized = [&](double width, double height) {
//         canvas.set_declared_size(width, height);
//         surface.units_adjust_scaling();
//     };
//
// Pointer positions are widget pixels, which are canvas pixels. A button held keeps the pointer
// in the widget (Qt's implicit grab), so a release outside still reaches the surface; the
// surface clamps positions to the canvas. Mouse events that Qt made from a touch count as touch.
// The canvas must outlive the widget. The widget takes no keyboard focus: Escape belongs to the host page. An exception thrown by
// the host's handling stops at the process's exception boundary.

#include "placement_surface/pointer_event.h"
#include "placement_surface/surface_canvas.h"

#include <QWidget>

#include <functional>

class QMouseEvent;
class QSinglePointEvent;

namespace Skorvan::PlacementSurface {

class placement_surface_widget final : public QWidget {
public:
    explicit placement_surface_widget(surface_canvas& canvas, QWidget* parent = nullptr);
    ~placement_surface_widget() override;

    surface_canvas& canvas() const { return canvas_; }

    // Called with the widget's new size in pixels on every resize.
    std::function<void(double width, double height)> resized;

    QSize sizeHint() const override;

    // Keeps the widget at least as tall as its canvas's declared height, so a scroll area around
    // it can show all of a canvas taller than the room it has.
    void follow_canvas_height(bool follow);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    template <class Delivery>
    void deliver(const char* where, Delivery&& delivery);
    void show_tooltip(const QPoint& position, const QPoint& global_position);
    void canvas_changed();

    surface_canvas& canvas_;
    bool follow_canvas_height_ = false;
};

// The plain form of a Qt pointer event.
pointer_event to_pointer_event(const QSinglePointEvent& event);

}  // namespace Skorvan::PlacementSurface
