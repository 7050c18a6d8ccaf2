/*
 * Turns clock readings and safety-group masks into the ARM payload in two steps. build fills a
 * plain struct and converts seconds to wire milliseconds, and encode then lays the fields out as
 * bytes without any further checks.
 */
#include "firing/comms_arm_payload.h"

#include "devices/comms_constants.h"
#include "devices/wire_milliseconds.h"

namespace Skorvan {

comms_arm_payload comms_arm_payload::build(double manual_clock_seconds, std::uint32_t material_flags,
                                           std::uint32_t position_flags,
                                           const DataModels::fire_timer_state* script_reading)
{
    comms_arm_payload payload;
    payload.manual_clock_ms = wire_milliseconds(manual_clock_seconds);
    payload.material_script_safety_group_flags = material_flags;
    payload.position_script_safety_group_flags = position_flags;
    if (script_reading) {
        payload.script_control_flags = comms_cuefire_script_control_flag_clock;
        payload.script_time_ms = wire_milliseconds(script_reading->time);
        const auto& pauses = script_reading->pause_points;
        // The front point alone is looked at, and a null front counts as none. A clock at 12 s
        // with a pause at 15 s gives flags 3, script_time_ms 12000 and pause_point_ms 15000.
        if (!pauses.empty() && pauses.front()) {
            payload.script_control_flags |= comms_cuefire_script_control_flag_pause_point;
            payload.pause_point_ms = wire_milliseconds(pauses.front()->pause_time);
        }
    }
    return payload;
}

std::array<std::uint8_t, comms_arm_payload::size> comms_arm_payload::encode() const
{
    std::array<std::uint8_t, size> bytes{};
    // Each write returns the offset of the next field, so the order of these calls is the wire
    // layout: 4, 8, 12, 13, 17.
    std::size_t at = comms_constants::comms_data_write_u32be(bytes, 0, manual_clock_ms);
    at = comms_constants::comms_data_write_u32be(bytes, at, material_script_safety_group_flags);
    at = comms_constants::comms_data_write_u32be(bytes, at, position_script_safety_group_flags);
    at = comms_constants::comms_data_write_byte(bytes, at, script_control_flags);
    at = comms_constants::comms_data_write_u32be(bytes, at, script_time_ms);
    comms_constants::comms_data_write_u32be(bytes, at, pause_point_ms);
    return bytes;
}

}  // namespace Skorvan
