#pragma once

#include "model/json_record.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Skorvan::DataModels {

// Creates an empty file of that name in the local folder when there is none, as a first load does;
// an empty file reads as "use the defaults" until the next save replaces it. Never throws; false
// when the file neither exists nor could be created.
bool create_local_file_if_missing(std::string_view file_name);

// Writes `record` enciphered under `key` as the whole of `file`, through the crash-safe
// replacement. The record is written as it is, never copied first, so a large show costs one
// tree. 0 written, -1 failed; never throws.
std::int32_t write_record_file(const std::filesystem::path& file, std::string_view key, const json& record) noexcept;
// The same from the members `write` gives the writer it is handed, written straight to text (see
// json_text_of) and into the file a piece at a time as the text is made (see
// data_file::envelope_file_writer), in buffers the thread keeps for its next save.
std::int32_t write_record_members_file(const std::filesystem::path& file, std::string_view key,
                                       const std::function<void(json_writer&)>& write) noexcept;
// The same into the local folder, which is created when missing.
std::int32_t write_local_record_file(std::string_view file_name, std::string_view key, const json& record) noexcept;

}  // namespace Skorvan::DataModels
