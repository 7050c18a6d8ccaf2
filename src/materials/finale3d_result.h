#pragma once

#include "model/fire_file.h"

#include <memory>
#include <string>

namespace Skorvan {

// The outcome of a Finale 3D CSV import.
struct finale3d_result {
    // The new show; none when the import failed.
    std::shared_ptr<DataModels::fire_file> ff;
    // "" on success, else the error text.
    std::string error_str;
};

}  // namespace Skorvan
