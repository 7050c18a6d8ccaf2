#pragma once

// The controls of the material editor, one per edited property of a material, with how each is
// written on opening and read on saving. The view names its widgets from this table.

#include <array>
#include <cstddef>
#include <string_view>

namespace Skorvan {

// In layout order.
enum class material_editor_field : std::size_t {
    stock_location,
    stock_link_last_updated,
    stock_link_id,
    stock_link,
    stock_level,
    unit_price,
    burst_diameter,
    lift_time,
    duration,
    projectile_diameter,
    shots,
    calibre,
    projectile_mass,
    net_explosive_weight,
    gross_weight,
    muzzle_velocity,
    mortar_count,
    label_description,
    description,
    manuf_part_number,
    manuf,
    supplier_part_number,
    supplier,
    classification,
    type,
    guid,
    part_number,
};

inline constexpr std::size_t material_editor_field_count = 27;

enum class editor_control_kind {
    text_box,     // typing marks the record changed
    suggest_box,  // typing marks the record changed and offers suggestions
    read_only,    // written by the page only
    guid_box,     // typing marks nothing: the guid names the material to save into
};

enum class editor_value_kind {
    text,
    number,            // general number text on opening, a decimal number on saving
    whole_on_saving,   // a number on opening, a 32-bit whole number on saving
    whole,             // a 32-bit whole number both ways
};

struct material_editor_field_spec {
    material_editor_field field;
    std::string_view control_name;
    // Empty for the two fields without one.
    std::string_view error_image_name;
    editor_control_kind control;
    editor_value_kind value;
    // Shown beside the control.
    std::string_view label;
};

inline constexpr std::array<material_editor_field_spec, material_editor_field_count> material_editor_fields{{
    {material_editor_field::stock_location, "stock_location_suggest_box", "stock_location_err_image", editor_control_kind::suggest_box, editor_value_kind::text, "Stock location"},
    {material_editor_field::stock_link_last_updated, "stock_link_updated_text_block", "", editor_control_kind::read_only, editor_value_kind::text, "Stock last updated"},
    {material_editor_field::stock_link_id, "stock_link_id_text_block", "stock_link_id_err_image", editor_control_kind::text_box, editor_value_kind::text, "Stock link ID"},
    {material_editor_field::stock_link, "stock_link_text_block", "stock_link_err_image", editor_control_kind::text_box, editor_value_kind::text, "Stock link"},
    {material_editor_field::stock_level, "stock_level_text_block", "stock_level_err_image", editor_control_kind::text_box, editor_value_kind::number, "Stock level"},
    {material_editor_field::unit_price, "unit_price_text_block", "unit_price_err_image", editor_control_kind::text_box, editor_value_kind::number, "Unit price"},
    {material_editor_field::burst_diameter, "burst_diameter_text_block", "burst_diameter_err_image", editor_control_kind::text_box, editor_value_kind::number, "Burst diameter (m)"},
    {material_editor_field::lift_time, "lift_time_text_block", "lift_time_err_image", editor_control_kind::text_box, editor_value_kind::number, "Lift time (s)"},
    {material_editor_field::duration, "duration_text_block", "duration_err_image", editor_control_kind::text_box, editor_value_kind::number, "Duration (s)"},
    {material_editor_field::projectile_diameter, "projectile_diameter_text_block", "projectile_diameter_err_image", editor_control_kind::text_box, editor_value_kind::number, "Projectile diameter (mm)"},
    {material_editor_field::shots, "shots_text_block", "shots_err_image", editor_control_kind::text_box, editor_value_kind::whole_on_saving, "Shots"},
    {material_editor_field::calibre, "calibre_text_block", "calibre_err_image", editor_control_kind::text_box, editor_value_kind::whole_on_saving, "Calibre (mm)"},
    {material_editor_field::projectile_mass, "projectile_mass_text_block", "projectile_mass_err_image", editor_control_kind::text_box, editor_value_kind::number, "Projectile mass (g)"},
    {material_editor_field::net_explosive_weight, "nec_text_block", "nec_err_image", editor_control_kind::text_box, editor_value_kind::number, "Net explosive weight"},
    {material_editor_field::gross_weight, "gross_weight_text_block", "gross_weight_err_image", editor_control_kind::text_box, editor_value_kind::number, "Gross weight"},
    {material_editor_field::muzzle_velocity, "muzzel_velocity_text_block", "muzzle_velocity_err_image", editor_control_kind::text_box, editor_value_kind::number, "Muzzle velocity (m/s)"},
    {material_editor_field::mortar_count, "mortar_count_text_block", "mortar_count_err_image", editor_control_kind::text_box, editor_value_kind::whole, "Mortars"},
    {material_editor_field::label_description, "label_description_text_block", "label_description_err_image", editor_control_kind::text_box, editor_value_kind::text, "Label description"},
    {material_editor_field::description, "description_text_block", "description_err_image", editor_control_kind::text_box, editor_value_kind::text, "Description"},
    {material_editor_field::manuf_part_number, "manuf_part_number_text_block", "manuf_part_number_err_image", editor_control_kind::text_box, editor_value_kind::text, "Manufacturer part number"},
    {material_editor_field::manuf, "manuf_suggest_box", "manuf_err_image", editor_control_kind::suggest_box, editor_value_kind::text, "Manufacturer"},
    {material_editor_field::supplier_part_number, "supplier_part_number_text_block", "supplier_part_number_err_image", editor_control_kind::text_box, editor_value_kind::text, "Supplier part number"},
    {material_editor_field::supplier, "supplier_suggest_box", "supplier_err_image", editor_control_kind::suggest_box, editor_value_kind::text, "Supplier"},
    {material_editor_field::classification, "classification_suggest_box", "classification_err_image", editor_control_kind::suggest_box, editor_value_kind::text, "Classification"},
    {material_editor_field::type, "type_suggest_box", "type_err_image", editor_control_kind::suggest_box, editor_value_kind::text, "Type"},
    {material_editor_field::guid, "guid_text_block", "", editor_control_kind::guid_box, editor_value_kind::text, "GUID"},
    {material_editor_field::part_number, "part_number_text_block", "part_number_err_image", editor_control_kind::text_box, editor_value_kind::text, "Part number"},
}};

constexpr const material_editor_field_spec& editor_field_spec(material_editor_field field)
{
    return material_editor_fields[static_cast<std::size_t>(field)];
}

constexpr bool has_error_image(material_editor_field field)
{
    return !editor_field_spec(field).error_image_name.empty();
}

}  // namespace Skorvan
