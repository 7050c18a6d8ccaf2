/*
 * Builds model objects for tests of timeline items. Every sequence made from one timeline_show is
 * constructed on the same pulse, and those from make_sequence also share p1, so a change to either
 * reaches them all. A test makes a material first, passes it to make_sequence, and gets back a
 * sequence whose cues are already generated and timed. Pause points take a shorter path with no
 * cues, and registering them in pause_points is left to the caller.
 */
#pragma once

// A small show for the timeline kinds: one position "P1", materials made to order, one firing
// pulse, the script's pause-point sequences, and sequences whose cues sit at chosen times.

#include "model/ignition_time.h"
#include "model/material_item.h"
#include "model/position.h"
#include "model/sequence.h"
#include "placement_surface/timeline_item_rules.h"

#include <memory>
#include <string>
#include <vector>

namespace Skorvan::PlacementSurface::testing_support {

struct timeline_show {
    std::shared_ptr<DataModels::ignition_time> pulse = std::make_shared<DataModels::ignition_time>();
    std::shared_ptr<DataModels::position> p1 = make_position("P1");
    pause_point_sequences pause_points;

    static std::shared_ptr<DataModels::position> make_position(const std::string& name)
    {
        auto p = std::make_shared<DataModels::position>();
        p->set_position_name(name);
        return p;
    }

    static std::shared_ptr<DataModels::material_item> make_material(const std::string& description, double lift_time,
                                                                    double duration, bool is_switch = false)
    {
        auto m = std::make_shared<DataModels::material_item>();
        // The guid is the description, so two materials made with the same description also share
        // a guid.
        m->set_guid(description);
        m->set_description(description);
        m->set_lift_time(lift_time);
        m->set_duration(duration);
        m->set_is_switch(is_switch);
        return m;
    }

    // Sequence `number` starting at `start`, lasting `duration`, one cue of `material` at each of
    // `cue_times`.
    std::shared_ptr<DataModels::sequence> make_sequence(int number, const std::string& hint, double start,
                                                        double duration, const std::vector<double>& cue_times,
                                                        const std::shared_ptr<DataModels::material_item>& material)
    {
        auto s = std::make_shared<DataModels::sequence>(pulse);
        s->positions().add(p1);
        s->sequence_material_items().add(material);
        s->set_positions_time_step_accel(1.0);
        s->set_position_time_step_accel(1.0);
        s->set_positions_material_count(1);
        s->set_position_step_count(1);
        s->set_position_material_duplicate(1);
        // With the other counts at one, the step count alone sets how many cues are generated:
        // times {2.0, 5.5, 9.0} ask for three.
        s->set_positions_step_count(static_cast<std::int32_t>(cue_times.size()));
        s->set_positions_time_step(1.0);
        s->set_positions_initial_time(start);
        // Must come after the counts and before the loop, which indexes the generated cues.
        s->generate_cues();
        for (std::size_t i = 0; i < cue_times.size(); ++i) {
            // Replaces the even one-second spacing. The times are passed as given, without adding
            // `start`.
            s->generated_cues()[i]->set_cue_time(cue_times[i]);
        }
        s->set_sequence_number(number);
        s->set_sequence_hint(hint);
        s->set_duration(duration);
        return s;
    }

    // Only the step function marks this sequence as a pause point; it gets no position, material
    // or cues.
    std::shared_ptr<DataModels::sequence> make_pause_point(int number, double at)
    {
        auto s = std::make_shared<DataModels::sequence>(pulse);
        s->set_positions_step_function(DataModels::SEQUENCE_STEP_FUNCTION_PAUSE_POINT);
        s->set_positions_initial_time(at);
        s->set_sequence_number(number);
        return s;
    }
};

}  // namespace Skorvan::PlacementSurface::testing_support
