#pragma once

// The wrapping modes offered for site-plan text, in list order. Built on first use.

#include <string>
#include <vector>

namespace Skorvan::DataModels {

struct text_wrap_options {
    int text_wrap = 1;  // the platform's value: 1 no wrap, 2 wrap, 3 wrap whole words
    std::string display_name;

    static const std::vector<text_wrap_options>& options();
};

}  // namespace Skorvan::DataModels
