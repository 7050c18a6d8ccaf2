#pragma once

#include "model/cue_ignore_entry.h"
#include "model/cue_remap_entry.h"
#include "model/observable_collection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// The stored record of an adjustments file. A list missing from the file is none here.
struct adjustments_file_format {
    std::int32_t file_version = 1;
    std::shared_ptr<observable_collection<cue_remap_entry>> cue_remap_list;
    std::shared_ptr<observable_collection<cue_ignore_entry>> cue_ignore_list;
    // Firing-unit addresses shown on the pin board, in board order.
    std::optional<std::vector<std::uint16_t>> pin_board_firing_address_positions_list;

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);
};

}  // namespace Skorvan::DataModels
