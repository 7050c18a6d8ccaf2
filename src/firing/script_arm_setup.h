#pragma once

#include <chrono>
#include <cstdint>

namespace Skorvan {

enum script_arm_clock_types : std::int32_t {
    SCRIPT_ARM_CLOCK_TYPE_COMPUTER = 0,
    SCRIPT_ARM_CLOCK_TYPE_FSK = 1,
    SCRIPT_ARM_CLOCK_TYPE_SMPTE = 2,
};

// What the script arm setup dialog gives when the operator confirms it.
struct script_arm_setup {
    script_arm_clock_types clock_type = SCRIPT_ARM_CLOCK_TYPE_COMPUTER;
    double script_clock_start_at = 0.0;  // seconds
    std::chrono::system_clock::time_point start_at{};  // a dated computer start
    bool fsk_start_on_timecode = false;
    bool fsk_pause_on_timecode_loss = false;
    bool fsk_resume_on_timecode_presence = false;
    bool smpte_start_on_timecode = false;
    bool smpte_pause_on_timecode_loss = false;
    bool smpte_resume_on_timecode_presence = false;
    double smpte_fire_clock_align_to = 0.0;  // seconds
};

}  // namespace Skorvan
