#include "model/cue_remap_entry.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

void cue_remap_entry::write_json(json_writer& out) const
{
    out.field("mapped_from_firing_address", mapped_from_firing_address_)
        .field("mapped_from_firing_address_display", mapped_from_firing_address_display())
        .field("mapped_from_cue", mapped_from_cue_)
        .field("mapped_from_cue_display", mapped_from_cue_display())
        .field("mapped_to_firing_address", mapped_to_firing_address_)
        .field("mapped_to_firing_address_display", mapped_to_firing_address_display())
        .field("mapped_to_cue", mapped_to_cue_)
        .field("mapped_to_cue_display", mapped_to_cue_display());
}

void cue_remap_entry::read_json(json_reader& in)
{
    in.property<std::uint16_t>("mapped_from_firing_address",
                               [this](std::uint16_t value) { set_mapped_from_firing_address(value); })
        .property<std::int32_t>("mapped_from_cue", [this](std::int32_t value) { set_mapped_from_cue(value); })
        .property<std::uint16_t>("mapped_to_firing_address",
                                 [this](std::uint16_t value) { set_mapped_to_firing_address(value); })
        .property<std::int32_t>("mapped_to_cue", [this](std::int32_t value) { set_mapped_to_cue(value); });
}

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
