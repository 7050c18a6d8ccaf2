/*
 * Shows a surface canvas as a Qt widget and turns Qt events into plain pointer events. Input
 * handlers convert the event and pass it to deliver, which asks the canvas for its current input
 * and makes the call inside run_guarded. Repaints run the other way: the canvas calls its repaint
 * handler, canvas_changed schedules an update, and paintEvent draws the canvas. The canvas holds
 * that handler from constructor to destructor, so it must be alive at both ends.
 */
#include "placement_surface/qt/placement_surface_widget.h"

#include "placement_surface/qt/qt_placement_painter.h"
#include "platform/qt/exception_boundary.h"
#include "platform/thread_pool.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPointingDevice>
#include <QResizeEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace Skorvan::PlacementSurface {

namespace {

pointer_device device_of(const QSinglePointEvent& event)
{
    const QPointingDevice* device = event.pointingDevice();
    if (device == nullptr) {
        // An event without a device is treated as coming from a mouse.
        return pointer_device::mouse;
    }
    switch (device->type()) {
    case QInputDevice::DeviceType::TouchScreen:
        return pointer_device::touch;  // also the mouse events Qt makes from a touch
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
        return pointer_device::pen;
    default:
        return pointer_device::mouse;
    }
}

pointer_buttons buttons_of(Qt::MouseButtons buttons)
{
    return {buttons.testFlag(Qt::LeftButton), buttons.testFlag(Qt::RightButton), buttons.testFlag(Qt::MiddleButton)};
}

pointer_button button_of(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return pointer_button::left;
    case Qt::RightButton:
        return pointer_button::right;
    case Qt::MiddleButton:
        return pointer_button::middle;
    default:
        return pointer_button::none;
    }
}

}  // namespace

// Leaves released and wheel_delta at their defaults; the release and wheel handlers fill those in
// themselves.
pointer_event to_pointer_event(const QSinglePointEvent& event)
{
    pointer_event plain;
    plain.position = {event.position().x(), event.position().y()};
    plain.held = buttons_of(event.buttons());
    plain.device = device_of(event);
    plain.shift_held = event.modifiers().testFlag(Qt::ShiftModifier);
    return plain;
}

placement_surface_widget::placement_surface_widget(surface_canvas& canvas, QWidget* parent)
    : QWidget(parent), canvas_(canvas)
{
    // Without tracking, Qt reports moves only while a button is held, and the surface would miss
    // hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    canvas_.set_repaint_handler([this] { canvas_changed(); });
}

// Turning it on applies the canvas's height at once; turning it off stops later adjustments but
// keeps the minimum height last set.
void placement_surface_widget::follow_canvas_height(bool follow)
{
    follow_canvas_height_ = follow;
    canvas_changed();
}

void placement_surface_widget::canvas_changed()
{
    // Only schedules a paint, so several canvas changes in a row can end in one paintEvent.
    update();
    if (follow_canvas_height_ && canvas_.has_declared_size()) {
        // Rounded up so that a fractional last row still fits: 400.2 gives 401. The minimum
        // follows the canvas down as well as up.
        const int height = static_cast<int>(std::ceil(canvas_.height()));
        if (height != minimumHeight()) {
            setMinimumHeight(height);
        }
    }
}

// The handler captures this widget, and the canvas lives on, so it must not keep the handler.
placement_surface_widget::~placement_surface_widget() { canvas_.set_repaint_handler({}); }

QSize placement_surface_widget::sizeHint() const
{
    if (!canvas_.has_declared_size()) {
        return QWidget::sizeHint();
    }
    return QSize(static_cast<int>(std::ceil(canvas_.width())), static_cast<int>(std::ceil(canvas_.height())));
}

template <class Delivery>
void placement_surface_widget::deliver(const char* where, Delivery&& delivery)
{
    // Looked up for each event, so a canvas without an input simply drops it. The delivery runs
    // before this returns, which lets callers capture their locals by reference.
    if (pointer_input_interface* input = canvas_.input()) {
        run_guarded(where, [&] { delivery(*input); });
    }
}

bool placement_surface_widget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        show_tooltip(help->pos(), help->globalPos());
        // Counted as handled even when no text is shown, so QWidget's own tooltip handling does
        // not run.
        return true;
    }
    return QWidget::event(event);
}

void placement_surface_widget::show_tooltip(const QPoint& position, const QPoint& global_position)
{
    const visual_canvas* hit = canvas_.hit_test({static_cast<double>(position.x()), static_cast<double>(position.y())});
    if (hit == nullptr || hit->tooltip().empty()) {
        // Also takes down a tooltip still showing from the item the pointer was on before.
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(global_position, QString::fromStdString(hit->tooltip()), this);
}

void placement_surface_widget::paintEvent(QPaintEvent*)
{
    // A zoom step shows the background stretched while the pool scales it; the copy arrives
    // after the widget may have gone.
    const picture_rescaling rescaling{thread_pool::shared(), [widget = QPointer<placement_surface_widget>(this)] {
                                          if (widget) {
                                              widget->update();
                                          }
                                      }};
    QPainter painter(this);
    // Declared last so that it is destroyed first: its destructor restores the painter and then
    // starts the due picture copies through rescaling, so both must still exist.
    qt_placement_painter placement(painter, &rescaling);
    paint_surface_canvas(canvas_, placement);
}

void placement_surface_widget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (resized) {
        const QSize size = event->size();
        run_guarded("placement surface resize", [&] { resized(size.width(), size.height()); });
    }
}

void placement_surface_widget::mousePressEvent(QMouseEvent* event)
{
    const pointer_event plain = to_pointer_event(*event);
    deliver("placement surface press", [&](pointer_input_interface& input) { input.pointer_pressed(plain); });
    // Accepted even when the canvas has no input, so presses do not pass to the parent widget.
    event->accept();
}

void placement_surface_widget::mouseMoveEvent(QMouseEvent* event)
{
    const pointer_event plain = to_pointer_event(*event);
    deliver("placement surface move", [&](pointer_input_interface& input) { input.pointer_moved(plain); });
    event->accept();
}

void placement_surface_widget::mouseReleaseEvent(QMouseEvent* event)
{
    pointer_event plain = to_pointer_event(*event);
    // Qt's held buttons no longer include this one at release, so it travels separately; buttons
    // other than left, right and middle become none.
    plain.released = button_of(event->button());
    deliver("placement surface release", [&](pointer_input_interface& input) { input.pointer_released(plain); });
    event->accept();
}

void placement_surface_widget::wheelEvent(QWheelEvent* event)
{
    pointer_event plain = to_pointer_event(*event);
    const QPoint angle = event->angleDelta();
    // The vertical turn wins and the horizontal one counts only without it: (0, 120) gives 120,
    // (-120, 0) gives -120.
    plain.wheel_delta = angle.y() != 0 ? angle.y() : angle.x();
    // Stays false when there is no input to deliver to, or when the handler throws before
    // returning a result.
    bool handled = false;
    deliver("placement surface wheel",
            [&](pointer_input_interface& input) { handled = input.pointer_wheel_changed(plain); });
    // Unused, the wheel goes on to the parents (a scroll area, say).
    event->setAccepted(handled);
}

void placement_surface_widget::leaveEvent(QEvent* event)
{
    pointer_event plain;
    // A leave event carries no position, buttons or modifiers, so they are asked from the cursor
    // and the application. The position may lie outside the widget, and the device stays at its
    // default, mouse.
    const QPointF at = mapFromGlobal(QCursor::pos());
    plain.position = {at.x(), at.y()};
    plain.held = buttons_of(QGuiApplication::mouseButtons());
    plain.shift_held = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    deliver("placement surface leave", [&](pointer_input_interface& input) { input.pointer_exited(plain); });
    QWidget::leaveEvent(event);
}

}  // namespace Skorvan::PlacementSurface
