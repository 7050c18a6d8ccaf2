#pragma once

// The loaded show's cues and the test entries, looked up by firing address. Judging every cue of
// a large show one by one scans the show and the entry list for each cue; a count over the whole
// show builds this once and asks it instead. It knows the show's cues and the units' addresses as
// they were when it was built, and points at the show, which must outlive it.
//
//     const cue_test_index index(fire_file.get(), test_data.items());
//     const auto verdict = cue_test_helper::result_get(index, &cue_remap_list, 12, 3);

#include "devices/firing_unit_test_data.h"
#include "model/fire_file.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Skorvan {

// What the show holds at one firing address and cue.
struct show_cue_facts {
    bool in_show = false;     // some cue's changes or original content uses it
    bool any_switch = false;  // and one of those cues' changes is a switch material
};

class cue_test_index {
public:
    cue_test_index(const DataModels::fire_file* firing_file,
                   std::span<const std::shared_ptr<DataModels::firing_unit_test_data>> test_data);

    // The scan this index replaces, for callers holding no index.
    static show_cue_facts facts_of(const DataModels::fire_file* firing_file, std::uint16_t firing_address,
                                   std::int32_t cue);

    const DataModels::fire_file* firing_file() const { return firing_file_; }
    show_cue_facts facts(std::uint16_t firing_address, std::int32_t cue) const;
    // Every entry, in list order, whose unit answers on `firing_address`.
    std::span<const std::shared_ptr<DataModels::firing_unit_test_data>> entries_at(std::uint16_t firing_address) const;

private:
    const DataModels::fire_file* firing_file_;
    std::map<std::pair<std::uint16_t, std::int32_t>, show_cue_facts> cues_;
    std::map<std::uint16_t, std::vector<std::shared_ptr<DataModels::firing_unit_test_data>>> entries_;
};

}  // namespace Skorvan
