/*
 * Turns one time line row into the strings, colour and flags its view shows. A row with a cue
 * fills the cue panel, while any other row becomes a pause point and leaves the cue texts empty.
 */
#include "firing/firing_file_time_line_view_item.h"

#include "model/angle_helper.h"
#include "model/number_formatter.h"
#include "model/show_time_text.h"

namespace Skorvan {

firing_file_time_line_view_item firing_file_time_line_view_item::display(const DataModels::firing_file_time_line_view_data& row)
{
    firing_file_time_line_view_item item;
    item.background = row.ordered_number() % 2 != 0 ? odd_background_colour : even_background_colour;
    // Null both when the row has no ffc and when changes() yields nothing; the pause branch
    // returns, so the code after it may dereference cue freely.
    const auto* cue = row.ffc ? row.ffc->changes().get() : nullptr;
    if (cue == nullptr) {
        item.pause_point = true;
        const auto hint = row.ffpp ? row.ffpp->hint.value_or("") : std::string();
        // A row with neither a cue nor an ffpp still displays, as a pause at time 0 without a
        // hint.
        item.time = DataModels::time_line_time_text(row.ffpp ? row.ffpp->pause_point : 0.0);
        item.pause_point_text_box = "Display pauses at this time";
        if (!hint.empty()) {
            item.pause_point_text_box += " (" + hint + ")";
        }
        item.pause_point_text_box += ".";
        return item;
    }
    item.time = DataModels::time_line_time_text(cue->cue_time);
    item.part_description = cue->material_description.value_or("");
    // Stored from 0, shown from 1: address 0 reads "1".
    item.firing_address = std::to_string(cue->firing_address() + 1U);
    // Widened to 64 bits first, so adding one cannot overflow a narrower cue type.
    item.cue_number = std::to_string(static_cast<std::int64_t>(cue->cue()) + 1);
    item.position_name = cue->position_name.value_or("");
    item.angle = DataModels::angle_helper::descriptive_angle(cue->angle) + " (" +
                 DataModels::general_number_text(cue->angle) + ")";
    item.part_number = cue->material_part_number.value_or("");
    item.part_label = cue->material_label_description.value_or("");
    item.switch_icon = cue->material_is_switch;
    item.material_safety_groups = row.material_safety_group_assignments();
    item.position_safety_groups = row.position_safety_group_assignments();
    return item;
}

}  // namespace Skorvan
