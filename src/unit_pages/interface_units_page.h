#pragma once

// The top page "Interface units": it finds interface units on the serial ports, makes a model and
// a device page for each unit found, lists them and shows the chosen unit's page, and deletes
// units. The models go into the shared interface-unit list that the firing page also reads.
//
// A scan lists the candidate ports, leaves out those a listed unit holds (ports open
// exclusively, so their detectors could only time out) and listens on each of the others for one
// second; each verdict that names a control or timecode interface unit adds that unit. Everything
// runs on the UI thread.

#include "devices/ciu_detector.h"
#include "model/observable_collection.h"
#include "platform/serial_ports_collection.h"
#include "platform/ui_interface.h"
#include "unit_pages/device_page_list.h"
#include "unit_pages/interface_units_page_view_interface.h"
#include "unit_pages/unit_list_page_services.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {

class debug_log;
class fsk_timecode_mux;
class smpte_timecode_mux;
class unit_protocol_mux;

namespace DataModels {
class interface_unit;
}

class InterfaceUnitsPage final : public ui_interface, public ciu_detector_result_interface {
public:
    InterfaceUnitsPage(const debug_log& dbg_log, unit_protocol_mux& firing_units_mux, fsk_timecode_mux& fsk_mux,
                       smpte_timecode_mux& smpte_mux, observable_collection<DataModels::interface_unit>& interface_units,
                       interface_units_page_view_interface& view, unit_list_page_services services);
    ~InterfaceUnitsPage() override;
    InterfaceUnitsPage(const InterfaceUnitsPage&) = delete;
    InterfaceUnitsPage& operator=(const InterfaceUnitsPage&) = delete;

    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return {}; }
    void becomes_active() override { pages_.shown_becomes_active(); }
    void becomes_inactive() override { pages_.shown_becomes_inactive(); }
    // The page lives as long as the application: throws std::logic_error.
    void destroy() override;

    // One verdict per detector of the scan, on the UI thread.
    void detection_completed(const serial_port_device_info& port, std::int32_t unit_type, std::uint16_t firmware_version,
                             std::uint32_t serial, std::optional<std::string> name) override;

    // The user's acts.
    void iu_scan_new_pressed();
    void iu_delete_pressed();
    // No selected item (the view may report one while an item goes): nothing happens.
    void Nav_view_SelectionChanged(std::optional<std::size_t> selected);

private:
    struct held_port {
        std::shared_ptr<DataModels::interface_unit> unit;
        std::string port_id;
    };

    void disable_ui_buttons() { view_.set_ui_buttons_enabled(false); }
    void enable_ui_buttons() { view_.set_ui_buttons_enabled(true); }
    void iu_scan_new_beginAsync();
    void iu_scan_retry() { iu_scan_new_beginAsync(); }
    void iu_scan_close() { enable_ui_buttons(); }
    void ports_discovered(const serial_ports_collection& ports);
    void show_no_interfaces_found();
    void detectors_done();
    void add_unit(const serial_port_device_info& port, std::int32_t unit_type);
    bool port_held(const std::string& port_id) const;

    const debug_log& dbg_log;
    unit_protocol_mux& firing_units_mux;
    fsk_timecode_mux& fsk_mux;
    smpte_timecode_mux& smpte_mux;
    observable_collection<DataModels::interface_unit>& interface_units;
    interface_units_page_view_interface& view_;
    unit_list_page_services services_;

    // The detectors of the scan in progress; empty when no scan listens.
    std::vector<std::unique_ptr<ciu_detector>> ciu_detectors;
    std::size_t ciu_detectors_completed = 0;
    device_page_list<DataModels::interface_unit_page_interface> pages_;
    std::vector<held_port> held_ports_;

    // Work posted or awaited by the page checks this before touching it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Skorvan
