#pragma once

#include "model/bindable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// What one scheduled cue fires, where and when: as designed (a cue's `original`) or as the firing
// page uses it after adjustments (its `changes`). Members are stored in the order declared here,
// the plain fields first, then `firing_address` and `cue`.
class fire_file_cue_content : public bindable {
public:
    fire_file_cue_content() = default;

    double cue_time = 0.0;
    std::optional<std::string> material_guid;
    std::optional<std::string> material_part_number;
    // A switch fires at its cue time, with no lift time.
    bool material_is_switch = false;
    std::optional<std::string> material_label_description;
    std::optional<std::string> material_description;
    std::optional<std::string> material_type;
    double material_calibre = 0.0;
    double material_shots = 0.0;
    double material_duration = 0.0;
    double material_lift_time = 0.0;
    std::uint32_t material_safety_group_assignments = 0;
    std::uint32_t position_safety_group_assignments = 0;
    double angle = 0.0;
    std::optional<std::string> position_name;
    std::optional<std::string> wiring_group;
    std::optional<std::string> hint;

    // Firing unit address, 0-based.
    std::uint16_t firing_address() const { return firing_address_; }
    // Cue terminal on that unit, 0-based.
    std::int32_t cue() const { return cue_; }
    void set_firing_address(std::uint16_t value) { set_property(firing_address_, value, "firing_address"); }
    void set_cue(std::int32_t value) { set_property(cue_, value, "cue"); }

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);

    // 1-based, as shown; the address wraps as an unsigned 16-bit value.
    std::uint16_t firing_address_display() const { return static_cast<std::uint16_t>(firing_address_ + 1U); }
    std::int32_t cue_display() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(cue_) + 1U); }

private:
    std::uint16_t firing_address_ = 0;
    std::int32_t cue_ = 0;
};

}  // namespace Skorvan::DataModels
