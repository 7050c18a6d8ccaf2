#pragma once

#include "model/bindable.h"
#include "model/fire_file.h"
#include "model/fire_file_cue.h"
#include "model/fire_file_pause_point.h"
#include "model/material_safety_group_item.h"
#include "model/observable_collection.h"
#include "model/position_safety_group_item.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Skorvan::DataModels {

// One entry of the firing page's show time line: a cue or a pause point of the loaded fire file,
// with what the page needs to show it against the current show time and safety-group switches.
class firing_file_time_line_view_data : public bindable {
public:
    static constexpr std::uint32_t all_groups_enabled = 0xFFFFFFFFU;

    firing_file_time_line_view_data() = default;

    std::shared_ptr<fire_file> firing_file;
    // The cue this item shows, or none for a pause point.
    std::shared_ptr<fire_file_cue> ffc;
    std::shared_ptr<observable_collection<material_safety_group_item>> material_safety_groups;
    std::shared_ptr<observable_collection<position_safety_group_item>> position_safety_groups;
    // The pause point this item shows when it shows no cue.
    std::optional<fire_file_pause_point> ffpp;
    // The show time the page last gave; -1 until then.
    double firing_time = -1.0;
    std::uint32_t material_script_safety_group_flags = all_groups_enabled;
    std::uint32_t position_script_safety_group_flags = all_groups_enabled;

    // Position in the page's ordered list; stored without announcement.
    std::int32_t ordered_number() const { return ordered_number_; }
    void set_ordered_number(std::int32_t value) { ordered_number_ = value; }

    // The cue's time, else the pause point's.
    double time() const;
    double end_time() const;
    // When the unit must fire: the cue time for a switch, else the cue time less the lift time and
    // the firing pulse, never below 0.
    double fire_time() const;
    // The shown names of the groups the cue belongs to, joined by " | "; empty when none.
    std::string material_safety_group_assignments() const;
    std::string position_safety_group_assignments() const;
    // The cue belongs to a group that is switched off.
    bool safety_disabled() const;
    // Stores the show time and switches; announces "active_firing_state".
    void active_firing_update(double time_now, std::uint32_t material_flags, std::uint32_t position_flags);

private:
    std::int32_t ordered_number_ = 0;
};

}  // namespace Skorvan::DataModels
