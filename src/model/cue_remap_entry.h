#pragma once

#include "model/bindable.h"
#include "model/observable_collection.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// Fires the fire file's cue (from address, from cue) on (to address, to cue) instead. Addresses and
// cues are 0-based; the display values are 1-based.
class cue_remap_entry : public bindable {
public:
    cue_remap_entry() = default;

    std::uint16_t mapped_from_firing_address() const { return mapped_from_firing_address_; }
    std::uint16_t mapped_from_firing_address_display() const { return plus_one(mapped_from_firing_address_); }
    std::int32_t mapped_from_cue() const { return mapped_from_cue_; }
    std::int32_t mapped_from_cue_display() const { return plus_one(mapped_from_cue_); }
    std::uint16_t mapped_to_firing_address() const { return mapped_to_firing_address_; }
    std::uint16_t mapped_to_firing_address_display() const { return plus_one(mapped_to_firing_address_); }
    std::int32_t mapped_to_cue() const { return mapped_to_cue_; }
    std::int32_t mapped_to_cue_display() const { return plus_one(mapped_to_cue_); }

    void set_mapped_from_firing_address(std::uint16_t value)
    {
        set_property(mapped_from_firing_address_, value, "mapped_from_firing_address");
    }
    void set_mapped_from_cue(std::int32_t value) { set_property(mapped_from_cue_, value, "mapped_from_cue"); }
    void set_mapped_to_firing_address(std::uint16_t value)
    {
        set_property(mapped_to_firing_address_, value, "mapped_to_firing_address");
    }
    void set_mapped_to_cue(std::int32_t value) { set_property(mapped_to_cue_, value, "mapped_to_cue"); }

    bool is_mapped_from(std::uint16_t firing_address, std::int32_t cue) const
    {
        return mapped_from_firing_address_ == firing_address && mapped_from_cue_ == cue;
    }

    // The display values are written too, and ignored when read.
    void write_json(json_writer& out) const;
    void read_json(json_reader& in);

    // The first entry whose from pair, or failing that whose to pair, is (firing_address, cue),
    // tested entry by entry in list order; none when no entry matches.
    static std::shared_ptr<cue_remap_entry> find_remap_entry(std::span<const std::shared_ptr<cue_remap_entry>> entries,
                                                             std::uint16_t firing_address, std::int32_t cue);
    static std::shared_ptr<cue_remap_entry> find_remap_entry(const observable_collection<cue_remap_entry>& entries,
                                                             std::uint16_t firing_address, std::int32_t cue)
    {
        return find_remap_entry(std::span(entries.items()), firing_address, cue);
    }

private:
    // Wraps like the unsigned 16-bit address it displays (65535 shows as 0).
    static std::uint16_t plus_one(std::uint16_t value) { return static_cast<std::uint16_t>(value + 1U); }
    // Computed without overflow: the largest cue shows as the smallest.
    static std::int32_t plus_one(std::int32_t value)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1U);
    }

    std::uint16_t mapped_from_firing_address_ = 0;
    std::int32_t mapped_from_cue_ = 0;
    std::uint16_t mapped_to_firing_address_ = 0;
    std::int32_t mapped_to_cue_ = 0;
};

}  // namespace Skorvan::DataModels
