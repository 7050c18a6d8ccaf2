#pragma once

#include <string>

namespace Skorvan::DataModels {

// One merge tag the text dialog offers: its name and help shown in the list, and the form that
// its button appends to the text.
struct tag_list_item {
    std::string tag_name;
    std::string tag_help;
    std::string tag_form;
};

}  // namespace Skorvan::DataModels
