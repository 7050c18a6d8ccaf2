#pragma once

// What the timeline's items work out from the show model: whether a cue can launch in time, and
// the texts of their tooltips.

#include "model/cue.h"
#include "model/observable_collection.h"
#include "model/sequence.h"

#include <string>

namespace Skorvan::PlacementSurface {

using pause_point_sequences = observable_collection<DataModels::sequence>;

// Seconds: cue time - the material's lift time - the sequence's firing pulse.
double launch_time(const DataModels::cue& cue);

// A cue is in error when it would have to launch before the show starts, or when a pause point
// falls after its launch and at or before its cue time (launch < pause point <= cue time).
// `pause_points` may be none.
bool cue_in_error(const DataModels::cue& cue, const pause_point_sequences* pause_points);

// "SEQ: " + number, then " (" + hint + ")" when the hint is not empty.
std::string sequence_label(const DataModels::sequence& sequence);

// "SEQ: 3 (finale), POS: P1 @ 0012.500, SET: 45: Red comet".
std::string cue_tooltip_text(const DataModels::cue& cue);

// "SEQ: 3 (finale) @ 0010.000": the label and the sequence's start time.
std::string sequence_tooltip_text(const DataModels::sequence& sequence);

}  // namespace Skorvan::PlacementSurface
