/*
 * Keeps the ticks of the merge dialog and turns them into the options that the materials import
 * reads. Two tables describe the controls: a checkbox row points to the option field it fills, and
 * a radio row carries a media mode. Ticks are held in boxes_ and radios_ at the same positions as
 * the table rows and change no option by themselves. Pressing the primary button copies them into
 * the option fields, so until then those fields keep their earlier values.
 */
#include "materials/material_merge_settings_dialog.h"

#include "materials/option_controls.h"

namespace Skorvan {

using dialog = material_merge_settings_dialog;

// Row i belongs to boxes_[i], and its member pointer says which option button_pressed writes. The
// size must equal the number of rows: with a row too few, the last element would hold a null
// member pointer, and writing through it is undefined.
const std::array<dialog::checkbox, 27> dialog::checkboxes{{
    {"new_only_checkbox", "Add new materials only, leave existing ones untouched", &dialog::new_only},
    {"part_number_update_checkbox", "Part number", &dialog::part_number_update},
    {"muzzle_velocity_update_checkbox", "Muzzle velocity", &dialog::muzzle_velocity_update},
    {"projectile_mass_update_checkbox", "Projectile mass", &dialog::projectile_mass_update},
    {"projectile_diameter_update_checkbox", "Projectile diameter", &dialog::projectile_diameter_update},
    {"burst_diameter_update_checkbox", "Burst diameter", &dialog::burst_diameter_update},
    {"stock_link_update_checkbox", "Stock link, link ID and last update", &dialog::stock_link_update},
    {"stock_location_update_checkbox", "Stock location", &dialog::stock_location_update},
    {"stock_level_update_checkbox", "Stock level", &dialog::stock_level_update},
    {"unit_price_update_checkbox", "Unit price", &dialog::unit_price_update},
    {"type_update_checkbox", "Type", &dialog::type_update},
    {"classification_update_checkbox", "Classification", &dialog::classification_update},
    {"description_update_checkbox", "Description", &dialog::description_update},
    {"label_description_update_checkbox", "Label description", &dialog::label_description_update},
    {"mortar_count_update_checkbox", "Mortars", &dialog::mortar_count_update},
    {"gross_weight_update_checkbox", "Gross weight", &dialog::gross_weight_update},
    {"net_weight_update_checkbox", "Net explosive weight", &dialog::net_weight_update},
    {"calibre_update_checkbox", "Calibre", &dialog::calibre_update},
    {"shots_update_checkbox", "Shots", &dialog::shots_update},
    {"lift_time_update_checkbox", "Lift time", &dialog::lift_time_update},
    {"duration_update_checkbox", "Duration", &dialog::duration_update},
    {"safety_group_assignments_update_checkbox", "Safety groups", &dialog::safety_group_assignments_update},
    {"manufacturer_update_checkbox", "Manufacturer", &dialog::manufacturer_update},
    {"manufacturer_part_number_update_checkbox", "Manufacturer part number", &dialog::manufacturer_part_number_update},
    {"supplier_update_checkbox", "Supplier", &dialog::supplier_update},
    {"supplier_part_number_update_checkbox", "Supplier part number", &dialog::supplier_part_number_update},
    {"predominant_colour_update_checkbox", "Predominant colours", &dialog::predominant_colour_update},
}};

// The order of the rows matters twice: it decides which ticked button wins, and radios_ starts
// with position 1 ticked, so moving the add-only row would change the preselected mode.
const std::array<dialog::radio_button, 3> dialog::media_radio_buttons{{
    {"media_replace_update_checkbox", "Replace the media", material_merge_media_update_mode_replace},
    {"media_add_update_checkbox", "Add new media only", material_merge_media_update_mode_add_only},
    {"media_no_update_checkbox", "Leave the media alone", material_merge_media_update_mode_none},
}};

material_merge_settings_dialog::material_merge_settings_dialog() = default;

// The checkbox table is tried first and the radio table only when that fails, so a name must not
// occur in both.
bool material_merge_settings_dialog::set_checked(std::string_view name, bool checked)
{
    using namespace option_controls;
    return set_box(checkboxes, boxes_, name, checked) || set_radio(media_radio_buttons, radios_, name, checked);
}

bool material_merge_settings_dialog::is_checked(std::string_view name) const
{
    using namespace option_controls;
    return state_of(checkboxes, boxes_, name) || state_of(media_radio_buttons, radios_, name);
}

// With another button the option fields stay as they were, whatever was ticked.
bool material_merge_settings_dialog::button_pressed(logic_dialog_result button)
{
    if (button != logic_dialog_result::primary) {
        return true;
    }
    // Writes cleared boxes as well as ticked ones, so nothing remains from an earlier press. For
    // example, a tick on "shots_update_checkbox" sits in boxes_[18], and the pass with i = 18
    // stores it in shots_update.
    for (std::size_t i = 0; i < checkboxes.size(); ++i) {
        this->*checkboxes[i].option = boxes_[i];
    }
    // Replace, else add-only, else none: the first ticked in that order.
    media_update_mode = material_merge_media_update_mode_none;
    option_controls::read_radio(media_radio_buttons, radios_, media_update_mode);
    return true;
}

}  // namespace Skorvan
