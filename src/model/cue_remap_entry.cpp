#include "model/cue_remap_entry.h"

namespace Skorvan::DataModels {

std::shared_ptr<cue_remap_entry> cue_remap_entry::find_remap_entry(
    std::span<const std::shared_ptr<cue_remap_entry>> entries, std::uint16_t firing_address, std::int32_t cue)
{
    for (const auto& entry : entries) {
        if (!entry) {
            continue;
        }
        if (entry->is_mapped_from(firing_address, cue) ||
            (entry->mapped_to_firing_address_ == firing_address && entry->mapped_to_cue_ == cue)) {
            return entry;
        }
    }
    return nullptr;
}

}  // namespace Skorvan::DataModels
