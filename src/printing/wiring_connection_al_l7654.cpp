#include "printing/wiring_connection_al_l7654.h"

#include <string>

namespace Skorvan {

void wiring_connection_al_l7654::set_data(const DataModels::wiring_connection& connection)
{
    set_text("position_name", connection.position_name());
    // The descriptive text when the show uses descriptive angles, else the degrees.
    set_text("descriptive_angle", connection.descriptive_angle());
    // Stored 0-based, shown 1-based.
    set_text("firing_address", std::to_string(connection.firing_address_display()));
    set_text("cue_terminal", std::to_string(connection.cue_terminal_display()));
    set_text("material_part_number", connection.material_part_number());
    set_text("material_label_description", connection.material_label_description());
    set_text("calibre", calibre_text(connection.material_calibre()));
    set_text("shots", number_text(connection.material_shots()));
    set_text("type", connection.material_type());
}

}  // namespace Skorvan
