#pragma once

// The fire file a script exports for the firing page: its header, its cues joined with the wiring
// plan, its pause points, the show audio and the named safety groups, built from what the page
// shows. Nothing of the script changes.

#include "audio/audio_waveform.h"
#include "model/cue.h"
#include "model/fire_file.h"
#include "model/material_safety_group_item.h"
#include "model/observable_collection.h"
#include "model/position_safety_group_item.h"
#include "model/sequence.h"
#include "model/wiring_connection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Skorvan {

struct fire_file_export_inputs {
    std::string title;
    std::string client;
    std::string location;
    std::string show_date_time;
    double firing_pulse = 0.0;  // seconds
    std::uint16_t ff_id = 0;
    std::span<const std::shared_ptr<DataModels::cue>> cues;
    std::span<const std::shared_ptr<DataModels::wiring_connection>> current_connections;
    std::span<const std::shared_ptr<DataModels::sequence>> sequences;
    // The loaded show audio and the timeline time it starts at; none without audio.
    const audio_waveform* audio = nullptr;
    double audio_cue_in = 0.0;
    std::span<const std::shared_ptr<DataModels::material_safety_group_item>> material_safety_groups;
    std::span<const std::shared_ptr<DataModels::position_safety_group_item>> position_safety_groups;
};

// None when the cues and the current connections do not pair one to one (no cues, a cue without
// its connection, a connection no cue uses).
std::optional<DataModels::fire_file> fire_file_build(const fire_file_export_inputs& in);

}  // namespace Skorvan
