/*
 * Defines the table behind the materials grid and the lookups that work on it. A row ties a header
 * and a property name to a getter of the material, and its kind tells cell_text which of the three
 * getter pointers to call. The property name serves both change notifications and sorting, so one
 * spelling has to match in both uses. Positions in the table are the column indexes handed back
 * for refreshing.
 */
#include "materials/materials_grid_columns.h"

#include "model/number_formatter.h"

namespace Skorvan {

using DataModels::material_item;
using kind = grid_cell_kind;

namespace {

// Sets the text getter and leaves the other two null, so kind and getter cannot disagree for
// columns built this way.
constexpr materials_grid_column text_column(std::string_view header, std::string_view property,
                                            const DataModels::nullable_text& (material_item::*text)() const)
{
    return materials_grid_column{header, property, kind::text, text, nullptr, nullptr};
}

constexpr materials_grid_column number_column(std::string_view header, std::string_view property,
                                              double (material_item::*number)() const)
{
    return materials_grid_column{header, property, kind::number, nullptr, number, nullptr};
}

}  // namespace

// The swatch row must stay at index 3 to agree with swatch_column. When adding or removing a row,
// change count too: a missing row would be zero-filled, giving a text column with a null getter
// that cell_text would call.
const std::array<materials_grid_column, materials_grid_columns::count> materials_grid_columns::columns{{
    text_column("Part number", "part_number", &material_item::part_number),
    materials_grid_column{"Switch", "is_switch", kind::truth, nullptr, nullptr, &material_item::is_switch},
    text_column("Type", "type", &material_item::type),
    materials_grid_column{"Colours", "predominant_colours_brush", kind::swatch, nullptr, nullptr, nullptr},
    text_column("Description", "description", &material_item::description),
    number_column("Calibre", "calibre", &material_item::calibre),
    number_column("Shots", "shots", &material_item::shots),
    number_column("Duration", "duration", &material_item::duration),
    number_column("Lift time", "lift_time", &material_item::lift_time),
    text_column("Label description", "label_description", &material_item::label_description),
    number_column("Gross weight", "gross_weight", &material_item::gross_weight),
    number_column("NEW", "net_explosive_weight", &material_item::net_explosive_weight),
    text_column("Classification", "classification", &material_item::classification),
    text_column("Supplier", "supplier", &material_item::supplier),
    text_column("Supplier part number", "supplier_part_number", &material_item::supplier_part_number),
    text_column("Manufacturer", "manuf", &material_item::manuf),
    text_column("Manufacturer part number", "manuf_part_number", &material_item::manuf_part_number),
    number_column("Unit price", "unit_price", &material_item::unit_price),
    number_column("Stock level", "stock_level", &material_item::stock_level),
    number_column("Projectile mass", "projectile_mass", &material_item::projectile_mass),
    number_column("Projectile diameter", "projectile_diameter", &material_item::projectile_diameter),
    number_column("Burst diameter", "burst_diameter", &material_item::burst_diameter),
    number_column("Muzzle velocity", "muzzle_velocity", &material_item::muzzle_velocity),
    text_column("Stock location", "stock_location", &material_item::stock_location),
}};

// Requires a column whose getter for its kind is set, as it calls that pointer without testing it.
std::string materials_grid_columns::cell_text(const materials_grid_column& column, const material_item& material)
{
    switch (column.kind) {
    case kind::text: return (material.*column.text)().value_or(std::string());
    case kind::truth: return (material.*column.truth)() ? "True" : "False";
    case kind::number: return DataModels::general_number_text((material.*column.number)());
    // The swatch has no getter at all, so it must be answered before any pointer is used; its
    // brush comes from swatch().
    case kind::swatch: return {};
    }
    // Reached only for a value outside the enumeration. Leaving out a default case lets compilers
    // warn when a new kind is not handled.
    return {};
}

// Names are compared exactly. "shots" gives {6}, "predominant_colours_brush" gives {3}, and an
// empty name gives 0 to 23 in ascending order.
std::vector<std::size_t> materials_grid_columns::columns_refreshed_by(std::string_view property_name)
{
    std::vector<std::size_t> refreshed;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (property_name.empty() || columns[i].property == property_name) {
            refreshed.push_back(i);
        }
    }
    return refreshed;
}

// The tag is the property, not the header: "manuf" finds a column, "Manufacturer" does not. The
// result points into the static table, so the caller must not delete it.
const materials_grid_column* materials_grid_columns::find_sortable(std::string_view tag)
{
    for (const auto& column : columns) {
        if (column.property == tag && column.kind != kind::swatch) {
            return &column;
        }
    }
    return nullptr;
}

}  // namespace Skorvan
