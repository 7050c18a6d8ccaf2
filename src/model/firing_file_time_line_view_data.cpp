/*
 * Works out an entry's times, group names and disabled state on demand from its cue or pause
 * point. Cue data is read from the cue's changes, not its original; without them the times fall
 * back to the pause point, and the group results are empty or false. An update stores the show
 * time and switches before announcing, so a listener that then asks for the disabled state gets
 * the new answer.
 */
#include "model/firing_file_time_line_view_data.h"

#include <algorithm>

namespace Skorvan::DataModels {

namespace {

constexpr std::string_view name_separator = " | ";
constexpr std::size_t mask_bits = 32;

// For each group number below the list's length whose bit is set, the names of the listed groups
// with that number.
template <class group>
std::string group_names(const std::shared_ptr<observable_collection<group>>& groups, std::uint32_t mask)
{
    std::string names;
    if (!groups) {
        return names;
    }
    // Walking the numbers rather than the items puts the names in number order, however the list
    // is arranged.
    for (std::size_t number = 0; number < groups->size(); ++number) {
        if ((mask & (std::uint32_t{1} << (number % mask_bits))) == 0) {
            continue;
        }
        for (const auto& item : *groups) {
            if (item && item->group_number() == static_cast<std::int32_t>(number)) {
                if (!names.empty()) {
                    names += name_separator;
                }
                names += item->get_group_name();
            }
        }
    }
    return names;
}

// Null stands both for no cue and for a cue without changed content, so callers need a single
// test.
const fire_file_cue_content* changes_of(const std::shared_ptr<fire_file_cue>& ffc)
{
    return ffc ? ffc->changes().get() : nullptr;
}

}  // namespace

double firing_file_time_line_view_data::time() const
{
    if (const auto* content = changes_of(ffc)) {
        return content->cue_time;
    }
    // An entry with neither cue nor pause point counts as time 0.
    return ffpp ? ffpp->pause_point : 0.0;
}

double firing_file_time_line_view_data::end_time() const
{
    const auto* content = changes_of(ffc);
    return content ? content->cue_time + content->material_duration : time();
}

double firing_file_time_line_view_data::fire_time() const
{
    const auto* content = changes_of(ffc);
    if (!content) {
        return time();
    }
    if (content->material_is_switch) {
        return content->cue_time;
    }
    const double pulse = firing_file ? firing_file->firing_pulse : 0.0;
    // A cue at 10.0 with lift time 2.5 and pulse 0.5 fires at 7.0; one at 1.0 would come to -2.0
    // and is held at 0.
    return std::max(0.0, content->cue_time - content->material_lift_time - pulse);
}

std::string firing_file_time_line_view_data::material_safety_group_assignments() const
{
    const auto* content = changes_of(ffc);
    return content ? group_names(material_safety_groups, content->material_safety_group_assignments) : std::string();
}

std::string firing_file_time_line_view_data::position_safety_group_assignments() const
{
    const auto* content = changes_of(ffc);
    return content ? group_names(position_safety_groups, content->position_safety_group_assignments) : std::string();
}

bool firing_file_time_line_view_data::safety_disabled() const
{
    const auto* content = changes_of(ffc);
    if (!content) {
        return false;
    }
    // Keeps the cue's group bits that are missing from the switches: groups 0110 against switches
    // 0100 leave 0010, so the cue is disabled. One such bit on either side is enough, and a cue in
    // no group is never disabled.
    return (content->material_safety_group_assignments & ~material_script_safety_group_flags) != 0 ||
           (content->position_safety_group_assignments & ~position_script_safety_group_flags) != 0;
}

void firing_file_time_line_view_data::active_firing_update(double time_now, std::uint32_t material_flags,
                                                           std::uint32_t position_flags)
{
    firing_time = time_now;
    material_script_safety_group_flags = material_flags;
    position_script_safety_group_flags = position_flags;
    // Announced on each call, even when the values are the same as before.
    OnPropertyChanged("active_firing_state");
}

}  // namespace Skorvan::DataModels
