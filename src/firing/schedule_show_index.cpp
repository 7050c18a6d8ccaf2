#include "firing/schedule_show_index.h"

#include "devices/comms_constants.h"
#include "firing/firing_unit_schedule.h"
#include "model/fire_file_cue.h"

#include <algorithm>
#include <array>
#include <map>

namespace Skorvan {
namespace {

using DataModels::cue_remap_entry;
using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;

// The cue mask is 16 bits wide, so no unit has more cues than that.
constexpr std::int32_t wire_cue_count = 16;

bool is_on_some_unit(std::uint16_t firing_address, std::int32_t cue)
{
    return firing_address < comms_constants::firing_addresses_supported && cue >= 0 && cue < wire_cue_count;
}

const fire_file_cue_content* changes_of(const std::shared_ptr<fire_file_cue>& cue)
{
    return cue ? cue->changes().get() : nullptr;
}

schedule_show_index::show_cue_at facts_of(const fire_file_cue_content& content, double firing_pulse)
{
    return {content.cue(),
            content.material_is_switch,
            content.material_safety_group_assignments,
            content.position_safety_group_assignments,
            cue_fire_time(content, firing_pulse),
            content.cue_time,
            content.cue_time + content.material_duration};
}

// A show's cues and their contents lie apart on the heap, and reading them one after another
// waited on memory for most of the index's time: each cue is asked for well ahead, and its content
// once the cue has come in.
constexpr std::size_t cue_prefetch_distance = 16;
constexpr std::size_t content_prefetch_distance = 8;

void prefetch_ahead(std::span<const std::shared_ptr<fire_file_cue>> show, std::size_t at)
{
    if (at + cue_prefetch_distance < show.size()) {
        __builtin_prefetch(show[at + cue_prefetch_distance].get());
    }
    if (at + content_prefetch_distance < show.size()) {
        if (const auto* content = changes_of(show[at + content_prefetch_distance])) {
            // The lines of what facts_of reads: the times, the groups, and the address and cue,
            // which close the object.
            __builtin_prefetch(&content->cue_time);
            __builtin_prefetch(&content->material_duration);
            __builtin_prefetch(reinterpret_cast<const char*>(content + 1) - 1);
        }
    }
}

}  // namespace

schedule_show_index::schedule_show_index(const DataModels::fire_file* fire_file,
                                         std::span<const std::shared_ptr<cue_remap_entry>> remaps)
    : fire_file_(fire_file)
{
    index_show();
    index_remaps(remaps);
}

void schedule_show_index::index_show()
{
    std::span<const std::shared_ptr<fire_file_cue>> show;
    if (fire_file_ && fire_file_->cues()) {
        show = fire_file_->cues()->items();
    }
    // Each content is read once, in show order.
    std::vector<std::uint16_t> addresses;
    std::vector<show_cue_at> facts;
    addresses.reserve(show.size());
    facts.reserve(show.size());
    for (std::size_t at = 0; at < show.size(); ++at) {
        prefetch_ahead(show, at);
        if (const auto* content = changes_of(show[at])) {
            addresses.push_back(content->firing_address());
            facts.push_back(facts_of(*content, fire_file_->firing_pulse));
        }
    }
    // Then sorted by address, a byte at a time: each pass is a stable counting sort, so each
    // address keeps the show's order, and the whole is linear.
    std::vector<std::uint32_t> order(addresses.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::vector<std::uint32_t> sorted(order.size());
    for (const int shift : {0, 8}) {
        std::array<std::uint32_t, 257> starts{};
        for (const auto address : addresses) {
            ++starts[std::size_t{(address >> shift) & 0xFFU} + 1];
        }
        for (std::size_t b = 1; b < starts.size(); ++b) {
            starts[b] += starts[b - 1];
        }
        for (const auto i : order) {
            sorted[starts[(addresses[i] >> shift) & 0xFFU]++] = i;
        }
        order.swap(sorted);
    }
    addresses_.reserve(order.size());
    cues_.reserve(order.size());
    for (const auto i : order) {
        addresses_.push_back(addresses[i]);
        cues_.push_back(facts[i]);
    }
}

void schedule_show_index::index_remaps(std::span<const std::shared_ptr<cue_remap_entry>> remaps)
{
    std::map<remap_key, remap_facts> by_pair;
    const auto note_first = [](remap_facts& facts, const cue_remap_entry& entry) {
        if (!facts.first) {
            facts.first = &entry;
        }
    };
    for (const auto& entry : remaps) {
        if (!entry) {
            continue;
        }
        const remap_key from{entry->mapped_from_firing_address(), entry->mapped_from_cue()};
        const remap_key to{entry->mapped_to_firing_address(), entry->mapped_to_cue()};
        auto& source = by_pair[from];
        note_first(source, *entry);
        if (from == to) {
            source.same_pair = true;
            continue;
        }
        source.moved_away = true;
        source.moved_off_the_units = source.moved_off_the_units || !is_on_some_unit(to.first, to.second);
        auto& target = by_pair[to];
        note_first(target, *entry);
        ++target.targeted;
    }
    remaps_.assign(by_pair.begin(), by_pair.end());
}

std::span<const schedule_show_index::show_cue_at> schedule_show_index::cues_at(std::uint16_t firing_address) const
{
    const auto [begin, end] = std::equal_range(addresses_.begin(), addresses_.end(), firing_address);
    return std::span(cues_).subspan(static_cast<std::size_t>(begin - addresses_.begin()), static_cast<std::size_t>(end - begin));
}

const schedule_show_index::remap_facts& schedule_show_index::remaps_at(std::uint16_t firing_address,
                                                                       std::int32_t cue) const
{
    static const remap_facts none;
    const remap_key key{firing_address, cue};
    const auto found = std::lower_bound(remaps_.begin(), remaps_.end(), key,
                                        [](const auto& entry, const remap_key& k) { return entry.first < k; });
    return found == remaps_.end() || found->first != key ? none : found->second;
}

}  // namespace Skorvan
