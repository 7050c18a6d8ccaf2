#include "platform/qt/exception_boundary.h"

#include <cstdio>
#include <exception>
#include <string>

namespace Skorvan {

namespace {

std::atomic<exception_boundary*> process_boundary{nullptr};

std::string describe_current_exception()
{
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

bool exception_boundary::run(std::string_view where, const std::function<void()>& fn) noexcept
{
    try {
        fn();
        return true;
    } catch (...) {
        report(where, describe_current_exception());
        return false;
    }
}

void exception_boundary::report(std::string_view where, std::string_view what) noexcept
{
    try {
        std::string line = "exception in ";
        line.append(where).append(": ").append(what);
        log_.log(line);
        if (dialogs_ != nullptr) {
            dialogs_->show(make_dismiss_dialog(std::string(unexpected_error_title), std::string(what)),
                           [](content_dialog_result) {});
        }
    } catch (...) {
        // Reporting itself failed (out of memory); the handler's failure is already contained.
        std::fputs("exception while reporting an exception\n", stderr);
    }
}

exception_boundary* exception_boundary::current()
{
    return process_boundary.load(std::memory_order_acquire);
}

void exception_boundary::set_current(exception_boundary* boundary)
{
    process_boundary.store(boundary, std::memory_order_release);
}

bool run_guarded(std::string_view where, const std::function<void()>& fn) noexcept
{
    if (auto* boundary = exception_boundary::current()) {
        return boundary->run(where, fn);
    }
    try {
        fn();
        return true;
    } catch (...) {
        const std::string what = describe_current_exception();
        std::fprintf(stderr, "exception in %.*s: %s\n", static_cast<int>(where.size()), where.data(), what.c_str());
        return false;
    }
}

}  // namespace Skorvan
