#pragma once

// Positions, materials and cues for the wiring tests and benchmarks: a cue is named by its
// position, its material and its angle, which are what wiring matches on.

#include "model/cue.h"
#include "model/material_item.h"
#include "model/observable_collection.h"
#include "model/position.h"

#include <memory>
#include <string>

namespace Skorvan::testing {

inline std::shared_ptr<DataModels::position> wiring_position(const std::string& name, const std::string& custom_group = {})
{
    auto made = std::make_shared<DataModels::position>();
    made->set_position_name(name);
    made->set_wiring_group_custom(custom_group);
    return made;
}

inline std::shared_ptr<DataModels::material_item> wiring_material(const std::string& part_number, double calibre = 30.0)
{
    auto made = std::make_shared<DataModels::material_item>();
    made->set_guid(std::string("guid-") + part_number);
    made->set_part_number(part_number);
    made->set_description(std::string("Material ") + part_number);
    made->set_calibre(calibre);
    made->set_shots(1.0);
    return made;
}

inline std::shared_ptr<DataModels::cue> wiring_cue(const std::shared_ptr<DataModels::position>& where,
                                                   const std::shared_ptr<DataModels::material_item>& material,
                                                   double angle, double time = 0.0)
{
    auto made = std::make_shared<DataModels::cue>();
    made->set_position(where);
    made->set_material(material);
    made->set_angle(angle);
    made->set_cue_time(time);
    return made;
}

// `count` cues at one position with one material, at angles first, first + 1, ... degrees.
inline void add_cues(observable_collection<DataModels::cue>& cues, const std::shared_ptr<DataModels::position>& where,
                     const std::shared_ptr<DataModels::material_item>& material, int count, double first_angle = 0.0)
{
    for (int i = 0; i < count; ++i) {
        cues.add(wiring_cue(where, material, first_angle + i));
    }
}

}  // namespace Skorvan::testing
