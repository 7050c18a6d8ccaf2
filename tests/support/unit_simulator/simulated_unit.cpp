/*
 * Holds what every simulated unit shares: big-endian field writers, the common status header, and
 * the dispatch from packet type to handler. A request passes the fault check first and the handler
 * table second, and either can end it without a reply. The handler runs with the recursive state
 * lock held, so on the same thread it may call the unit's other locking methods.
 */
#include "support/unit_simulator/simulated_unit.h"

#include <algorithm>

namespace Skorvan::testing {

// High byte first: 0x1234 at offset 4 puts 0x12 in byte 4 and 0x34 in byte 5. at() throws if the
// payload is too short.
void put_u16(byte_vector& bytes, std::size_t offset, std::uint16_t value)
{
    bytes.at(offset) = static_cast<std::uint8_t>(value >> 8);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value);
}

void put_u32(byte_vector& bytes, std::size_t offset, std::uint32_t value)
{
    put_u16(bytes, offset, static_cast<std::uint16_t>(value >> 16));
    put_u16(bytes, offset + 2, static_cast<std::uint16_t>(value));
}

void sim_status_header::write_to(byte_vector& payload) const
{
    if (payload.size() < 20) {
        payload.resize(20);
    }
    payload[0] = unit_type;
    put_u16(payload, 1, firmware_version);
    payload[3] = commit_pending;
    put_u32(payload, 4, serial);
    // Zeroing all 12 name bytes first clears old text behind a shorter name; a name of 12 bytes or
    // more gets no terminating zero.
    std::fill(payload.begin() + 8, payload.begin() + 20, std::uint8_t{0});
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 12), payload.begin() + 8);
}

std::optional<byte_vector> simulated_unit::handle(const sim_frames::unit_frame& request)
{
    std::lock_guard lock(state_mutex_);
    if (faults_.silent || faults_.silent_for.contains(request.packet_type)) {
        return std::nullopt;
    }
    const auto found = handlers_.find(request.packet_type);
    if (found == handlers_.end()) {
        return std::nullopt;
    }
    return found->second(request);
}

byte_vector simulated_unit::status_payload() const
{
    std::lock_guard lock(state_mutex_);
    return build_status();
}

void simulated_unit::on(std::uint8_t packet_type, handler answer)
{
    std::lock_guard lock(state_mutex_);
    handlers_[packet_type] = std::move(answer);
}

sim_unit_faults simulated_unit::faults() const
{
    std::lock_guard lock(state_mutex_);
    return faults_;
}

void simulated_unit::set_faults(sim_unit_faults faults)
{
    std::lock_guard lock(state_mutex_);
    faults_ = std::move(faults);
}

}  // namespace Skorvan::testing
