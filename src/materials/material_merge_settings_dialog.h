#pragma once

#include "platform/logic_dialog_service.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Skorvan {

// How an import merges the media of a material that the database already holds.
enum material_merge_media_update_modes : std::int32_t {
    // The matched material's media are emptied, then every incoming entry is appended.
    material_merge_media_update_mode_replace = 0,
    // Incoming entries are appended unless an equal one (ignoring case) is there already.
    material_merge_media_update_mode_add_only = 1,
    // Media are left alone.
    material_merge_media_update_mode_none = 2,
};

// The merge dialog of the materials import: which fields of a matched material take the incoming
// values. The boxes hold what the user ticked; the option fields are filled from them when the
// primary button is pressed, and the import reads them after the dialog has closed.
class material_merge_settings_dialog final : public logic_dialog {
public:
    struct checkbox {
        std::string_view name;
        std::string_view label;
        bool material_merge_settings_dialog::*option;
    };
    struct radio_button {
        std::string_view name;
        std::string_view label;
        material_merge_media_update_modes mode;
    };

    static const std::array<checkbox, 27> checkboxes;
    static const std::array<radio_button, 3> media_radio_buttons;

    material_merge_settings_dialog();

    bool new_only = false;
    bool part_number_update = false;
    bool muzzle_velocity_update = false;
    bool projectile_mass_update = false;
    bool projectile_diameter_update = false;
    bool burst_diameter_update = false;
    bool stock_link_update = false;
    bool stock_location_update = false;
    bool stock_level_update = false;
    bool unit_price_update = false;
    bool type_update = false;
    bool classification_update = false;
    bool description_update = false;
    bool label_description_update = false;
    bool mortar_count_update = false;
    bool gross_weight_update = false;
    bool net_weight_update = false;
    bool calibre_update = false;
    bool shots_update = false;
    bool lift_time_update = false;
    bool duration_update = false;
    bool safety_group_assignments_update = false;
    bool manufacturer_update = false;
    bool manufacturer_part_number_update = false;
    bool supplier_update = false;
    bool supplier_part_number_update = false;
    bool predominant_colour_update = false;
    material_merge_media_update_modes media_update_mode = material_merge_media_update_mode_add_only;

    // The user ticks or clears a box or a radio button by its name; ticking a radio button clears
    // the other two. False for a name the dialog does not have.
    bool set_checked(std::string_view name, bool checked);
    bool is_checked(std::string_view name) const;

    // Primary: fills every option from its control. The dialog always closes.
    bool button_pressed(logic_dialog_result button) override;

private:
    std::array<bool, checkboxes.size()> boxes_{};
    std::array<bool, media_radio_buttons.size()> radios_{false, true, false};
};

}  // namespace Skorvan
