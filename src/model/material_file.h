#pragma once

#include "model/material_item.h"
#include "model/observable_collection.h"

#include <cstdint>
#include <optional>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// The stored wrapper of the materials database and of the first record of a materials export.
struct material_file {
    std::int32_t file_version = 1;
    std::optional<observable_collection<material_item>> material_items;

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);
};

// One material as stored, media first: `media`, `guid`, `part_number`, ... `is_switch`. Reading goes
// through the setters, so the material announces what it reads.
void write_material_item_json(json_writer& out, const material_item& item);
void read_material_item_json(json_reader& in, material_item& item);

}  // namespace Skorvan::DataModels
