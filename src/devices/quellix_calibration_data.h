#pragma once

#include "devices/vantor_calibration_data.h"

namespace Skorvan {

// Both firing-unit models carry the same calibration record on the wire.
using quellix_calibration_data = vantor_calibration_data;

}  // namespace Skorvan
