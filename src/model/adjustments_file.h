#pragma once

#include "model/adjustments_file_format.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace Skorvan::DataModels {

// The firing page's adjustments (cue remaps, ignored cues, the pin board's addresses) in a file the
// user picked.
class adjustments_file {
public:
    // 0 written, -1 failed; a failure leaves any earlier file as it was.
    static std::int32_t save_adjustments_file(const observable_collection<cue_remap_entry>& cue_remap_list,
                                              const observable_collection<cue_ignore_entry>& cue_ignore_list,
                                              std::span<const std::uint16_t> pin_board_firing_address_positions_list,
                                              const std::filesystem::path& file);

    // The whole record as read; none when the file holds no record or cannot be read.
    static std::optional<adjustments_file_format> load_adjustments_file(const std::filesystem::path& file);
};

}  // namespace Skorvan::DataModels
