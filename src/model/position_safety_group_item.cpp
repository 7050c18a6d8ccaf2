/*
 * Supplies the built-in names that the base class looks up by group number, so the order of the
 * entries carries meaning: number 0 shows "Front 1" and number 11 "Shells/Rockets 1".
 */
#include "model/position_safety_group_item.h"

namespace Skorvan::DataModels {

const std::array<std::string_view, 32> position_safety_group_item::default_position_group_names = {
    "Front 1", "Front 2", "Front 3", "Front 4", "Front 5", "Front 6", "Front 7", "Front 8",
    "Front 9", "Front 10", "Front 11", "Shells/Rockets 1", "Shells/Rockets 2", "Shells/Rockets 3",
    "Shells/Rockets 4", "Shells/Rockets 5", "Pontoon 1", "Pontoon 2", "Pontoon 3", "Rooftop 1",
    "Rooftop 2", "Rooftop 3", "Close proximity", "Stage", "Water", "Overhead", "Lines", "Bridge",
    "Body worn", "Gantry", "Scaffold", "Wall"};

// A second name for the same array, not a copy; the base class reads the names through it.
const std::array<std::string_view, 32>& position_safety_group_item::built_in_names =
    position_safety_group_item::default_position_group_names;

}  // namespace Skorvan::DataModels
