#pragma once

#include "model/cue.h"
#include "model/material_item.h"
#include "model/position.h"
#include "model/sequence_step_function.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Skorvan::DataModels {

class sequence;

// Makes a sequence's cues in two nested walks: the positions level walks the positions with one
// step function, carrying a time and an angle, and at each step the position level walks the
// selected materials with its own steps and makes the cues. Scripts store the parameters and
// wiring matches cues by their exact angle and time, so every step keeps its order of
// arithmetic, odd as some look; changing one would move the cues of saved shows.
class cue_generator {
public:
    explicit cue_generator(sequence& owner);

    // The cues sorted by cue time, equal times in the order they were made.
    std::vector<std::shared_ptr<cue>> generate();

private:
    using material_selection = std::vector<std::shared_ptr<material_item>>;

    struct parameters {
        double initial_time = 0.0;
        double initial_angle = 0.0;
        std::int32_t positions_step_count = 0;
        sequence_step_function positions_function = SEQUENCE_STEP_FUNCTION_LOOP;
        double positions_angle_step = 0.0;
        double positions_angle_step_accel = 1.0;
        double positions_time_step = 0.0;
        double positions_time_step_accel = 0.0;
        std::int32_t material_offset = 0;
        std::int32_t material_step = 0;
        std::int32_t material_count = 0;
        bool positions_time_cycle_reset = true;
        bool positions_angle_cycle_reset = true;
        std::int32_t position_step_count = 0;
        sequence_step_function position_function = SEQUENCE_STEP_FUNCTION_LOOP;
        double position_angle_step = 0.0;
        double position_angle_step_accel = 1.0;
        double position_time_step = 0.0;
        double position_time_step_accel = 0.0;
        std::int32_t material_duplicate = 0;
        bool position_time_cycle_reset = true;
        bool position_angle_cycle_reset = true;
    };

    // The walk over the positions.
    struct positions_state {
        std::int32_t index = 0;
        std::int32_t direction = 1;
        std::int32_t index_limit = 0;
        double angle = 0.0;
        double angle_step = 0.0;
        double angle_step_initial = 0.0;
        double time = 0.0;
        double time_step = 0.0;
    };

    // The walk over one position's materials.
    struct position_state {
        const std::shared_ptr<DataModels::position>* where_shared = nullptr;
        const material_selection* materials = nullptr;
        double initial_angle = 0.0;
        double initial_time = 0.0;
        std::int32_t index = 0;
        std::int32_t direction = 1;
        std::int32_t index_limit = 0;
        double angle = 0.0;
        double angle_step = 0.0;
        double time = 0.0;
        double time_step = 0.0;
    };

    void start_positions();
    void positions_loop_step();
    void positions_z_step();
    void positions_w_step();
    void positions_cycle_resets_loop();
    const std::shared_ptr<DataModels::position>& position_at(std::int32_t index) const;
    material_selection materials_for(std::int32_t position_index) const;

    void position_fn_execute(const std::shared_ptr<DataModels::position>& where, double angle, bool mirroring,
                             double time, const material_selection& materials);
    void position_loop_step(position_state& state);
    void position_z_step(position_state& state);
    void position_w_step(position_state& state);
    void position_advance_angle_and_time(position_state& state) const;
    void position_cycle_resets(position_state& state) const;
    const std::shared_ptr<material_item>& material_at(const position_state& state, std::int32_t index) const;
    void make_cues(const position_state& state, const std::shared_ptr<material_item>& material, double angle,
                   double time);

    sequence& owner_;
    std::shared_ptr<sequence> owner_shared_;
    parameters p_;
    positions_state walk_;
    std::vector<std::shared_ptr<cue>> cues_;
};

}  // namespace Skorvan::DataModels
