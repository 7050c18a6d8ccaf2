#pragma once

#include "support/unit_simulator/simulated_unit.h"

namespace Skorvan::testing {

// What tells the firing-unit kinds apart on the wire; a new kind is one more row.
struct sim_firing_unit_kind {
    const char* name;
    std::uint8_t unit_type;
    std::size_t status_length;
};

inline constexpr sim_firing_unit_kind sim_vantor{"VANTOR", 3, 92};
inline constexpr sim_firing_unit_kind sim_quellix{"QUELLIX", 0, 89};

// A firing unit behind the radio relay. It answers the status request with a valid status of its
// kind's length (header filled, the rest zero); fuller models register more handlers or derive.
class simulated_firing_unit : public simulated_unit {
public:
    simulated_firing_unit(std::uint16_t address, const sim_firing_unit_kind& kind = sim_vantor,
                          std::uint32_t serial = 0, std::uint16_t firmware_version = 1);

    const sim_firing_unit_kind& kind() const { return kind_; }
    sim_status_header header() const;
    void set_header(const sim_status_header& header);

protected:
    byte_vector build_status() const override;

private:
    const sim_firing_unit_kind& kind_;
    sim_status_header header_;
};

}  // namespace Skorvan::testing
