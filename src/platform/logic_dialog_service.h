#pragma once

// Dialogs whose fields, checks and button handlers are plain logic: a page makes the logic object,
// shows it through this service and awaits how it closed. The Qt implementation draws each kind of
// logic object with the view registered for it; tests answer with
// tests/support/scripted_logic_dialog_service.h, which types into the logic object itself.
//
//     site_plan_setup_dialog setup(plan);
//     if (co_await dialogs.show_async(setup) == logic_dialog_result::primary) { ... }

#include "platform/callback_awaiter.h"

#include <functional>

namespace Skorvan {

// How the dialog closed: one of its three buttons, or dismissed (Escape, the window's close box,
// or closed by the program) without any button's action.
enum class logic_dialog_result : int { dismissed = 0, primary = 1, secondary = 2, close = 3 };

class logic_dialog {
public:
    virtual ~logic_dialog() = default;

    // A button was pressed. Runs that button's handler (checks, marking a bad field at the field)
    // and returns whether the dialog may close; false keeps it open with its marks.
    virtual bool button_pressed(logic_dialog_result button) = 0;
};

class logic_dialog_service {
public:
    using completion = std::function<void(logic_dialog_result)>;

    virtual ~logic_dialog_service() = default;

    // Shows the dialog modally and reports how it closed through `done` on the UI thread. The
    // dialog object must outlive the report.
    virtual void show(logic_dialog& dialog, completion done) = 0;
    // Closes the dialog if it is open, reporting `dismissed` (an arming that ended under it, say).
    virtual void dismiss(logic_dialog& dialog) = 0;

    [[nodiscard]] callback_awaiter<logic_dialog_result> show_async(logic_dialog& dialog)
    {
        return callback_awaiter<logic_dialog_result>([this, &dialog](completion done) { show(dialog, std::move(done)); });
    }
};

}  // namespace Skorvan
