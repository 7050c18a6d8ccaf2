/*
 * Builds a firing unit's title text from its zero-based address and its model.
 */
#include "unit_pages/unit_page_title.h"

namespace Skorvan {

std::string firing_unit_page_title(std::uint16_t unit_address, std::string_view model)
{
    constexpr std::size_t address_width = 4;
    // Address 65535 gives "65536", five characters, which goes unpadded.
    std::string shown = std::to_string(static_cast<unsigned>(unit_address) + 1U);
    if (shown.size() < address_width) {
        shown.insert(0, address_width - shown.size(), ' ');
    }
    return shown + ": " + std::string(model);
}

}  // namespace Skorvan
