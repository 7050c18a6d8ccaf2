#pragma once

#include <string>

namespace Skorvan::DataModels {

// A random (version 4) GUID as 36 characters: 32 lower-case hexadecimal digits in groups of 8, 4,
// 4, 4 and 12 separated by hyphens. The bits come from the system's random source.
std::string random_guid_text();

}  // namespace Skorvan::DataModels
