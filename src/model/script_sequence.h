#pragma once

#include "model/sequence_step_function.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

class sequence;

// A sequence as a script stores it: what it is made of and its generator parameters, from which
// opening the script generates its cues again, and where its timeline items sat.
struct script_sequence {
    std::int32_t sequence_number = 0;
    std::optional<std::string> sequence_hint;
    // The positions' names and the materials' guids, in the sequence's order.
    std::vector<std::string> position_names;
    std::vector<std::optional<std::string>> material_guids;
    // Where the sequence's timeline item sat, and each generated cue's item in cue order.
    double placement_item_top = 0.0;
    std::vector<double> cue_tops;
    double positions_initial_time = 0.0;
    double positions_initial_angle = 0.0;
    std::int32_t positions_step_count = 0;
    sequence_step_function positions_step_function = SEQUENCE_STEP_FUNCTION_LOOP;
    double positions_angle_step = 0.0;
    double positions_angle_step_accel = 0.0;
    double positions_time_step = 0.0;
    double positions_time_step_accel = 0.0;
    std::int32_t positions_material_offset = 0;
    std::int32_t positions_material_step = 0;
    std::int32_t positions_material_count = 0;
    bool positions_material_cycle_reset = false;  // always written false: a sequence has no such parameter
    bool positions_time_cycle_reset = false;
    bool positions_angle_cycle_reset = false;
    std::int32_t position_step_count = 0;
    sequence_step_function position_step_function = SEQUENCE_STEP_FUNCTION_LOOP;
    double position_angle_step = 0.0;
    double position_angle_step_accel = 0.0;
    double position_time_step = 0.0;
    double position_time_step_accel = 0.0;
    std::int32_t position_material_duplicate = 0;
    bool position_time_cycle_reset = false;
    bool position_angle_cycle_reset = false;

    script_sequence() = default;
    // Items the design editor has not placed count as being at the top.
    explicit script_sequence(const sequence& s);

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);
};

}  // namespace Skorvan::DataModels
