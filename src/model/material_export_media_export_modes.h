#pragma once

#include <cstdint>

namespace Skorvan::DataModels {

// Which media files travel with a materials export.
enum material_export_media_export_modes : std::int32_t {
    // Every media entry that opens as a local file is carried in the export.
    material_export_media_mode_all = 0,
    // Local files are left out; only entries that are no local file (web links) stay.
    material_export_media_mode_cloud_only = 1,
    // Every media entry is left out.
    material_export_media_mode_none = 2,
};

}  // namespace Skorvan::DataModels
