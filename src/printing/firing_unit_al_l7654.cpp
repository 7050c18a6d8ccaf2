#include "printing/firing_unit_al_l7654.h"

namespace Skorvan {

void firing_unit_al_l7654::set_data(const DataModels::wiring_firing_unit& unit, const std::string& show_description)
{
    set_text("model", unit.firing_unit_model());
    // The position line names the unit's wiring group: where the crew places the unit.
    set_text("position", unit.wiring_group);
    set_text("show_description", show_description);
    set_text("firing_address", std::to_string(unit.firing_address_display()));
}

}  // namespace Skorvan
