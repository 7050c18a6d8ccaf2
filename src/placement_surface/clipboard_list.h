#pragma once

#include <any>
#include <vector>

namespace Skorvan {

// The in-application clipboard of design objects, one list shared by every open script. It holds
// records of several kinds (copied site-plan items, sequences, the audio file) that are never
// written to a file; a reader takes back the kinds it knows with std::any_cast.
using clipboard_list = std::vector<std::any>;

}  // namespace Skorvan
