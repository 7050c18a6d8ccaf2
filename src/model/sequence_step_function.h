#pragma once

#include <cstdint>

namespace Skorvan::DataModels {

// How a sequence walks its positions, and how each position walks its materials. Stored in
// scripts as its number.
enum sequence_step_function : std::int32_t {
    SEQUENCE_STEP_FUNCTION_LOOP = 0,         // in order, wrapping
    SEQUENCE_STEP_FUNCTION_Z = 1,            // to and fro
    SEQUENCE_STEP_FUNCTION_W_OUT = 2,        // from the middle outwards and back, with mirrors
    SEQUENCE_STEP_FUNCTION_W_IN = 3,         // from both ends inwards and back, with mirrors
    SEQUENCE_STEP_FUNCTION_PAUSE_POINT = 4,  // a pause point: no cues
    SEQUENCE_STEP_FUNCTION_CUE = 5,          // single cues: positions walk like LOOP, no position level
};

}  // namespace Skorvan::DataModels
