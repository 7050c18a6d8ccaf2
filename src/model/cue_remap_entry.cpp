/*
 * Stores, loads and searches remap entries; writing and reading run through one member list, and
 * the search walks the entries in order.
 */
#include "model/cue_remap_entry.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

namespace {

template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    using entry = cue_remap_entry;
    // Reading goes through the setters, so a loaded value takes the same set_property path as an
    // edited one. The display values are computed from the stored ones, which leaves them no
    // setter to name here.
    v.property("mapped_from_firing_address", self, &entry::mapped_from_firing_address, &entry::set_mapped_from_firing_address)
        .written_only("mapped_from_firing_address_display", self.mapped_from_firing_address_display())
        .property("mapped_from_cue", self, &entry::mapped_from_cue, &entry::set_mapped_from_cue)
        .written_only("mapped_from_cue_display", self.mapped_from_cue_display())
        .property("mapped_to_firing_address", self, &entry::mapped_to_firing_address, &entry::set_mapped_to_firing_address)
        .written_only("mapped_to_firing_address_display", self.mapped_to_firing_address_display())
        .property("mapped_to_cue", self, &entry::mapped_to_cue, &entry::set_mapped_to_cue)
        .written_only("mapped_to_cue_display", self.mapped_to_cue_display());
}

}  // namespace

void cue_remap_entry::write_json(json_writer& out) const
{
    members(*this, out);
}

void cue_remap_entry::read_json(json_reader& in)
{
    members(*this, in);
}

std::shared_ptr<cue_remap_entry> cue_remap_entry::find_remap_entry(
    std::span<const std::shared_ptr<cue_remap_entry>> entries, std::uint16_t firing_address, std::int32_t cue)
{
    for (const auto& entry : entries) {
        if (!entry) {
            continue;
        }
        // Both pairs are tested before the next entry is looked at, so an earlier to pair beats a
        // later from pair: with (1,2)->(3,4) before (3,4)->(5,6), a search for (3,4) returns the
        // first.
        if (entry->is_mapped_from(firing_address, cue) ||
            (entry->mapped_to_firing_address_ == firing_address && entry->mapped_to_cue_ == cue)) {
            return entry;
        }
    }
    return nullptr;
}

}  // namespace Skorvan::DataModels
