#include "firing/firing_unit_schedule.h"

#include "devices/firing_unit.h"
#include "firing/comms_cuefire_sched_entry.h"

#include <optional>
#include <stdexcept>

namespace Skorvan {

namespace {

using DataModels::cue_remap_entry;
using DataModels::fire_file_cue_content;

// The cue mask is 16 bits wide, so no unit has more cues than that.
constexpr std::int32_t wire_cue_count = 16;

struct cue_pair {
    std::uint16_t firing_address = 0;
    std::int32_t cue = 0;

    bool operator==(const cue_pair&) const = default;
};

cue_pair source_of(const cue_remap_entry& entry) { return {entry.mapped_from_firing_address(), entry.mapped_from_cue()}; }

// The show cue a unit cue carries; none for a unit cue whose own show cue was moved away.
std::optional<cue_pair> carried_show_cue(const firing_unit_schedule_unit& unit, std::int32_t cue, const schedule_show_index& show)
{
    const cue_remap_entry* remap = show.remaps_at(unit.firing_address, cue).first;
    if (!remap) {
        return cue_pair{unit.firing_address, cue};
    }
    if (remap->is_mapped_from(unit.firing_address, cue)) {
        return std::nullopt;
    }
    return source_of(*remap);
}

// The unit cues with a show cue of their own: one whose changes content is at the unit cue. By
// `changes` only: `original` is where a cue was designed to be, not where it fires after
// adjustments.
std::uint32_t cues_with_own_show_cues(const firing_unit_schedule_unit& unit, const schedule_show_index& show)
{
    std::uint32_t cues = 0;
    for (const auto& show_cue : show.cues_at(unit.firing_address)) {
        if (show_cue.cue >= 0 && show_cue.cue < unit.cue_count) {
            cues |= 1U << show_cue.cue;
        }
    }
    return cues;
}

void add_remap_conflicts(const firing_unit_schedule_unit& unit, std::int32_t cue, bool has_own_show_cues,
                         const schedule_show_index& show, std::vector<schedule_remap_conflict>& conflicts)
{
    const auto& facts = show.remaps_at(unit.firing_address, cue);
    using kind = schedule_remap_conflict_kind;
    const auto add = [&](kind k) { conflicts.push_back({k, unit.firing_address, cue}); };
    if (facts.targeted > 0 && has_own_show_cues) {
        add(kind::target_has_own_cues);
    }
    if (facts.same_pair) {
        add(kind::same_pair);
    }
    if (facts.moved_away && facts.targeted > 0) {
        add(kind::source_and_target);
    }
    if (facts.targeted > 1) {
        add(kind::shared_target);
    }
    if (facts.moved_off_the_units) {
        add(kind::target_out_of_range);
    }
}

class part_builder {
public:
    // A part closes at the limit, or one entry past it when an ON and OFF pair crosses it.
    static constexpr std::size_t largest_part = schedule_payload_limit + comms_cuefire_sched_entry::size;

    explicit part_builder(std::vector<std::vector<std::uint8_t>>& parts) : parts_(parts) {}

    void add(const comms_cuefire_sched_entry& entry)
    {
        if (buffer_.empty()) {
            buffer_.reserve(largest_part);
        }
        entry.append_to(buffer_);
    }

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

firing_unit_schedule firing_unit_schedule_build(const firing_unit_schedule_unit& unit, const schedule_show_index& show)
{
    if (unit.cue_count < 0 || unit.cue_count > wire_cue_count) {
        throw std::invalid_argument("a firing unit with " + std::to_string(unit.cue_count) + " cues cannot be scheduled");
    }
    firing_unit_schedule schedule;
    schedule.unit_address = unit.unit_address;
    schedule.safety_groups.resize(static_cast<std::size_t>(unit.cue_count));
    const DataModels::fire_file* fire_file = show.fire_file();
    if (!fire_file) {
        return schedule;
    }
    const std::uint32_t with_own_show_cues = cues_with_own_show_cues(unit, show);

    part_builder parts(schedule.parts);
    // The file's pulse on the wire, converted (and refused) with the first FIRE entry and then
    // reused: the conversion cost as much as the rest of an entry.
    std::optional<std::uint16_t> wire_pulse;
    for (std::int32_t cue = 0; cue < unit.cue_count; ++cue) {
        const auto index = static_cast<std::size_t>(cue);
        add_remap_conflicts(unit, cue, (with_own_show_cues >> cue & 1U) != 0, show, schedule.remap_conflicts);
        const auto carried = carried_show_cue(unit, cue, show);
        if (!carried) {
            continue;
        }
        const auto mask = static_cast<std::uint16_t>(1U << cue);
        auto& groups = schedule.safety_groups[index];
        // The show cues at the carried pair, in fire-file order.
        for (const auto& show_cue : show.cues_at(carried->firing_address, carried->cue)) {
            groups.material |= show_cue.material_safety_groups;
            groups.position |= show_cue.position_safety_groups;
            if (!show_cue.is_switch) {
                if (wire_pulse) {
                    parts.add(comms_cuefire_sched_entry::fire_at_wire_pulse(unit.firing_address, mask, show_cue.fire_time, *wire_pulse));
                } else {
                    const auto entry = comms_cuefire_sched_entry::fire(unit.firing_address, mask, show_cue.fire_time, fire_file->firing_pulse);
                    wire_pulse = entry.firing_pulse;
                    parts.add(entry);
                }
            } else {
                if (!unit.supports_switch_operations &&
                    (schedule.unsupported_switch_cues.empty() || schedule.unsupported_switch_cues.back() != cue)) {
                    schedule.unsupported_switch_cues.push_back(cue);
                }
                parts.add(comms_cuefire_sched_entry::switch_on(unit.firing_address, mask, show_cue.on_time));
                parts.add(comms_cuefire_sched_entry::switch_off(unit.firing_address, mask, show_cue.off_time));
            }
            parts.close_if_full();
        }
    }
    parts.close();
    return schedule;
}

firing_unit_schedule firing_unit_schedule_build(const firing_unit_schedule_unit& unit,
                                                const DataModels::fire_file* fire_file,
                                                std::span<const std::shared_ptr<cue_remap_entry>> remaps)
{
    return firing_unit_schedule_build(unit, schedule_show_index(fire_file, remaps));
}

firing_unit_schedule firing_unit_schedule_build(const DataModels::firing_unit& unit, const schedule_show_index& show)
{
    const firing_unit_schedule_unit facts{unit.firing_address(), unit.unit_address(), unit.get_cue_count(),
                                          unit.supports_switch_operations()};
    return firing_unit_schedule_build(facts, show);
}

firing_unit_schedule firing_unit_schedule_build(const DataModels::firing_unit& unit,
                                                const DataModels::fire_file* fire_file,
                                                std::span<const std::shared_ptr<cue_remap_entry>> remaps)
{
    return firing_unit_schedule_build(unit, schedule_show_index(fire_file, remaps));
}

}  // namespace Skorvan
