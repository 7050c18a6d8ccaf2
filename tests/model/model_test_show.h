/*
 * Builds the objects a sequence needs, so that model tests can generate cues without loading a
 * show. The constructor makes the positions and materials, and make_sequence puts all of them, in
 * index order, into a new sequence on the common pulse.
 */
#pragma once

#include "model/ignition_time.h"
#include "model/material_item.h"
#include "model/position.h"
#include "model/sequence.h"

#include <memory>
#include <string>
#include <vector>

namespace Skorvan::testing {

// A small show to generate from: positions P0.., materials with guids m0.., one firing pulse.
// New sequences walk one material per position step, one cue each, with unit accelerations.
struct model_test_show {
    std::shared_ptr<DataModels::ignition_time> pulse = std::make_shared<DataModels::ignition_time>();
    std::vector<std::shared_ptr<DataModels::position>> positions;
    std::vector<std::shared_ptr<DataModels::material_item>> materials;

    // A count of zero leaves that list empty. Names and guids follow the index, so a test can name
    // what it expects: material 2 has guid "m2" and part number "PN2".
    model_test_show(int position_count, int material_count)
    {
        for (int i = 0; i < position_count; ++i) {
            auto p = std::make_shared<DataModels::position>();
            p->set_position_name("P" + std::to_string(i));
            positions.push_back(p);
        }
        for (int i = 0; i < material_count; ++i) {
            auto m = std::make_shared<DataModels::material_item>();
            m->set_guid("m" + std::to_string(i));
            m->set_part_number("PN" + std::to_string(i));
            materials.push_back(m);
        }
    }

    // Each call gives a new sequence, but the pulse, positions and materials are shared with the
    // earlier ones and with this struct.
    std::shared_ptr<DataModels::sequence> make_sequence() const
    {
        auto s = std::make_shared<DataModels::sequence>(pulse);
        for (const auto& p : positions) {
            s->positions().add(p);
        }
        for (const auto& m : materials) {
            s->sequence_material_items().add(m);
        }
        s->set_positions_time_step_accel(1.0);
        s->set_position_time_step_accel(1.0);
        s->set_positions_material_count(1);
        s->set_position_step_count(1);
        s->set_position_material_duplicate(1);
        return s;
    }
};

}  // namespace Skorvan::testing
