#pragma once

// Cue remaps for tests, written as the operator enters them: from (firing address, cue) to
// (firing address, cue), all 0-based.

#include "model/cue_remap_entry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Skorvan::testing {

using cue_remap_list = std::vector<std::shared_ptr<DataModels::cue_remap_entry>>;

inline std::shared_ptr<DataModels::cue_remap_entry> make_cue_remap(std::uint16_t from_address, std::int32_t from_cue,
                                                                   std::uint16_t to_address, std::int32_t to_cue)
{
    auto entry = std::make_shared<DataModels::cue_remap_entry>();
    entry->set_mapped_from_firing_address(from_address);
    entry->set_mapped_from_cue(from_cue);
    entry->set_mapped_to_firing_address(to_address);
    entry->set_mapped_to_cue(to_cue);
    return entry;
}

}  // namespace Skorvan::testing
