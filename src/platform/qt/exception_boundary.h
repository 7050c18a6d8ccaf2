#pragma once

// The one place where an exception thrown by a slot, an event handler or a posted function stops:
// it never travels on into the event loop. The boundary writes a diagnostic line and, when a dialog
// service is set, tells the user in a dialog over the window where they acted.

#include "model/debug_log.h"
#include "platform/qt/content_dialog_service.h"

#include <atomic>
#include <functional>
#include <string_view>

namespace Skorvan {

class exception_boundary {
public:
    explicit exception_boundary(const debug_log& log);

    // Set once the window exists; until then (and in tests without one) errors are only logged.
    void set_dialog_service(content_dialog_service* dialogs);

    // Runs `fn`; returns false when it threw. `where` names the handler in the diagnostic line.
    bool run(std::string_view where, const std::function<void()>& fn) noexcept;

    // The boundary of the process, used by the application's event delivery and the UI
    // dispatcher; none before the application object exists.
    static exception_boundary* current();
    static void set_current(exception_boundary* boundary);

private:
    void report(std::string_view where, std::string_view what) noexcept;

    const debug_log& log_;
    content_dialog_service* dialogs_ = nullptr;  // UI thread only
};

// Runs `fn` inside the process's boundary, or, before one exists, catches and writes to stderr.
bool run_guarded(std::string_view where, const std::function<void()>& fn) noexcept;

inline constexpr std::string_view unexpected_error_title = "Unexpected error.";

}  // namespace Skorvan
