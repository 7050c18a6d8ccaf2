#pragma once

#include "model/material_export_options.h"
#include "model/material_file.h"
#include "model/material_item.h"
#include "model/observable_collection.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Skorvan::DataModels {

// What a materials import brought in.
struct material_import_result {
    // The imported materials, their carried media pointing into the local "media" folder.
    observable_collection<material_item> material_items;
    // Media entries that could not be stored or attached (a refused name, a damaged entry, a
    // failed write); the page warns instead of reporting plain success when this is above 0.
    std::int32_t failed_media = 0;
};

// The materials database file in the local folder, and the materials export that carries media
// files between installations.
class material_file_utils {
public:
    static constexpr std::string_view local_file_name = "materials.skm";
    static constexpr std::string_view media_folder_name = "media";

    // Results of export_materials_file.
    static constexpr std::int32_t export_written = 0;
    // Written, but some media files could not be read and were left out.
    static constexpr std::int32_t export_written_media_missing = 1;
    static constexpr std::int32_t export_failed = -1;

    // 0 written, -1 failed; a failure leaves the earlier file as it was.
    static std::int32_t save_materials(const observable_collection<material_item>& materials);
    // The stored materials; an empty list when the file is missing, empty or unreadable.
    static observable_collection<material_item> load_materials();
    // None when the file holds no materials or cannot be read.
    static std::optional<observable_collection<material_item>> load_materials_file(const std::filesystem::path& file);

    // Writes an export of a copy of `materials` with `options` applied; the materials themselves
    // are never changed. 0, 1 (written, media missing) or -1.
    static std::int32_t export_materials_file(const observable_collection<material_item>& materials,
                                              const material_export_options& options, const std::filesystem::path& file);
    // None when the file cannot be read or its first record does not read.
    static std::optional<material_import_result> import_materials_file(const std::filesystem::path& file);

    // A media name that can only name a file directly inside the media folder.
    static bool is_plain_media_name(std::string_view media_name);
};

}  // namespace Skorvan::DataModels
