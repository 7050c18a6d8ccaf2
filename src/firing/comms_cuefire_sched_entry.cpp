#include "firing/comms_cuefire_sched_entry.h"

#include "devices/wire_milliseconds.h"

#include <stdexcept>
#include <string>

namespace Skorvan {

namespace {

comms_cuefire_sched_entry show_entry(std::uint16_t firing_address, std::uint16_t cues, double time_seconds,
                                     comms_cuefire_actions action)
{
    comms_cuefire_sched_entry entry;
    entry.firing_address = firing_address;
    entry.cues = cues;
    entry.time_ms = wire_milliseconds(time_seconds);
    entry.action = action;
    return entry;
}

}  // namespace

comms_cuefire_sched_entry comms_cuefire_sched_entry::fire(std::uint16_t firing_address, std::uint16_t cues,
                                                          double time_seconds, double firing_pulse_seconds)
{
    auto entry = show_entry(firing_address, cues, time_seconds, CUEFIRE_ACTION_FIRE);
    entry.firing_pulse = wire_firing_pulse_milliseconds(firing_pulse_seconds);
    return entry;
}

comms_cuefire_sched_entry comms_cuefire_sched_entry::switch_on(std::uint16_t firing_address, std::uint16_t cues,
                                                               double time_seconds)
{
    return show_entry(firing_address, cues, time_seconds, CUEFIRE_ACTION_ON);
}

comms_cuefire_sched_entry comms_cuefire_sched_entry::switch_off(std::uint16_t firing_address, std::uint16_t cues,
                                                                double time_seconds)
{
    return show_entry(firing_address, cues, time_seconds, CUEFIRE_ACTION_OFF);
}

std::array<std::uint8_t, comms_cuefire_sched_entry::size> comms_cuefire_sched_entry::encode() const
{
    if (action != CUEFIRE_ACTION_FIRE && action != CUEFIRE_ACTION_ON && action != CUEFIRE_ACTION_OFF) {
        throw std::invalid_argument("schedule entry action " + std::to_string(action) + " cannot be sent");
    }
    std::array<std::uint8_t, size> bytes{};
    std::size_t at = comms_constants::comms_data_write_byte(bytes, 0, manual);
    at = comms_constants::comms_data_write_u16be(bytes, at, firing_address);
    at = comms_constants::comms_data_write_u16be(bytes, at, cues);
    at = comms_constants::comms_data_write_u32be(bytes, at, time_ms);
    at = comms_constants::comms_data_write_byte(bytes, at, static_cast<std::uint8_t>(action));
    at = comms_constants::comms_data_write_u16be(bytes, at, action_interval);
    comms_constants::comms_data_write_u16be(bytes, at, firing_pulse);
    return bytes;
}

void comms_cuefire_sched_entry::append_to(std::vector<std::uint8_t>& payload) const
{
    const auto bytes = encode();
    payload.insert(payload.end(), bytes.begin(), bytes.end());
}

}  // namespace Skorvan
