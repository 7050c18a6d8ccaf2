/*
 * Builds the texts and background of one list row from its cue and the clock time carried in the
 * row. `display` takes its colour from `row_background`, so a full build and a colour-only refresh
 * agree.
 */
#include "firing/active_firing_list_view_item.h"

#include "model/show_time_text.h"

namespace Skorvan {

std::uint32_t active_firing_list_view_item::row_background(const DataModels::firing_file_time_line_view_data& row)
{
    const auto* cue = row.ffc ? row.ffc->changes().get() : nullptr;
    if (cue == nullptr) {
        return enabled_background;
    }
    // Tested before any time, so a disabled cue keeps this colour even after its end.
    if (row.safety_disabled()) {
        return safety_disabled_background;
    }
    const double now = row.firing_time;
    if (now < 0.0) {
        return enabled_background;
    }
    const double fire_at = row.fire_time();
    const double ends_at = cue->cue_time + cue->material_duration;
    if (fire_at > now) {
        return enabled_background;
    }
    if (now >= ends_at) {
        return fired_background;
    }
    // With fire time 10, cue time 12 and duration 3, the row is plain at 9, lifting at 11, firing
    // from 12 and fired from 15.
    return cue->cue_time > now ? lifting_background : firing_background;
}

active_firing_list_view_item active_firing_list_view_item::display(const DataModels::firing_file_time_line_view_data& row)
{
    active_firing_list_view_item item;
    const auto* cue = row.ffc ? row.ffc->changes().get() : nullptr;
    if (cue == nullptr) {
        // A row without a cue keeps the defaults: empty texts and a transparent background.
        return item;
    }
    item.fire_time = DataModels::time_line_time_text(row.fire_time());
    item.cue_time = DataModels::time_line_time_text(cue->cue_time);
    item.material_desc = cue->material_description.value_or("");
    item.position_name = cue->position_name.value_or("");
    item.switch_icon = cue->material_is_switch;
    item.material_safety_groups = row.material_safety_group_assignments();
    item.position_safety_groups = row.position_safety_group_assignments();
    item.background = row_background(row);
    return item;
}

}  // namespace Skorvan
