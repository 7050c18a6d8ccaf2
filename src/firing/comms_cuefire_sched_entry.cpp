/*
 * Builds show-schedule entries and writes them in their wire layout. The factories share
 * show_entry and differ in the action and the pulse. encode and append_to both go through
 * encode_into, so a lone entry and one inside a long payload have the same bytes and refuse the
 * same actions.
 */
#include "firing/comms_cuefire_sched_entry.h"

#include "devices/wire_milliseconds.h"

#include <stdexcept>
#include <string>

namespace Skorvan {

namespace {

// Leaves firing_pulse at 0, as ON and OFF entries need; the two fire factories set it afterwards.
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

comms_cuefire_sched_entry comms_cuefire_sched_entry::fire_at_wire_pulse(std::uint16_t firing_address, std::uint16_t cues,
                                                                        double time_seconds, std::uint16_t firing_pulse_ms)
{
    auto entry = show_entry(firing_address, cues, time_seconds, CUEFIRE_ACTION_FIRE);
    // Stored as given with no range check, so the caller must pass a value that was already
    // converted.
    entry.firing_pulse = firing_pulse_ms;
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

namespace {

void put_u16be(std::uint8_t* at, std::uint16_t value)
{
    // High byte first: 0x1234 is stored as 0x12, 0x34.
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

void put_u32be(std::uint8_t* at, std::uint32_t value)
{
    // Split into halves, high one first: 0x00012345 goes out as 0x0001 then 0x2345.
    put_u16be(at, static_cast<std::uint16_t>(value >> 16));
    put_u16be(at + 2, static_cast<std::uint16_t>(value));
}

// Every unit's schedule is tens of thousands of entries at arming, so the fixed layout is written
// with plain stores rather than the range-checked field writers.
void encode_into(const comms_cuefire_sched_entry& entry, std::uint8_t* bytes)
{
    // Checked before the first store, so a refused entry writes nothing. The caller provides room
    // for 14 bytes.
    if (entry.action != CUEFIRE_ACTION_FIRE && entry.action != CUEFIRE_ACTION_ON && entry.action != CUEFIRE_ACTION_OFF) {
        throw std::invalid_argument("schedule entry action " + std::to_string(entry.action) + " cannot be sent");
    }
    bytes[0] = entry.manual;
    put_u16be(bytes + 1, entry.firing_address);
    put_u16be(bytes + 3, entry.cues);
    put_u32be(bytes + 5, entry.time_ms);
    bytes[9] = static_cast<std::uint8_t>(entry.action);
    put_u16be(bytes + 10, entry.action_interval);
    put_u16be(bytes + 12, entry.firing_pulse);
}

}  // namespace

std::array<std::uint8_t, comms_cuefire_sched_entry::size> comms_cuefire_sched_entry::encode() const
{
    std::array<std::uint8_t, size> bytes{};
    encode_into(*this, bytes.data());
    return bytes;
}

void comms_cuefire_sched_entry::append_to(std::vector<std::uint8_t>& payload) const
{
    // Needs no zeroing, because encode_into either writes offsets 0 to 13 or throws. A throw comes
    // before the insert, so the payload keeps its earlier entries unchanged.
    std::array<std::uint8_t, size> bytes;
    encode_into(*this, bytes.data());
    payload.insert(payload.end(), bytes.begin(), bytes.end());
}

}  // namespace Skorvan
