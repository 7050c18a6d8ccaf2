#pragma once

#include "model/placement_item_state.h"
#include "model/script_position.h"
#include "model/script_safety_group_item.h"
#include "model/script_sequence.h"
#include "model/script_wiring_connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// One show design as a script file stores it. Members are stored in the order declared here.
struct script {
    std::optional<std::string> title;
    std::optional<std::string> location;
    std::optional<std::string> client;
    std::optional<std::string> show_date_time;
    // Path of the show audio file; none when the show has no audio.
    std::optional<std::string> audio_file;
    double audio_cue_in = 0.0;
    double audio_cue_top = 0.0;
    double timeline_marker_position = 0.0;
    bool using_descriptive_angles = false;
    // Seconds.
    double firing_pulse = 0.0;
    bool adaptive_firing = false;
    double site_plan_width = 0.0;
    double site_plan_length = 0.0;
    // Copied into every fire file made from the script.
    std::uint16_t ff_id = 0;
    std::vector<script_safety_group_item> position_safety_groups;
    std::vector<script_position> positions;
    std::vector<script_sequence> sequences;
    std::vector<script_wiring_connection> wiring_connections;
    std::vector<PlacementSurface::placement_item_state> site_plan_items;

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);
};

}  // namespace Skorvan::DataModels
