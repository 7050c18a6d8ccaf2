#pragma once

#include "model/fire_file.h"

#include <memory>
#include <string>
#include <vector>

namespace Skorvan {

// The outcome of an import of the system's own CSV show format.
struct skorvan_csv_result {
    // The new show; none when the import failed.
    std::shared_ptr<DataModels::fire_file> ff;
    // "" on success; the message with " at line " and the record number on failure.
    std::string error_str;
    // In the order they arose; unused when there is no show.
    std::vector<std::string> warnings;
};

}  // namespace Skorvan
