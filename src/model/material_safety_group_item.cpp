/*
 * Supplies the default names of the material safety groups, as constant data reachable under two
 * names.
 */
#include "model/material_safety_group_item.h"

namespace Skorvan::DataModels {

// The 32 entries match the 32 bits of a material's safety group mask. Keep the count when editing:
// a missing entry would still compile and leave an empty name at the end.
const std::array<std::string_view, 32> material_safety_group_item::default_material_group_names = {
    "Wheels ALL", "Setpieces ALL", "Maroons/Salutes ALL", "Whistles ALL", "Flares ALL", "Strobes ALL",
    "Petrol lifters ALL", "Mines ALL", "Gerbs ALL", "Cakes ALL", "Confetti ALL", "Rockets ALL",
    "Rockets BIG ALL", "Candles ALL", "Single shots ALL", "Fan slices ALL", "Shells ALL", "Shells 50mm/2in",
    "Shells 75mm/3in", "Shells 100mm/4in", "Shells 125mm/5in", "Shells 150mm/6in", "Shells 200mm/8in",
    "Shells 300mm/12in", "Shells 400mm/16in", "Shells BIG (200mm/8in+)", "Water cakes ALL", "Parachutes ALL",
    "Pigeon ALL", "Lancework ALL", "Fire rope ALL", "Close Proximity ALL"};

// A reference to the same array, not a copy.
const std::array<std::string_view, 32>& material_safety_group_item::built_in_names =
    material_safety_group_item::default_material_group_names;

}  // namespace Skorvan::DataModels
