/*
 * Turns raw big-endian firing payloads into structs that tests can compare and print. Each decoder
 * checks the payload's length before it reads a field and returns nullopt on a mismatch, so the
 * fixed offsets stay inside the buffer. Field values are not checked: an action byte outside
 * sim_fire_action comes through as sent.
 */
#include "support/unit_simulator/sim_firing_payloads.h"

namespace Skorvan::testing {

namespace {

// High byte first, so 01 2C reads as 300. at() throws std::out_of_range if an offset runs past the
// end.
std::uint16_t get_u16(const byte_vector& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>((bytes.at(at) << 8) | bytes.at(at + 1));
}

std::uint32_t get_u32(const byte_vector& bytes, std::size_t at)
{
    return (static_cast<std::uint32_t>(get_u16(bytes, at)) << 16) | get_u16(bytes, at + 2);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const sim_sched_entry& e)
{
    // The int casts stop one-byte fields from printing as characters, and std::dec ends the sticky
    // std::hex before the time is written.
    return out << "{manual " << int(e.manual) << ", fa " << e.firing_address << ", cues 0x" << std::hex << e.cues << std::dec
               << ", " << e.time_ms << " ms, action " << int(e.action) << ", interval " << e.action_interval << ", pulse "
               << e.firing_pulse << "}";
}

std::ostream& operator<<(std::ostream& out, const sim_arm_payload& p)
{
    return out << "{manual " << p.manual_clock_ms << " ms, groups 0x" << std::hex << p.material_groups << "/0x"
               << p.position_groups << std::dec << ", flags " << int(p.script_control_flags) << ", script "
               << p.script_time_ms << " ms, pause " << p.pause_point_ms << " ms}";
}

std::optional<std::vector<sim_sched_entry>> sim_decode_sched_entries(const byte_vector& payload)
{
    // Zero is a multiple of 14, so an empty payload needs its own test. 28 bytes give two entries,
    // 27 give nullopt.
    if (payload.empty() || payload.size() % sim_sched_entry::size != 0) {
        return std::nullopt;
    }
    std::vector<sim_sched_entry> entries;
    for (std::size_t at = 0; at < payload.size(); at += sim_sched_entry::size) {
        // The values fill the struct by position, so reordering its members would silently shift
        // the fields.
        entries.push_back({payload[at], get_u16(payload, at + 1), get_u16(payload, at + 3), get_u32(payload, at + 5),
                           payload[at + 9], get_u16(payload, at + 10), get_u16(payload, at + 12)});
    }
    return entries;
}

std::optional<sim_arm_payload> sim_decode_arm(const byte_vector& payload)
{
    if (payload.size() != sim_arm_payload::size) {
        return std::nullopt;
    }
    return sim_arm_payload{get_u32(payload, 0), get_u32(payload, 4), get_u32(payload, 8), payload[12],
                           get_u32(payload, 13), get_u32(payload, 17)};
}

std::optional<sim_overrides_payload> sim_decode_overrides(const byte_vector& payload)
{
    if (payload.size() != sim_overrides_payload::size) {
        return std::nullopt;
    }
    return sim_overrides_payload{payload[0], payload[1], payload[2]};
}

}  // namespace Skorvan::testing
