/*
 * Shows a logic object through the view registered for its type, which must happen before show. A
 * press the logic accepts ends in done(), and dismiss ends in reject(); both emit finished, whose
 * handler drops the open_ entry and reports the result. The view holds a reference to the logic
 * object, which must therefore outlive it.
 */
#include "platform/qt/qt_logic_dialog_service.h"

#include "platform/qt/exception_boundary.h"

#include <QApplication>

#include <stdexcept>
#include <string>
#include <utility>

namespace Skorvan {

logic_dialog_view::logic_dialog_view(logic_dialog& logic, QWidget* parent) : QDialog(parent), logic_(logic)
{
    setWindowModality(Qt::WindowModal);
}

void logic_dialog_view::press(logic_dialog_result button)
{
    // Starts as a refusal, so a handler that never returns an answer leaves the dialog open.
    bool may_close = false;
    run_guarded("dialog button", [&] { may_close = logic_.button_pressed(button); });
    if (may_close) {
        done(static_cast<int>(button));
    } else {
        refresh();
    }
}

qt_logic_dialog_service::qt_logic_dialog_service(QWidget* window) : window_(window) {}

qt_logic_dialog_service::~qt_logic_dialog_service()
{
    for (auto& [logic, view] : open_) {
        delete view.data();
    }
}

void qt_logic_dialog_service::register_view(std::type_index logic_type, view_factory make)
{
    views_[logic_type] = std::move(make);
}

void qt_logic_dialog_service::show(logic_dialog& dialog, completion done)
{
    // typeid gives the object's dynamic type and the match is exact: a class derived from a
    // registered one needs its own registration.
    const auto found = views_.find(typeid(dialog));
    if (found == views_.end()) {
        throw std::logic_error(std::string("no view is registered for the dialog ") + typeid(dialog).name());
    }
    QWidget* parent = QApplication::activeWindow();
    if (parent == nullptr) {
        parent = window_.data();
    }
    logic_dialog_view* view = found->second(dialog, parent);
    open_[&dialog] = view;
    latest_ = view;
    // Escape and the close box reject, which is result 0: dismissed.
    QObject::connect(view, &QDialog::finished, view, [this, view, logic = &dialog, done = std::move(done)](int result) {
        view->deleteLater();
        // Erased before the callback runs, so the callback can show the same logic object again.
        open_.erase(logic);
        if (done) {
            run_guarded("dialog result", [&] { done(static_cast<logic_dialog_result>(result)); });
        }
    });
    view->open();
}

void qt_logic_dialog_service::dismiss(logic_dialog& dialog)
{
    const auto found = open_.find(&dialog);
    if (found != open_.end() && found->second) {
        // This runs the finished handler, which erases the entry, so found must not be used
        // afterwards.
        found->second->reject();
    }
}

}  // namespace Skorvan
