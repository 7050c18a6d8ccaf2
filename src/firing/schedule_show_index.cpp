#include "firing/schedule_show_index.h"

#include "devices/comms_constants.h"
#include "firing/firing_unit_schedule.h"
#include "model/fire_file_cue.h"

#include <algorithm>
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

// Where a unit's own cue is, or that a cue is beyond a unit's places.
std::uint32_t cue_place(std::int32_t cue)
{
    return cue < 0 ? 0 : cue < wire_cue_count ? static_cast<std::uint32_t>(cue) + 1 : wire_cue_count + 1;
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
    // A counting sort whose counting pass finds the contents and reads where each one is, and
    // whose placing pass reads each content once more and writes its facts straight into their
    // place: the index is written once, in order, and no second list is made to be sorted.
    std::vector<const fire_file_cue_content*> contents;
    contents.reserve(show.size());
    bucket_starts_.assign(bucket_count + 1, 0);
    for (const auto& cue : show) {
        if (const auto* content = changes_of(cue)) {
            contents.push_back(content);
            ++bucket_starts_[bucket_of(content->firing_address(), content->cue()) + 1];
        }
    }
    for (std::size_t b = 1; b <= bucket_count; ++b) {
        bucket_starts_[b] += bucket_starts_[b - 1];
    }
    keys_.resize(contents.size());
    cues_.resize(contents.size());
    std::vector<std::uint32_t> next(bucket_starts_.begin(), bucket_starts_.end() - 1);
    for (std::size_t at = 0; at < contents.size(); ++at) {
        if (at + content_prefetch_distance < contents.size()) {
            prefetch_content(*contents[at + content_prefetch_distance]);
        }
        const fire_file_cue_content& content = *contents[at];
        const std::uint32_t place = next[bucket_of(content.firing_address(), content.cue())]++;
        keys_[place] = pair_key(content.firing_address(), content.cue());
        cues_[place] = facts_of(content, fire_file_->firing_pulse);
    }
    sort_shared_buckets();
}

void schedule_show_index::sort_shared_buckets()
{
    // Cues below 0 or past a unit's last, and every cue at an address no unit can have, share a
    // bucket; where such a bucket's cues are out of order, its address's cues are sorted once
    // more (stable, so each pair keeps the show's order, and the cues of a unit's own places keep
    // theirs).
    const auto beyond_the_units = keys_.begin() + bucket_starts_[bucket_count - 1];
    if (!std::is_sorted(beyond_the_units, keys_.end())) {
        sort_by_key(static_cast<std::size_t>(beyond_the_units - keys_.begin()), keys_.size());
    }
    for (std::size_t first = 0; first < keys_.size();) {
        const std::uint64_t address_end = (keys_[first] | 0xFFFFFFFFULL) + 1;
        std::size_t end = first;
        while (end < keys_.size() && keys_[end] < address_end) {
            ++end;
        }
        const auto begin_at = keys_.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end_at = keys_.begin() + static_cast<std::ptrdiff_t>(end);
        if (!std::is_sorted(begin_at, end_at)) {
            sort_by_key(first, end);
        }
        first = end;
    }
}

void schedule_show_index::sort_by_key(std::size_t first, std::size_t end)
{
    std::vector<std::pair<std::uint64_t, show_cue_at>> group;
    group.reserve(end - first);
    for (std::size_t k = first; k < end; ++k) {
        group.emplace_back(keys_[k], cues_[k]);
    }
    std::ranges::stable_sort(group, {}, [](const auto& entry) { return entry.first; });
    for (std::size_t k = first; k < end; ++k) {
        keys_[k] = group[k - first].first;
        cues_[k] = group[k - first].second;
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

std::uint32_t schedule_show_index::bucket_of(std::uint16_t firing_address, std::int32_t cue)
{
    return firing_address < comms_constants::firing_addresses_supported
               ? firing_address * places_per_address + cue_place(cue)
               : bucket_count - 1;
}

std::span<const schedule_show_index::show_cue_at> schedule_show_index::cues_in_buckets(std::uint32_t first,
                                                                                       std::uint32_t end) const
{
    return std::span(cues_).subspan(bucket_starts_[first], bucket_starts_[end] - bucket_starts_[first]);
}

std::span<const schedule_show_index::show_cue_at> schedule_show_index::cues_at(std::uint16_t firing_address) const
{
    if (firing_address < comms_constants::firing_addresses_supported) {
        const std::uint32_t first = bucket_of(firing_address, std::numeric_limits<std::int32_t>::min());
        return cues_in_buckets(first, first + places_per_address);
    }
    return cues_between(pair_key(firing_address, std::numeric_limits<std::int32_t>::min()),
                        pair_key(firing_address, std::numeric_limits<std::int32_t>::max()) + 1);
}

std::span<const schedule_show_index::show_cue_at> schedule_show_index::cues_at(std::uint16_t firing_address,
                                                                               std::int32_t cue) const
{
    if (is_on_some_unit(firing_address, cue)) {
        const std::uint32_t bucket = bucket_of(firing_address, cue);
        return cues_in_buckets(bucket, bucket + 1);
    }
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
