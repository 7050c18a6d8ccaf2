#pragma once

#include <string_view>

namespace Skorvan::DataModels {

// Creates an empty file of that name in the local folder when there is none, as a first load does;
// an empty file reads as "use the defaults" until the next save replaces it. Never throws; false
// when the file neither exists nor could be created.
bool create_local_file_if_missing(std::string_view file_name);

}  // namespace Skorvan::DataModels
