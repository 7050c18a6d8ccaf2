#pragma once

// What one page of the test cue dialog shows: a show cue scripted on the unit cue, with its
// material, position, angle and the names of its safety groups.

#include "model/fire_file.h"
#include "model/fire_file_cue.h"

#include <string>
#include <vector>

namespace Skorvan {

struct test_cue_dialog_cue_page {
    std::string header;  // the cue's time
    std::string part_number_text_box;
    std::string label_description_text_box;
    std::string description_text_box;
    std::string type_text_box;
    std::string position_box;
    std::string angle_text_box;
    std::string calibre_text_box;
    std::string shots_text_box;
    std::vector<std::string> material_safety_groups;
    std::vector<std::string> position_safety_groups;

    // From the cue's adjusted content; group names from the show's lists, a bit without a group
    // adding nothing.
    static test_cue_dialog_cue_page of(const DataModels::fire_file_cue& ffc, const DataModels::fire_file* firing_file);
};

}  // namespace Skorvan
