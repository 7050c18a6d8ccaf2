#pragma once

// The data a test tile follows for one unit, with empty ignore and remap lists of its own.

#include "devices/firing_unit.h"
#include "devices/firing_unit_test_data.h"
#include "model/cue_ignore_entry.h"
#include "model/cue_remap_entry.h"
#include "model/observable_collection.h"

#include <memory>
#include <utility>

namespace Skorvan::testing {

inline std::shared_ptr<DataModels::firing_unit_test_data> firing_unit_test_data_for(
    std::shared_ptr<DataModels::firing_unit> unit)
{
    auto data = std::make_shared<DataModels::firing_unit_test_data>();
    data->firing_unit_state = std::move(unit);
    data->cue_ignore_list = std::make_shared<observable_collection<DataModels::cue_ignore_entry>>();
    data->cue_remap_list = std::make_shared<observable_collection<DataModels::cue_remap_entry>>();
    return data;
}

}  // namespace Skorvan::testing
