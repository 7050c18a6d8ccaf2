#pragma once

#include "model/safety_group_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Skorvan::DataModels {

// The file operations both kinds of safety-group defaults share; each kind gives its local file
// name and key.
template <class group_item>
class safety_group_file_utils {
public:
    using list = observable_collection<group_item>;

    // The stored groups, normalised to 32; the built-in list when the local file is missing, empty
    // or unreadable. Never none.
    static list load(std::string_view local_file_name, std::string_view key);
    static std::int32_t save(std::string_view local_file_name, std::string_view key, const list& groups);
    static std::int32_t export_file(std::string_view key, const list& groups, const std::filesystem::path& file);
    static std::optional<list> import_file(std::string_view key, const std::filesystem::path& file);
};

// The application's 32 default material safety groups.
class material_safety_group_utils {
public:
    using list = observable_collection<material_safety_group_item>;
    static constexpr std::string_view local_file_name = "material_safety_group_defaults.sksg";

    static list load_safety_group_defaults();
    // 0 written, -1 failed; a failure leaves the earlier file as it was.
    static std::int32_t save_material_safety_groups(const list& groups);
    static std::int32_t export_safety_group_file(const list& groups, const std::filesystem::path& file);
    // None when the file holds no groups or cannot be read (a position-group export among them).
    static std::optional<list> import_safety_group_file(const std::filesystem::path& file);
};

// The application's 32 default position safety groups.
class position_safety_group_utils {
public:
    using list = observable_collection<position_safety_group_item>;
    static constexpr std::string_view local_file_name = "position_safety_group_defaults.sksg";

    static list load_safety_group_defaults();
    static std::int32_t save_position_safety_groups(const list& groups);
    static std::int32_t export_safety_group_file(const list& groups, const std::filesystem::path& file);
    static std::optional<list> import_safety_group_file(const std::filesystem::path& file);
};

}  // namespace Skorvan::DataModels
