// The page's own dialogs: shown non-modal so ARM / DISARM stays in reach, blocking the rest of
// the page while one is open, and closed by a press that disarms.

#include "firing/qt/firing_page_view.h"

#include "firing/qt/script_arm_setup_dialog_view.h"
#include "firing/qt/test_cue_dialog_view.h"
#include "materials/finale3dcsv_dialog.h"
#include "materials/qt/finale3dcsv_dialog_view.h"
#include "platform/qt/exception_boundary.h"
#include "platform/qt/qt_content_dialog_service.h"
#include "platform/qt/show_dialog.h"

#include <QDialog>
#include <QKeyEvent>

#include <stdexcept>
#include <utility>

namespace Skorvan {
namespace {

bool is_user_input(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

}  // namespace

void firing_page_view::page_logic_dialog_service::show(logic_dialog& dialog, completion done)
{
    logic_dialog_view* shown = nullptr;
    if (auto* cue_dialog = dynamic_cast<firing_unit_test_cue_dialog*>(&dialog)) {
        shown = new test_cue_dialog_view(*cue_dialog, &view_);
    } else if (auto* import_options = dynamic_cast<finale3dcsv_dialog*>(&dialog)) {
        shown = new finale3dcsv_dialog_view(*import_options, &view_);
    } else {
        throw std::logic_error("the firing page opens only the test cue and import options dialogs");
    }
    view_.open_own_logic_dialog(*shown, std::move(done));
}

void firing_page_view::page_logic_dialog_service::dismiss(logic_dialog& dialog)
{
    for (const auto& open : view_.own_dialogs_) {
        auto* shown = dynamic_cast<logic_dialog_view*>(open.data());
        if (shown != nullptr && &shown->logic() == &dialog) {
            shown->reject();
        }
    }
}

void firing_page_view::open_own_logic_dialog(logic_dialog_view& shown, logic_dialog_service::completion done)
{
    shown.setWindowFlag(Qt::Dialog);
    shown.setWindowModality(Qt::NonModal);
    connect(&shown, &QDialog::finished, &shown, [&shown, done = std::move(done)](int result) {
        shown.deleteLater();
        if (done) {
            run_guarded("page dialog result", [&] { done(static_cast<logic_dialog_result>(result)); });
        }
    });
    own_dialogs_.emplace_back(&shown);
    show_dialog_as_set_up(shown);
}

completion<std::optional<script_arm_setup>> firing_page_view::open_script_setup_dialog()
{
    completion_source<std::optional<script_arm_setup>> done;
    auto logic = std::make_shared<script_arm_setup_dialog>(*wall_);
    auto* shown = new script_arm_setup_dialog_view(*logic, this);
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->setWindowModality(Qt::NonModal);
    connect(shown, &QDialog::finished, shown, [done, logic](int result) {
        done.set_value(result == QDialog::Accepted ? std::optional(logic->result()) : std::nullopt);
    });
    own_dialogs_.emplace_back(shown);
    show_dialog_as_set_up(*shown);
    return done.get_completion();
}

QDialog* firing_page_view::open_own_dialog() const
{
    for (const auto& dialog : own_dialogs_) {
        if (dialog && dialog->isVisible()) {
            return dialog.data();
        }
    }
    return dialogs_->open_dialog();
}

void firing_page_view::on_arm_disarm_pressed()
{
    // A press that disarms also ends every dialog the page has open: the operator wants the
    // system safe, not an answer to a question that no longer matters.
    const bool disarms = page_->arming() || page_->system_armed();
    page_->on_arm_disarm_button_pressed();
    if (disarms) {
        dialogs_->cancel_all();
        for (const auto& dialog : std::exchange(own_dialogs_, {})) {
            if (dialog) {
                dialog->reject();
            }
        }
    }
}

bool firing_page_view::input_blocked_for(QObject* target) const
{
    auto* widget = qobject_cast<QWidget*>(target);
    const QDialog* open = open_own_dialog();
    if (widget == nullptr || open == nullptr || widget->window() != window()) {
        return false;
    }
    const QWidget* arm = element("arm_disarm_button");
    return widget != arm && !arm->isAncestorOf(widget);
}

bool firing_page_view::eventFilter(QObject* watched, QEvent* event)
{
    if (is_user_input(*event) && input_blocked_for(watched)) {
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == elements_.at("manual_firing_command_text_box")) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            run_guarded("manual_firing_command_text_box", [this] { page_->manual_firing_command_enter_pressed(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace Skorvan
