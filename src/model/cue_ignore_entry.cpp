#include "model/cue_ignore_entry.h"

namespace Skorvan::DataModels {

std::shared_ptr<cue_ignore_entry> cue_ignore_entry::find_entry(std::span<const std::shared_ptr<cue_ignore_entry>> entries,
                                                               std::uint16_t unit_address, std::int32_t cue)
{
    for (const auto& entry : entries) {
        if (entry && entry->unit_address == unit_address && entry->cue == cue) {
            return entry;
        }
    }
    return nullptr;
}

}  // namespace Skorvan::DataModels
