#pragma once

// Overwrites secrets (passwords, radio keys) the page held, so they do not linger in freed memory.
// The compiler may not drop these stores as dead.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Skorvan {

void wipe_secret(std::span<std::uint8_t> bytes);
void wipe_secret(std::string& text);
void wipe_secret(std::vector<std::uint8_t>& bytes);

}  // namespace Skorvan
