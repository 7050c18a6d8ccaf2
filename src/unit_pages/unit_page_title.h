#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Skorvan {

// A firing unit's navigation title: its address as shown (address + 1) right-aligned in four
// characters, then ": " and the model ("   1: VANTOR" for address 0).
std::string firing_unit_page_title(std::uint16_t unit_address, std::string_view model);

}  // namespace Skorvan
