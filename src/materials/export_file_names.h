#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace Skorvan {

// The name a save picker suggests for an export: the prefix and the local date as "yyyyMMdd"
// ("materials_export_20260131"); the picker adds the extension.
std::string dated_file_name(std::string_view prefix, std::chrono::system_clock::time_point now);

}  // namespace Skorvan
