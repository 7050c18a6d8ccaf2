#pragma once

#include "support/unit_simulator/simulated_unit.h"

#include <cstdint>
#include <string>

namespace Skorvan::testing {

// What both interface units answer alike: password and arm-unlock commands (checked against
// `password`, a wrong one refused with 01) and the calibration record, kept as last written.
// The referenced state belongs to `unit` and is touched only by its handlers, under its lock.
void answer_interface_unit_commands(simulated_unit& unit, std::string& password, std::uint8_t& arm_lock,
                                    byte_vector& calibration);

}  // namespace Skorvan::testing
