#pragma once

#include "model/script_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace Skorvan::DataModels {

// Saving and opening script files the user picked.
class script_utils {
public:
    // Writes {file_version 2, script_content s}: 0 written, -1 failed. Never throws; a failure
    // leaves any earlier file as it was.
    static std::int32_t save_script(const script& s, const std::filesystem::path& file) noexcept;

    // The stored wrapper; none when the file holds no script or cannot be read. The caller
    // checks file_version.
    static std::optional<script_file> load_script_file(const std::filesystem::path& file) noexcept;
};

}  // namespace Skorvan::DataModels
