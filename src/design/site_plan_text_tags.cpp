/*
 * Builds the tag list in one pass over the positions. Fixed show tags come first, then the tags of
 * each position in position order, while the distinct wiring groups are gathered for the lists
 * appended at the end.
 */
#include "design/site_plan_text_tags.h"

#include <algorithm>
#include <string>

namespace Skorvan {

using DataModels::tag_list_item;

namespace {

// `name` is copied rather than moved because the last member is still built from it: "TITLE" gives
// "[[TITLE]]".
tag_list_item tag(std::string name, std::string help) { return {name, std::move(help), "[[" + name + "]]"}; }

}  // namespace

std::vector<tag_list_item> site_plan_text_tags_get(const observable_collection<DataModels::position>& positions)
{
    std::vector<tag_list_item> tags{
        tag("PAGE_NUMBER", "Page number"),
        tag("PAGE_COUNT", "Number of pages"),
        tag("TITLE", "Title of the show"),
        tag("LOCATION", "Location of the show"),
        tag("CLIENT", "Client show is designed for"),
        tag("SHOW_DATE_TIME", "Firing date/time of the show"),
    };
    // Groups compare exactly: two that differ only in case are two groups, as the print sees them.
    std::vector<std::string> groups;
    for (const auto& position : positions) {
        const std::string& name = position->position_name();
        const std::string& group = position->get_wiring_group();
        // Searching a vector keeps first-appearance order: positions in groups B, A, B give lists
        // for B, then A.
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
            groups.push_back(group);
        }
        tags.push_back(tag(name + "_WIRING_GROUP", "Position wiring group"));
        tags.push_back(tag(name + "_HEIGHT", "Position launch height"));
        tags.push_back(tag(name + "_CUE_COUNT", "Number of cues at this position"));
    }
    for (const auto& group : groups) {
        // Not made by tag(), since the inserted text carries ":, " that the listed name lacks.
        tags.push_back({group + "_FA_LIST", "Firing addresses in use at this position", "[[" + group + "_FA_LIST:, ]]"});
    }
    return tags;
}

}  // namespace Skorvan
