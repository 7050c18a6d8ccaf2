#include "model/cue_ignore_entry.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

void cue_ignore_entry::write_json(json_writer& out) const
{
    out.field("unit_address", unit_address).field("cue", cue);
}

void cue_ignore_entry::read_json(json_reader& in)
{
    in.field("unit_address", unit_address).field("cue", cue);
}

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
