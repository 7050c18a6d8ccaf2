#pragma once

#include "model/material_item.h"
#include "model/observable_collection.h"

namespace Skorvan::DataModels {

// The in-memory materials database: one object for the whole run. `material_items` is the one
// list object the pages build their views over; it is filled and emptied, never replaced.
class material_db {
public:
    material_db() = default;
    material_db(const material_db&) = delete;
    material_db& operator=(const material_db&) = delete;

    observable_collection<material_item> material_items;
    // The database holds changes not yet written back to the materials file.
    bool save_needed = false;
};

}  // namespace Skorvan::DataModels
