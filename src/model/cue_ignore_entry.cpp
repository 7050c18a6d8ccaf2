/*
 * Stores, loads and searches ignore entries, with one member list shared by writing and reading so
 * that both directions use the same keys.
 */
#include "model/cue_ignore_entry.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

namespace {

// Self is const from write_json and mutable from read_json, which lets one template serve both.
template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    v.field("unit_address", self.unit_address)
        .field("cue", self.cue);
}

}  // namespace

void cue_ignore_entry::write_json(json_writer& out) const
{
    members(*this, out);
}

void cue_ignore_entry::read_json(json_reader& in)
{
    members(*this, in);
}

std::shared_ptr<cue_ignore_entry> cue_ignore_entry::find_entry(std::span<const std::shared_ptr<cue_ignore_entry>> entries,
                                                               std::uint16_t unit_address, std::int32_t cue)
{
    // Null elements are passed over; of duplicates, the earliest is returned.
    for (const auto& entry : entries) {
        if (entry && entry->unit_address == unit_address && entry->cue == cue) {
            return entry;
        }
    }
    return nullptr;
}

}  // namespace Skorvan::DataModels
