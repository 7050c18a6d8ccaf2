#pragma once

// The show's cues and the operator's cue remaps, looked up by firing address and cue, for
// building every unit's schedule while arming. One unit's schedule built from the lists walks
// every show cue and every remap; arming builds one per unit, so it indexes the show once and
// each unit reads only the cues at the addresses it carries:
//
//     const schedule_show_index show(fire_file.get(), cue_remap_list.items());
//     for (const auto& unit : units) schedules.push_back(firing_unit_schedule_build(*unit, show));
//
// It knows the show's cues and the remaps as they were when it was built, and points at the fire
// file and the remap entries, which must outlive it.

#include "devices/comms_constants.h"
#include "model/cue_remap_entry.h"
#include "model/fire_file.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Skorvan {

class schedule_show_index {
public:
    // What the schedule takes of a show cue, copied out of its changes content so a unit's
    // cues lie side by side.
    struct show_cue_at {
        std::int32_t cue = 0;
        bool is_switch = false;
        std::uint32_t material_safety_groups = 0;
        std::uint32_t position_safety_groups = 0;
        double fire_time = 0.0;  // cue_fire_time with the file's pulse
        double on_time = 0.0;    // a switch's cue time
        double off_time = 0.0;   // and its cue time plus duration
    };

    // What the remap list says of one firing address and cue.
    struct remap_facts {
        // The first entry, in list order, whose from or to pair it is (find_remap_entry's answer).
        const DataModels::cue_remap_entry* first = nullptr;
        bool same_pair = false;            // an entry maps it to itself
        bool moved_away = false;           // an entry maps it to another pair
        bool moved_off_the_units = false;  // and one of those pairs is on no firing unit
        int targeted = 0;                  // entries from another pair that map to it
    };

    schedule_show_index(const DataModels::fire_file* fire_file,
                        std::span<const std::shared_ptr<DataModels::cue_remap_entry>> remaps);

    const DataModels::fire_file* fire_file() const { return fire_file_; }
    // The show cues whose changes content is at `firing_address`, by cue, each cue's in fire-file
    // order.
    std::span<const show_cue_at> cues_at(std::uint16_t firing_address) const;
    // Those of them at `cue`, in fire-file order.
    std::span<const show_cue_at> cues_at(std::uint16_t firing_address, std::int32_t cue) const;
    const remap_facts& remaps_at(std::uint16_t firing_address, std::int32_t cue) const;

private:
    using remap_key = std::pair<std::uint16_t, std::int32_t>;

    // The show's cues are counted into buckets: one per address a unit can have and place among
    // its cues (below its first, each of its 16, past its last), and one for every other address.
    static constexpr std::uint32_t places_per_address = 18;
    static constexpr std::uint32_t bucket_count = comms_constants::firing_addresses_supported * places_per_address + 1;
    static std::uint32_t bucket_of(std::uint16_t firing_address, std::int32_t cue);

    void index_show();
    void sort_shared_buckets();
    void sort_by_key(std::size_t first, std::size_t end);
    void index_remaps(std::span<const std::shared_ptr<DataModels::cue_remap_entry>> remaps);
    std::span<const show_cue_at> cues_between(std::uint64_t first_key, std::uint64_t end_key) const;
    std::span<const show_cue_at> cues_in_buckets(std::uint32_t first, std::uint32_t end) const;

    const DataModels::fire_file* fire_file_;
    // The address and cue of each show cue below as one ascending number (pair_key).
    std::vector<std::uint64_t> keys_;
    std::vector<show_cue_at> cues_;  // by address and cue, each pair's cues in fire-file order
    std::vector<std::uint32_t> bucket_starts_;  // where each bucket's cues start in the two above
    std::vector<std::pair<remap_key, remap_facts>> remaps_;  // by pair, ascending
};

}  // namespace Skorvan
