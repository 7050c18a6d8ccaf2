#pragma once

#include "model/script.h"

#include <cstdint>
#include <optional>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// The stored wrapper of a script file. Version 2 is written; files of version 1 carry no usable
// fire-file id, so the design editor keeps its own for them.
struct script_file {
    static constexpr std::int32_t current_version = 2;

    std::int32_t file_version = 0;
    std::optional<script> script_content;

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);
};

}  // namespace Skorvan::DataModels
