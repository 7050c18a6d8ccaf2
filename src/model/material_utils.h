#pragma once

#include "model/material_item.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan::DataModels {

// Built-in suggestion lists and the lookups over a collection of materials.
class material_utils {
public:
    using materials_view = std::span<const std::shared_ptr<material_item>>;

    static const std::array<std::string_view, 51> material_types_builtin;
    static const std::array<std::string_view, 28> classification_types_builtin;

    // Each distinct text once, in the order first met (database values in collection order, then
    // built-in ones in list order), kept when it contains `typed` ignoring case.
    static std::vector<std::string> part_number_suggestions_get(materials_view materials, std::string_view typed);
    static std::vector<std::string> type_suggestions_get(materials_view materials, std::string_view typed);
    static std::vector<std::string> classification_suggestions_get(materials_view materials, std::string_view typed);
    // Manufacturers, then suppliers: a maker often sells its own goods.
    static std::vector<std::string> manuf_suggestions_get(materials_view materials, std::string_view typed);
    // Suppliers, then manufacturers.
    static std::vector<std::string> supplier_suggestions_get(materials_view materials, std::string_view typed);
    static std::vector<std::string> stock_location_suggestions_get(materials_view materials, std::string_view typed);

    // Every material whose part number equals the text exactly, in collection order.
    static std::vector<std::shared_ptr<material_item>> material_item_find_by_part_number(materials_view materials,
                                                                                        std::string_view part_number);
    // The first material whose guid equals the text exactly, or none.
    static std::shared_ptr<material_item> material_item_find_by_guid(materials_view materials, std::string_view guid);
};

}  // namespace Skorvan::DataModels
