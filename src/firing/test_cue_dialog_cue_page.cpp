/*
 * Turns a show cue's changes content into the texts of one dialog page. A cue without that content
 * gives an empty page, and without a fire file the two group lists stay empty while the other
 * texts are still filled.
 */
#include "firing/test_cue_dialog_cue_page.h"

#include "model/angle_helper.h"
#include "model/number_formatter.h"

namespace Skorvan {
namespace {

// Bit n of the mask selects entry n of the list. With the mask 5 (bits 0 and 2) and a list of two
// groups, only the first name is returned, since bit 2 has no entry.
std::vector<std::string> group_names(std::uint32_t assignments,
                                     const std::optional<std::vector<DataModels::fire_file_safety_group_item>>& groups)
{
    std::vector<std::string> names;
    for (std::uint32_t bit = 0; bit < 32; ++bit) {
        if ((assignments & (1U << bit)) != 0 && groups && bit < groups->size()) {
            // A group that exists but has no name still adds an empty string.
            names.push_back((*groups)[bit].group_name.value_or(""));
        }
    }
    return names;
}

}  // namespace

test_cue_dialog_cue_page test_cue_dialog_cue_page::of(const DataModels::fire_file_cue& ffc, const DataModels::fire_file* firing_file)
{
    test_cue_dialog_cue_page page;
    const auto& content = ffc.changes();
    if (!content) {
        return page;
    }
    page.header = DataModels::general_number_text(content->cue_time);
    page.part_number_text_box = content->material_part_number.value_or("");
    page.label_description_text_box = content->material_label_description.value_or("");
    page.description_text_box = content->material_description.value_or("");
    page.type_text_box = content->material_type.value_or("");
    page.position_box = content->position_name.value_or("");
    // The description comes first, then the plain number in brackets.
    page.angle_text_box =
        DataModels::angle_helper::descriptive_angle(content->angle) + " (" + DataModels::general_number_text(content->angle) + ")";
    page.calibre_text_box = DataModels::general_number_text(content->material_calibre);
    page.shots_text_box = DataModels::general_number_text(content->material_shots);
    if (firing_file) {
        page.material_safety_groups = group_names(content->material_safety_group_assignments, firing_file->material_safety_groups);
        page.position_safety_groups = group_names(content->position_safety_group_assignments, firing_file->position_safety_groups);
    }
    return page;
}

}  // namespace Skorvan
