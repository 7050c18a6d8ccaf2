/*
 * Walks the show and the test entries once at construction and files them in two ordered maps, cue
 * facts under address and cue, entries under address alone. Queries then only search those maps.
 * facts_of gets its answer by searching the show directly instead, and both routes fold cues in
 * through add_facts.
 */
#include "devices/cue_test_index.h"

#include "model/fire_file_cue.h"

namespace Skorvan {
namespace {

using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;

using cue_key = std::pair<std::uint16_t, std::int32_t>;

cue_key key_of(const fire_file_cue_content& content) { return {content.firing_address(), content.cue()}; }

// The changes content alone decides, so a cue without changes never counts as a switch.
bool is_switch(const fire_file_cue& cue) { return cue.changes() && cue.changes()->material_is_switch; }

// Merges by OR, so several cues sharing one key set any_switch when one of them is a switch, in
// whatever order they come.
void add_facts(show_cue_facts& facts, const fire_file_cue& cue)
{
    facts.in_show = true;
    facts.any_switch = facts.any_switch || is_switch(cue);
}

}  // namespace

cue_test_index::cue_test_index(const DataModels::fire_file* firing_file,
                               std::span<const std::shared_ptr<DataModels::firing_unit_test_data>> test_data)
    : firing_file_(firing_file)
{
    if (firing_file_ && firing_file_->cues()) {
        for (const auto& cue : *firing_file_->cues()) {
            if (!cue) {
                continue;
            }
            // A cue counts once under each address and cue its two contents name.
            if (cue->changes()) {
                add_facts(cues_[key_of(*cue->changes())], *cue);
            }
            // A cue moved from address 5 cue 1 to address 5 cue 2 is filed under both keys; equal
            // keys are filed once.
            if (cue->original() && (!cue->changes() || key_of(*cue->original()) != key_of(*cue->changes()))) {
                add_facts(cues_[key_of(*cue->original())], *cue);
            }
        }
    }
    for (const auto& entry : test_data) {
        // An entry without unit state has no address to file it under, so it is left out.
        if (entry && entry->firing_unit_state) {
            entries_[entry->firing_unit_state->firing_address()].push_back(entry);
        }
    }
}

show_cue_facts cue_test_index::facts_of(const DataModels::fire_file* firing_file, std::uint16_t firing_address,
                                        std::int32_t cue)
{
    show_cue_facts facts;
    const auto found = fire_file_cue::fire_file_cue_find(firing_address, cue, firing_file ? firing_file->cues().get() : nullptr);
    for (const auto& candidate : found) {
        add_facts(facts, *candidate);
    }
    return facts;
}

show_cue_facts cue_test_index::facts(std::uint16_t firing_address, std::int32_t cue) const
{
    const auto found = cues_.find({firing_address, cue});
    return found == cues_.end() ? show_cue_facts{} : found->second;
}

std::span<const std::shared_ptr<DataModels::firing_unit_test_data>> cue_test_index::entries_at(
    std::uint16_t firing_address) const
{
    const auto found = entries_.find(firing_address);
    if (found == entries_.end()) {
        return {};
    }
    // The span views the index's own vector, so it must not be used after the index is gone.
    return found->second;
}

}  // namespace Skorvan
