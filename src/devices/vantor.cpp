/*
 * Sets up a radio firing unit with the vantor status layout and refines the inherited battery
 * summary: the base class fills the result first, then two of its fields are replaced, each under
 * its own condition.
 */
#include "devices/vantor.h"

#include "model/number_formatter.h"

namespace Skorvan::DataModels {

namespace {

constexpr char32_t load_test_glyph = U'\uE95E';

}  // namespace

vantor::vantor(const debug_log& dbg_log, std::uint16_t unit_address, unit_protocol_mux& firing_unit_mux,
               ui_dispatcher& dispatcher, const monotonic_time_source& clock)
    : radio_firing_unit(dbg_log, unit_address, firing_unit_mux, dispatcher, vantor_status_layout, clock)
{
}

battery_quality_result vantor::battery_quality_result_get() const
{
    battery_quality_result result = firing_unit::battery_quality_result_get();
    // A zero counter or an invalid voltage leaves the base class's text standing.
    if (supply_voltage_valid() && battery_test_counter() != 0) {
        result.battery_quality_level = general_number_text(supply_voltage_percent()) + "%";
    }
    if (load_test_counter() != 0) {
        result.load_test_quality_glyph = glyph_text(load_test_glyph);
    }
    return result;
}

}  // namespace Skorvan::DataModels
