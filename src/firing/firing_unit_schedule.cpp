#include "firing/firing_unit_schedule.h"

#include "devices/comms_constants.h"
#include "devices/firing_unit.h"
#include "firing/comms_cuefire_sched_entry.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace Skorvan {

namespace {

using DataModels::cue_remap_entry;
using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;

// The cue mask is 16 bits wide, so no unit has more cues than that.
constexpr std::int32_t wire_cue_count = 16;

struct cue_pair {
    std::uint16_t firing_address = 0;
    std::int32_t cue = 0;

    bool operator==(const cue_pair&) const = default;
};

cue_pair source_of(const cue_remap_entry& entry) { return {entry.mapped_from_firing_address(), entry.mapped_from_cue()}; }
cue_pair target_of(const cue_remap_entry& entry) { return {entry.mapped_to_firing_address(), entry.mapped_to_cue()}; }

bool is_on_some_unit(cue_pair pair)
{
    return pair.firing_address < comms_constants::firing_addresses_supported && pair.cue >= 0 && pair.cue < wire_cue_count;
}

// The show cue each unit cue carries; none for a unit cue whose own show cue was moved away.
std::vector<std::optional<cue_pair>> carried_show_cues(const firing_unit_schedule_unit& unit,
                                                       std::span<const std::shared_ptr<cue_remap_entry>> remaps)
{
    std::vector<std::optional<cue_pair>> carried;
    for (std::int32_t cue = 0; cue < unit.cue_count; ++cue) {
        const auto remap = cue_remap_entry::find_remap_entry(remaps, unit.firing_address, cue);
        if (!remap) {
            carried.push_back(cue_pair{unit.firing_address, cue});
        } else if (remap->is_mapped_from(unit.firing_address, cue)) {
            carried.emplace_back();
        } else {
            carried.push_back(source_of(*remap));
        }
    }
    return carried;
}

struct unit_cue_show_cues {
    std::vector<std::vector<const fire_file_cue_content*>> carried;  // by unit cue, in fire-file order
    std::vector<bool> has_own;  // a show cue's changes content is at the unit cue itself
};

// One pass over the show, by `changes` only: `original` is where a cue was designed to be, not
// where it fires after adjustments.
unit_cue_show_cues sort_show_cues(const firing_unit_schedule_unit& unit, const std::vector<std::optional<cue_pair>>& carried,
                                  std::span<const std::shared_ptr<fire_file_cue>> show)
{
    const auto count = static_cast<std::size_t>(unit.cue_count);
    unit_cue_show_cues sorted{std::vector<std::vector<const fire_file_cue_content*>>(count), std::vector<bool>(count)};
    // Most of a large show is on other units: one look at the address passes over those.
    std::vector<std::uint16_t> addresses{unit.firing_address};
    for (const auto& source : carried) {
        if (source && std::find(addresses.begin(), addresses.end(), source->firing_address) == addresses.end()) {
            addresses.push_back(source->firing_address);
        }
    }
    for (const auto& show_cue : show) {
        const fire_file_cue_content* content = show_cue ? show_cue->changes().get() : nullptr;
        if (!content || std::find(addresses.begin(), addresses.end(), content->firing_address()) == addresses.end()) {
            continue;
        }
        const cue_pair at{content->firing_address(), content->cue()};
        if (at.firing_address == unit.firing_address && at.cue >= 0 && at.cue < unit.cue_count) {
            sorted.has_own[static_cast<std::size_t>(at.cue)] = true;
        }
        for (std::size_t cue = 0; cue < count; ++cue) {
            if (carried[cue] == at) {
                sorted.carried[cue].push_back(content);
            }
        }
    }
    return sorted;
}

void add_remap_conflicts(const firing_unit_schedule_unit& unit, std::int32_t cue, bool has_own_show_cues,
                         std::span<const std::shared_ptr<cue_remap_entry>> remaps,
                         std::vector<schedule_remap_conflict>& conflicts)
{
    const cue_pair here{unit.firing_address, cue};
    bool same_pair = false;
    bool moved_away = false;
    bool moved_off_the_units = false;
    int targeted = 0;
    for (const auto& remap : remaps) {
        if (!remap) {
            continue;
        }
        const cue_pair from = source_of(*remap);
        const cue_pair to = target_of(*remap);
        if (from == here && to == here) {
            same_pair = true;
            continue;
        }
        if (from == here) {
            moved_away = true;
            moved_off_the_units = moved_off_the_units || !is_on_some_unit(to);
        }
        if (to == here) {
            ++targeted;
        }
    }
    using kind = schedule_remap_conflict_kind;
    const auto add = [&](kind k) { conflicts.push_back({k, unit.firing_address, cue}); };
    if (targeted > 0 && has_own_show_cues) {
        add(kind::target_has_own_cues);
    }
    if (same_pair) {
        add(kind::same_pair);
    }
    if (moved_away && targeted > 0) {
        add(kind::source_and_target);
    }
    if (targeted > 1) {
        add(kind::shared_target);
    }
    if (moved_off_the_units) {
        add(kind::target_out_of_range);
    }
}

class part_builder {
public:
    explicit part_builder(std::vector<std::vector<std::uint8_t>>& parts) : parts_(parts) {}

    void add(const comms_cuefire_sched_entry& entry) { entry.append_to(buffer_); }

    // Called after a FIRE entry and after an ON and OFF pair, never between the two of a pair.
    void close_if_full()
    {
        if (buffer_.size() >= schedule_payload_limit) {
            close();
        }
    }

    void close()
    {
        if (!buffer_.empty()) {
            parts_.push_back(std::move(buffer_));
            buffer_.clear();
        }
    }

private:
    std::vector<std::vector<std::uint8_t>>& parts_;
    std::vector<std::uint8_t> buffer_;
};

std::string pair_text(std::uint16_t firing_address, std::int32_t cue)
{
    return "Firing address " + std::to_string(firing_address + 1U) + " cue " +
           std::to_string(static_cast<std::int64_t>(cue) + 1);
}

}  // namespace

double cue_fire_time(const fire_file_cue_content& cue, double firing_pulse)
{
    const double time = cue.cue_time - cue.material_lift_time - firing_pulse;
    return time < 0.0 ? 0.0 : time;  // not-a-number stays, so the wire conversion refuses it
}

std::string schedule_remap_conflict::description() const
{
    const std::string at = pair_text(firing_address, cue);
    switch (kind) {
    case schedule_remap_conflict_kind::target_has_own_cues:
        return at + " is a remap target, so its own show cues will not fire.";
    case schedule_remap_conflict_kind::same_pair:
        return at + " is remapped to itself, so its show cues will not fire.";
    case schedule_remap_conflict_kind::source_and_target:
        return at + " is remapped elsewhere and is also a remap target, so some of its show cues will not fire.";
    case schedule_remap_conflict_kind::shared_target:
        return at + " is the target of more than one remap; only the first one's show cues will fire.";
    case schedule_remap_conflict_kind::target_out_of_range:
        return at + " is remapped to a cue no firing unit has, so its show cues will not fire.";
    }
    return at + " has a remap conflict.";
}

firing_unit_schedule firing_unit_schedule_build(const firing_unit_schedule_unit& unit,
                                                const DataModels::fire_file* fire_file,
                                                std::span<const std::shared_ptr<cue_remap_entry>> remaps)
{
    if (unit.cue_count < 0 || unit.cue_count > wire_cue_count) {
        throw std::invalid_argument("a firing unit with " + std::to_string(unit.cue_count) + " cues cannot be scheduled");
    }
    firing_unit_schedule schedule;
    schedule.unit_address = unit.unit_address;
    schedule.safety_groups.resize(static_cast<std::size_t>(unit.cue_count));
    if (!fire_file) {
        return schedule;
    }
    std::span<const std::shared_ptr<fire_file_cue>> show;
    if (fire_file->cues()) {
        show = fire_file->cues()->items();
    }
    const auto carried = carried_show_cues(unit, remaps);
    const auto sorted = sort_show_cues(unit, carried, show);

    part_builder parts(schedule.parts);
    for (std::int32_t cue = 0; cue < unit.cue_count; ++cue) {
        const auto index = static_cast<std::size_t>(cue);
        add_remap_conflicts(unit, cue, sorted.has_own[index], remaps, schedule.remap_conflicts);
        const auto mask = static_cast<std::uint16_t>(1U << cue);
        auto& groups = schedule.safety_groups[index];
        for (const fire_file_cue_content* show_cue : sorted.carried[index]) {
            groups.material |= show_cue->material_safety_group_assignments;
            groups.position |= show_cue->position_safety_group_assignments;
            if (!show_cue->material_is_switch) {
                parts.add(comms_cuefire_sched_entry::fire(unit.firing_address, mask,
                                                          cue_fire_time(*show_cue, fire_file->firing_pulse),
                                                          fire_file->firing_pulse));
            } else {
                if (!unit.supports_switch_operations &&
                    (schedule.unsupported_switch_cues.empty() || schedule.unsupported_switch_cues.back() != cue)) {
                    schedule.unsupported_switch_cues.push_back(cue);
                }
                parts.add(comms_cuefire_sched_entry::switch_on(unit.firing_address, mask, show_cue->cue_time));
                parts.add(comms_cuefire_sched_entry::switch_off(unit.firing_address, mask,
                                                                show_cue->cue_time + show_cue->material_duration));
            }
            parts.close_if_full();
        }
    }
    parts.close();
    return schedule;
}

firing_unit_schedule firing_unit_schedule_build(const DataModels::firing_unit& unit,
                                                const DataModels::fire_file* fire_file,
                                                std::span<const std::shared_ptr<cue_remap_entry>> remaps)
{
    const firing_unit_schedule_unit facts{unit.firing_address(), unit.unit_address(), unit.get_cue_count(),
                                          unit.supports_switch_operations()};
    return firing_unit_schedule_build(facts, fire_file, remaps);
}

}  // namespace Skorvan
