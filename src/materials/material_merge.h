#pragma once

#include "materials/material_merge_settings_dialog.h"
#include "model/material_db.h"
#include "model/material_item.h"

#include <memory>

namespace Skorvan {

// Merges imported materials into the database, matched by guid (exact comparison; the first
// match wins). Runs without waiting, so no other page code sees the list half merged.
class material_merge {
public:
    // A material the database lacks is appended itself; a matched one takes the incoming
    // `is_switch` and what the options choose. `save_needed` is set whenever something changed.
    static void merge(DataModels::material_db& database, const std::shared_ptr<DataModels::material_item>& incoming,
                      const material_merge_settings_dialog& options);

private:
    static void merge_fields(DataModels::material_item& existing, const DataModels::material_item& incoming,
                             const material_merge_settings_dialog& options);
    static void merge_media(DataModels::material_item& existing, const DataModels::material_item& incoming,
                            material_merge_media_update_modes mode);
};

}  // namespace Skorvan
