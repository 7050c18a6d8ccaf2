/*
 * Holds what the user ticked and typed in the export dialog and turns it into export options when
 * the primary button is pressed. Four constant tables describe the controls, and each row's index
 * is also the index of that control's state in boxes_, texts_, id_radios_ or media_radios_. The
 * setters find a row by control name and change only that state. button_pressed then walks the
 * tables and copies the state into options_, so the options change at no other moment.
 */
#include "materials/material_export_settings_dialog.h"

#include "materials/option_controls.h"

namespace Skorvan {

using dialog = material_export_settings_dialog;
using options = DataModels::material_export_options;

// The row count is fixed in the header and also sizes boxes_, so a new row needs both changed. A
// missing row would leave a null member pointer, which button_pressed would then apply.
const std::array<dialog::checkbox, 8> dialog::checkboxes{{
    {"supplier_from_part_number_checkbox", "Make us the supplier, our part number theirs", &options::supplier_from_part_number},
    {"blank_part_number_checkbox", "Blank the part number", &options::blank_part_number},
    {"blank_supplier_checkbox", "Blank the supplier and supplier part number", &options::blank_supplier},
    {"blank_manufacturer_checkbox", "Blank the manufacturer and manufacturer part number", &options::blank_manufacturer},
    {"blank_stock_link_checkbox", "Blank the stock link, link ID and last update", &options::blank_stock_link},
    {"blank_unit_price_checkbox", "Blank the unit price", &options::blank_unit_price},
    {"blank_stock_level_checkbox", "Blank the stock level", &options::blank_stock_level},
    {"blank_stock_location_checkbox", "Blank the stock location", &options::blank_stock_location},
}};

const std::array<dialog::text_box, 2> dialog::text_boxes{{
    {"supplier_name_textbox", "Supplier name", &options::supplier_name},
    {"stock_link_textbox", "Stock link for every material (empty: keep their own)", &options::stock_link},
}};

// Row order matters: id_radios_ starts with its first entry ticked, so whichever mode stands first
// here is the default.
const std::array<dialog::id_radio_button, 4> dialog::id_radio_buttons{{
    {"untouched_slid_checkbox", "Leave the stock link ID", DataModels::stock_link_id_export_mode_untouched},
    {"pn_to_slid_checkbox", "Stock link ID from the part number", DataModels::stock_link_id_export_mode_part_number},
    {"spn_to_slid_checkbox", "Stock link ID from the supplier part number", DataModels::stock_link_id_export_mode_supplier_part_number},
    {"guid_to_slid_checkbox", "Stock link ID from the GUID", DataModels::stock_link_id_export_mode_guid},
}};

const std::array<dialog::media_radio_button, 3> dialog::media_radio_buttons{{
    {"media_export_all_checkbox", "Carry every local media file", DataModels::material_export_media_mode_all},
    {"media_export_cloud_checkbox", "Web media only, leave local files out", DataModels::material_export_media_mode_cloud_only},
    {"media_export_none_checkbox", "No media", DataModels::material_export_media_mode_none},
}};

using namespace option_controls;

material_export_settings_dialog::material_export_settings_dialog() = default;

bool material_export_settings_dialog::set_checked(std::string_view name, bool checked)
{
    // The groups are tried in turn and the first that knows the name ends the search, so a name
    // must be unique across all three tables.
    return set_box(checkboxes, boxes_, name, checked) || set_radio(id_radio_buttons, id_radios_, name, checked) || set_radio(media_radio_buttons, media_radios_, name, checked);
}

bool material_export_settings_dialog::is_checked(std::string_view name) const
{
    return state_of(checkboxes, boxes_, name) || state_of(id_radio_buttons, id_radios_, name) ||
           state_of(media_radio_buttons, media_radios_, name);
}

bool material_export_settings_dialog::set_text(std::string_view name, std::string text)
{
    // A negative index means no such text box; it must be ruled out before the cast, which would
    // turn it into a huge subscript.
    const auto at = index_named(text_boxes, name);
    if (at < 0) {
        return false;
    }
    texts_[static_cast<std::size_t>(at)] = std::move(text);
    return true;
}

const std::string& material_export_settings_dialog::text(std::string_view name) const
{
    // The function returns a reference, so an unknown name needs an empty string that outlives the
    // call.
    static const std::string none;
    const auto at = index_named(text_boxes, name);
    return at < 0 ? none : texts_[static_cast<std::size_t>(at)];
}

bool material_export_settings_dialog::button_pressed(logic_dialog_result button)
{
    // Any other button leaves options_ as the last primary press filled them, while the controls
    // keep their current state.
    if (button != logic_dialog_result::primary) {
        return true;
    }
    for (std::size_t i = 0; i < checkboxes.size(); ++i) {
        // The member pointer in the row picks the field: with boxes_[1] ticked, row 1 sets
        // options_.blank_part_number to true.
        options_.*checkboxes[i].option = boxes_[i];
    }
    for (std::size_t i = 0; i < text_boxes.size(); ++i) {
        options_.*text_boxes[i].option = texts_[i];
    }
    read_radio(id_radio_buttons, id_radios_, options_.stock_link_export_mode);
    read_radio(media_radio_buttons, media_radios_, options_.material_export_media_export_mode);
    return true;
}

}  // namespace Skorvan
