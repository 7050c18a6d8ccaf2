/*
 * Answers a status request with the unit's header in an otherwise zero payload of its kind's
 * length, built through a virtual method that fuller models override.
 */
#include "support/unit_simulator/simulated_firing_unit.h"

namespace Skorvan::testing {

// kind is kept by reference, so it must outlive the unit. A serial of 0 is replaced by 0x1000 plus
// the address: address 4 gives 0x1004.
simulated_firing_unit::simulated_firing_unit(std::uint16_t address, const sim_firing_unit_kind& kind, std::uint32_t serial,
                                             std::uint16_t firmware_version)
    : simulated_unit(address), kind_(kind),
      header_{kind.unit_type, firmware_version, 0, serial == 0 ? 0x1000U + address : serial, kind.name}
{
    on(sim_packet::status_get, [this](const sim_frames::unit_frame&) { return build_status(); });
}

byte_vector simulated_firing_unit::build_status() const
{
    byte_vector payload(kind_.status_length, 0);
    header_.write_to(payload);
    return payload;
}

sim_status_header simulated_firing_unit::header() const
{
    std::lock_guard lock(state_mutex_);
    return header_;
}

void simulated_firing_unit::set_header(const sim_status_header& header)
{
    std::lock_guard lock(state_mutex_);
    header_ = header;
}

}  // namespace Skorvan::testing
