#pragma once

#include <string_view>

namespace Skorvan::DataModels {

// Case-blind text comparisons of the show model: position names and suggestion lists. Texts are
// UTF-8; each character is compared after simple case folding, so "bühne" equals "BÜHNE", but no
// character ever expands into several ("ß" stays one character). A byte that is not valid UTF-8
// only equals itself.
class text_compare {
public:
    static bool equals_ignore_case(std::string_view a, std::string_view b);
    // An empty needle is contained in every text.
    static bool contains_ignore_case(std::string_view haystack, std::string_view needle);
};

}  // namespace Skorvan::DataModels
