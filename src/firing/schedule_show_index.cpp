#include "firing/schedule_show_index.h"

#include "devices/comms_constants.h"
#include "firing/firing_unit_schedule.h"
#include "model/fire_file_cue.h"

#include <algorithm>
#include <array>
#include <limits>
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

// An address and cue as one number that sorts as the pair does.
std::uint64_t pair_key(std::uint16_t firing_address, std::int32_t cue)
{
    return (std::uint64_t{firing_address} << 32) | (static_cast<std::uint32_t>(cue) ^ 0x80000000U);
}

// A show's contents lie apart on the heap, and reading them one after another waited on memory
// for most of the index's time: each is asked for ahead of its reading.
constexpr std::size_t content_prefetch_distance = 8;

void prefetch_content(const fire_file_cue_content& content)
{
    // The lines of what facts_of reads: the times, the groups, and the address and cue, which
    // close the object.
    __builtin_prefetch(&content.cue_time);
    __builtin_prefetch(&content.material_duration);
    __builtin_prefetch(reinterpret_cast<const char*>(&content + 1) - 1);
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
    // The contents are found first and read after, each in a short loop of its own, so many of
    // the show's scattered objects are on their way at once; each content is read once, in show
    // order. The index is built in its own two lists, sorted in place after: a large show's index
    // is megabytes, and fresh pages cost more than the sorting.
    std::vector<const fire_file_cue_content*> contents;
    contents.reserve(show.size());
    for (const auto& cue : show) {
        if (const auto* content = changes_of(cue)) {
            contents.push_back(content);
        }
    }
    keys_.reserve(contents.size());
    cues_.reserve(contents.size());
    for (std::size_t at = 0; at < contents.size(); ++at) {
        if (at + content_prefetch_distance < contents.size()) {
            prefetch_content(*contents[at + content_prefetch_distance]);
        }
        keys_.push_back(pair_key(contents[at]->firing_address(), contents[at]->cue()));
        cues_.push_back(facts_of(*contents[at], fire_file_->firing_pulse));
    }
    sort_by_pair();
}

void schedule_show_index::sort_by_pair()
{
    // Stable counting sorts, least significant first, so each pair keeps the show's order and the
    // whole is linear: by the cue's place among a unit's cues (those below and above them each in
    // one place of their own), then by address a byte at a time.
    const auto cue_place = [this](std::uint32_t i) -> std::uint32_t {
        const std::int32_t cue = cues_[i].cue;
        return cue < 0 ? 0 : cue < wire_cue_count ? static_cast<std::uint32_t>(cue) + 1 : wire_cue_count + 1;
    };
    const auto address_of = [this](std::uint32_t i) { return static_cast<std::uint32_t>(keys_[i] >> 32); };
    std::vector<std::uint32_t> order(keys_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::vector<std::uint32_t> sorted(order.size());
    const auto counting_pass = [&](std::size_t places, const auto& place_of) {
        std::array<std::uint32_t, 257> starts{};
        for (const auto i : order) {
            ++starts[place_of(i) + 1];
        }
        for (std::size_t b = 1; b <= places; ++b) {
            starts[b] += starts[b - 1];
        }
        for (const auto i : order) {
            sorted[starts[place_of(i)]++] = i;
        }
        order.swap(sorted);
    };
    counting_pass(wire_cue_count + 2, cue_place);
    counting_pass(256, [&](std::uint32_t i) { return address_of(i) & 0xFFU; });
    counting_pass(256, [&](std::uint32_t i) { return address_of(i) >> 8; });
    // The k-th in order moves to place k, cycle by cycle; a place done points at itself.
    for (std::uint32_t k = 0; k < order.size(); ++k) {
        if (order[k] == k) {
            continue;
        }
        const std::uint64_t key = keys_[k];
        const show_cue_at cue = cues_[k];
        std::uint32_t at = k;
        for (;;) {
            const std::uint32_t from = order[at];
            order[at] = at;
            if (from == k) {
                keys_[at] = key;
                cues_[at] = cue;
                break;
            }
            keys_[at] = keys_[from];
            cues_[at] = cues_[from];
            at = from;
        }
    }
    // Cues below 0 or past a unit's last share a place; where an address has several of them
    // out of order, its cues are sorted once more (stable, so each pair keeps the show's order).
    for (std::size_t first = 0; first < keys_.size();) {
        const std::uint64_t address_end = (keys_[first] | 0xFFFFFFFFULL) + 1;
        std::size_t end = first;
        while (end < keys_.size() && keys_[end] < address_end) {
            ++end;
        }
        const auto begin_at = keys_.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end_at = keys_.begin() + static_cast<std::ptrdiff_t>(end);
        if (!std::is_sorted(begin_at, end_at)) {
            std::vector<std::pair<std::uint64_t, show_cue_at>> group;
            for (std::size_t k = first; k < end; ++k) {
                group.emplace_back(keys_[k], cues_[k]);
            }
            std::ranges::stable_sort(group, {}, [](const auto& entry) { return entry.first; });
            for (std::size_t k = first; k < end; ++k) {
                keys_[k] = group[k - first].first;
                cues_[k] = group[k - first].second;
            }
        }
        first = end;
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

std::span<const schedule_show_index::show_cue_at> schedule_show_index::cues_between(std::uint64_t first_key,
                                                                                   std::uint64_t end_key) const
{
    const auto begin = std::lower_bound(keys_.begin(), keys_.end(), first_key);
    const auto end = std::lower_bound(begin, keys_.end(), end_key);
    return std::span(cues_).subspan(static_cast<std::size_t>(begin - keys_.begin()), static_cast<std::size_t>(end - begin));
}

std::span<const schedule_show_index::show_cue_at> schedule_show_index::cues_at(std::uint16_t firing_address) const
{
    return cues_between(pair_key(firing_address, std::numeric_limits<std::int32_t>::min()),
                        pair_key(firing_address, std::numeric_limits<std::int32_t>::max()) + 1);
}

std::span<const schedule_show_index::show_cue_at> schedule_show_index::cues_at(std::uint16_t firing_address,
                                                                               std::int32_t cue) const
{
    const std::uint64_t key = pair_key(firing_address, cue);
    return cues_between(key, key + 1);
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
