#pragma once

// Builds the five top pages of the main page, each with the shared objects its constructor takes.
// The application's factory makes the real pages; a page test passes one that records what each
// page was given.

#include "model/debug_log.h"
#include "model/material_db.h"
#include "model/material_safety_group_item.h"
#include "model/observable_collection.h"
#include "model/position_safety_group_item.h"
#include "platform/navigation_host.h"
#include "unit_pages/calibration_activation.h"
#include "placement_surface/clipboard_list.h"

namespace Skorvan {

class unit_protocol_mux;
class fsk_timecode_mux;
class smpte_timecode_mux;

namespace DataModels {
class application_settings;
class interface_unit;
class firing_unit;
}  // namespace DataModels

using interface_unit_list = observable_collection<DataModels::interface_unit>;
using firing_unit_list = observable_collection<DataModels::firing_unit>;

class top_page_factory {
public:
    virtual ~top_page_factory() = default;

    // Each returns the page's contract and widget; a page that cannot be built throws.
    virtual navigation_page build_interface_units_page(debug_log& dbg_log, DataModels::calibration_activation& calib_activation,
                                                       unit_protocol_mux& firing_units_mux, fsk_timecode_mux& fsk_mux,
                                                       smpte_timecode_mux& smpte_mux, interface_unit_list& interface_units) = 0;
    virtual navigation_page build_firing_units_page(debug_log& dbg_log, DataModels::calibration_activation& calib_activation,
                                                    unit_protocol_mux& firing_units_mux, firing_unit_list& firing_units) = 0;
    virtual navigation_page build_script_editing_page(
        debug_log& dbg_log, observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults,
        observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults,
        DataModels::material_db& material, DataModels::application_settings& app_settings, clipboard_list& clipboard) = 0;
    virtual navigation_page build_firing_page(debug_log& dbg_log, DataModels::application_settings& app_settings,
                                              unit_protocol_mux& firing_units_mux, firing_unit_list& firing_units,
                                              interface_unit_list& interface_units, fsk_timecode_mux& fsk_mux,
                                              smpte_timecode_mux& smpte_mux) = 0;
    virtual navigation_page build_app_settings_page(debug_log& dbg_log, DataModels::calibration_activation& calib_activation,
                                                    DataModels::application_settings& app_settings) = 0;
};

}  // namespace Skorvan
