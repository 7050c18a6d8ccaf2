#pragma once

// The one place where an exception thrown by a slot, an event handler or a posted function stops:
// it never travels on into the event loop. The boundary writes a diagnostic line and, when a dialog
// service is set, tells the user in a dialog over the window where they acted.

#include "model/debug_log.h"
#include "platform/content_dialog_service.h"

#include <string_view>
#include <utility>

namespace Skorvan {

class exception_boundary {
public:
    explicit exception_boundary(const debug_log& log);

    // Set once the window exists; until then (and in tests without one) errors are only logged.
    void set_dialog_service(content_dialog_service* dialogs);

    // Runs `fn`; returns false when it threw. `where` names the handler in the diagnostic line.
    template <class Fn>
    bool run(std::string_view where, Fn&& fn) noexcept
    {
        try {
            std::forward<Fn>(fn)();
            return true;
        } catch (...) {
            report_current_exception(where);
            return false;
        }
    }

    // The boundary of the process, used by the application's event delivery and the UI
    // dispatcher; none before the application object exists.
    static exception_boundary* current();
    static void set_current(exception_boundary* boundary);

private:
    // Call only from a catch block.
    void report_current_exception(std::string_view where) noexcept;

    const debug_log& log_;
    content_dialog_service* dialogs_ = nullptr;  // UI thread only
    // While one error dialog is open, further errors are only logged: a handler that fails on
    // every timer tick must not stack up dialogs.
    bool error_dialog_open_ = false;  // UI thread only
};

namespace detail {
// Writes the exception being handled to stderr; call only from a catch block.
void report_without_boundary(std::string_view where) noexcept;
}  // namespace detail

// Runs `fn` inside the process's boundary, or, before one exists, catches and writes to stderr.
template <class Fn>
bool run_guarded(std::string_view where, Fn&& fn) noexcept
{
    if (auto* boundary = exception_boundary::current()) {
        return boundary->run(where, std::forward<Fn>(fn));
    }
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        detail::report_without_boundary(where);
        return false;
    }
}

inline constexpr std::string_view unexpected_error_title = "Unexpected error.";

}  // namespace Skorvan
