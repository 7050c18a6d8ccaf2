/*
 * Prints diagnostic lines to stderr if the environment asked for them when the log was
 * constructed.
 */
#include "model/debug_log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace Skorvan {

namespace {

// Guards the stderr sink; shared by every instance.
std::mutex& log_mutex()
{
    static std::mutex mutex;
    return mutex;
}

bool stderr_requested()
{
    // Just the exact text "1" turns output on; "true" or an unset variable leaves it off.
    const char* value = std::getenv("SKORVAN_DEBUG_LOG");
    return value != nullptr && std::string(value) == "1";
}

}  // namespace

debug_log::debug_log() : to_stderr_(stderr_requested()) {}

void debug_log::log(std::string_view line) const
{
    const std::lock_guard lock(log_mutex());
    if (to_stderr_) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

}  // namespace Skorvan
