/*
 * Serves one shared table in which position and mode value differ: index 0 holds 1, index 1 holds
 * 3.
 */
#include "placement_surface/text_wrap_options.h"

namespace Skorvan::DataModels {

const std::vector<text_wrap_options>& text_wrap_options::options()
{
    static const std::vector<text_wrap_options> table{
        {1, "No text wrapping"},
        {3, "Wrap whole words"},
        {2, "Wrap"},
    };
    return table;
}

}  // namespace Skorvan::DataModels
