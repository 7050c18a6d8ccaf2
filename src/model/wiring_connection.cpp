/*
 * Holds the parts of a wiring connection that do more than store a value: setters that also
 * announce a property derived from the one they change, display values, and the matching against
 * cues. Matching reads the stored copies and the candidate only, and changes neither.
 */
#include "model/wiring_connection.h"

#include "model/angle_helper.h"
#include "model/number_formatter.h"

namespace Skorvan::DataModels {

void wiring_connection::set_using_descriptive_angles(bool value)
{
    // The derived property is announced only when set_property returns true, and after the value
    // itself.
    if (set_property(using_descriptive_angles_, value, "using_descriptive_angles")) {
        OnPropertyChanged("descriptive_angle");
    }
}

void wiring_connection::set_firing_address(std::uint16_t value)
{
    if (set_property(firing_address_, value, "firing_address")) {
        OnPropertyChanged("firing_address_display");
    }
}

void wiring_connection::set_printed(bool value)
{
    if (set_property(printed_, value, "printed")) {
        OnPropertyChanged("printed_state");
    }
}

void wiring_connection::set_cue_terminal(std::int32_t value)
{
    if (set_property(cue_terminal_, value, "cue_terminal")) {
        OnPropertyChanged("cue_terminal_display");
    }
}

// Terminal 0 shows as 1; 2147483647 shows as -2147483648.
std::int32_t wiring_connection::cue_terminal_display() const
{
    // Wraps rather than overflows for a corrupt terminal number.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(cue_terminal_) + 1U);
}

std::string wiring_connection::descriptive_angle() const
{
    return using_descriptive_angles_ ? angle_helper::descriptive_angle(angle_) : general_number_text(angle_);
}

bool wiring_connection::matches(const cue& candidate) const
{
    const auto& where = candidate.position();
    const auto& material = candidate.material();
    // A cue lacking a position or a material matches nothing, and neither may be dereferenced
    // below.
    if (!where || !material) {
        return false;
    }
    // The angle is compared without tolerance, so 45 and 45.0001 differ. Firing address, terminal
    // and printed state are left out, since they describe the wiring and not the cue.
    return wiring_group_ == where->wiring_group() && angle_ == candidate.angle() &&
           position_name_ == where->position_name() && material_guid_ == material->guid() &&
           material_calibre_ == material->calibre() && material_shots_ == material->shots() &&
           material_type_ == material->type() && material_description_ == material->description() &&
           material_label_description_ == material->label_description() &&
           material_part_number_ == material->part_number();
}

}  // namespace Skorvan::DataModels
