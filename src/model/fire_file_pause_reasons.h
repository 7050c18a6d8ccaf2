#pragma once

#include <cstdint>

namespace Skorvan::DataModels {

// Why a show stops at a pause point; stored as its number.
enum fire_file_pause_reasons : std::int32_t {
    fire_file_pause_reason_script = 0,
    fire_file_pause_reason_auto_start = 1,
    fire_file_pause_reason_manual = 2,
    fire_file_pause_reason_clock = 3,
};

}  // namespace Skorvan::DataModels
