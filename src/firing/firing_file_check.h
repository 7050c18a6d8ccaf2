#pragma once

// What keeps a show from reaching the firing units as it stands: a FIRE pulse the wire cannot
// carry, a time the 32-bit millisecond fields cannot carry, or a firing address or cue no unit
// has. The page checks a show before installing it, so a show that loads also arms.
//
//     if (const auto reason = firing_file_send_problem(*show)) { refuse("... " + *reason); }

#include "model/fire_file.h"

#include <optional>
#include <string>

namespace Skorvan {

// The first reason the show cannot be sent, in words for the operator; none when it can.
std::optional<std::string> firing_file_send_problem(const DataModels::fire_file& ff);

}  // namespace Skorvan
