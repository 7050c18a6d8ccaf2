/*
 * Turns the exception being handled into a diagnostic line and, when a dialog service is set, an
 * error dialog. run_guarded reaches the registered boundary through current() and falls back to
 * stderr while there is none. Both reporters are noexcept and catch their own failures, because an
 * exception escaping them would end the program.
 */
#include "platform/qt/exception_boundary.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <string>

namespace Skorvan {

namespace {

std::atomic<exception_boundary*> process_boundary{nullptr};

// Call only from a catch block.
std::string describe_current_exception()
{
    // Rethrowing is how a catch (...) handler gets at the exception's type; with no exception
    // being handled, this throw would call std::terminate.
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

exception_boundary::exception_boundary(const debug_log& log) : log_(log) {}

void exception_boundary::set_dialog_service(content_dialog_service* dialogs)
{
    dialogs_ = dialogs;
}

void exception_boundary::report_current_exception(std::string_view where) noexcept
{
    try {
        const std::string what = describe_current_exception();
        std::string line = "exception in ";
        line.append(where).append(": ").append(what);
        log_.log(line);
        if (dialogs_ == nullptr || error_dialog_open_) {
            return;
        }
        // Set before show(), so an error raised while the dialog is opening is only logged; the
        // result callback clears it.
        error_dialog_open_ = true;
        dialogs_->show(make_dismiss_dialog(std::string(unexpected_error_title), what),
                       [this](content_dialog_result) { error_dialog_open_ = false; });
    } catch (...) {
        // Reporting itself failed (out of memory); the handler's failure is already contained.
        std::fputs("exception while reporting an exception\n", stderr);
    }
}

exception_boundary* exception_boundary::current()
{
    // Pairs with the release store in set_current: a thread that sees the pointer also sees what
    // was written before it was registered.
    return process_boundary.load(std::memory_order_acquire);
}

void exception_boundary::set_current(exception_boundary* boundary)
{
    process_boundary.store(boundary, std::memory_order_release);
}

namespace detail {

void report_without_boundary(std::string_view where) noexcept
{
    try {
        const std::string what = describe_current_exception();
        // The precision bounds the print because a string_view need not end in a null character.
        std::fprintf(stderr, "exception in %.*s: %s\n", static_cast<int>(where.size()), where.data(), what.c_str());
    } catch (...) {
        std::fputs("exception while reporting an exception\n", stderr);
    }
}

}  // namespace detail

}  // namespace Skorvan
