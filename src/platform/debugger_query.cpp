/*
 * Looks for a nonzero tracer pid in the process's status text and reuses the answer for half a
 * second. attached() reads the file and leaves the parsing to attached_in(), while two static
 * atomics share the last answer and its time between all calling threads.
 */
#include "platform/debugger_query.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <iterator>
#include <string>

namespace Skorvan {

bool debugger_query::attached_in(std::string_view status_text)
{
    constexpr std::string_view key = "TracerPid:";
    const auto at = status_text.find(key);
    if (at == std::string_view::npos) {
        return false;
    }
    // "TracerPid:\t0" runs through tab and zero to the line's end and gives false;
    // "TracerPid:\t120" gives true at the 1. Stopping at the newline keeps digits of later lines
    // out.
    for (auto i = at + key.size(); i < status_text.size() && status_text[i] != '\n'; ++i) {
        const char c = status_text[i];
        if (c >= '1' && c <= '9') {
            return true;
        }
        if (c != ' ' && c != '\t' && c != '0') {
            return false;
        }
    }
    return false;
}

bool debugger_query::attached()
{
    // Reading the status file costs tens of microseconds; every reply wait asks, so the answer is
    // reused for a short while.
    constexpr auto refresh_period = std::chrono::milliseconds(500);
    // The minimum means nothing was read yet; it is tested before the subtraction below, which
    // would overflow with it.
    static std::atomic<std::int64_t> checked_at{std::numeric_limits<std::int64_t>::min()};
    static std::atomic<bool> last_answer{false};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto previous = checked_at.load(std::memory_order_acquire);
    if (previous != std::numeric_limits<std::int64_t>::min() &&
        now - previous < std::chrono::duration_cast<std::chrono::steady_clock::duration>(refresh_period).count()) {
        return last_answer.load(std::memory_order_relaxed);
    }
    std::ifstream status("/proc/self/status");
    const std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    const bool answer = attached_in(text);
    // Stored before the time, whose release pairs with the acquire above: a thread that sees this
    // time also sees this answer or a newer one.
    last_answer.store(answer, std::memory_order_relaxed);
    checked_at.store(now, std::memory_order_release);
    return answer;
}

}  // namespace Skorvan
