#pragma once

// Whether a decoded adjustments file can be applied as a whole: every list present, addresses and
// cues that exist, a pin-board order that holds every firing address once, and remaps that move a
// pair somewhere else and never share a pair. A file that fails is refused before anything changes.
//
//     if (const auto problem = adjustments_problem(loaded)) { refuse(*problem); }

#include "model/adjustments_file_format.h"

#include <optional>
#include <string>

namespace Skorvan {

// The first problem, in words for the operator; none when the file can be applied.
std::optional<std::string> adjustments_problem(const DataModels::adjustments_file_format& adjustments);

}  // namespace Skorvan
