#pragma once

// The font weights offered for site-plan text, in the order the text dialog lists them (not
// sorted by weight). Built on first use; never changes.

#include <string>
#include <vector>

namespace Skorvan::DataModels {

struct font_weight_options {
    int weight = 400;                 // the platform's font weight value
    std::string weight_xaml_name;     // the platform's name of the weight, for the sample
    std::string weight_display_name;  // shown in the list

    static const std::vector<font_weight_options>& weights();
};

}  // namespace Skorvan::DataModels
