/*
 * Appends the local calendar date to a prefix; localtime_r fills a struct owned by the caller, so
 * no shared static buffer is involved.
 */
#include "materials/export_file_names.h"

#include <ctime>

namespace Skorvan {

std::string dated_file_name(std::string_view prefix, std::chrono::system_clock::time_point now)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d", &local);
    return std::string(prefix) + date;
}

}  // namespace Skorvan
