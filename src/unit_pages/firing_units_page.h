#pragma once

// The top page "Firing units": it scans the unit addresses through the shared firing-unit
// multiplexer (and so through every connected control interface unit), makes a vantor or quellix
// model and a device page for each unit that answers, keeps the models in the shared firing-unit
// list and lists their pages in ascending unit address. A scan probes only the addresses without
// a page and can be stopped; the probe in progress finishes first. Everything runs on the UI
// thread, the scan's steps included.

#include "devices/unit_detector.h"
#include "model/observable_collection.h"
#include "platform/ui_interface.h"
#include "unit_pages/device_page_list.h"
#include "unit_pages/firing_units_page_view_interface.h"
#include "unit_pages/unit_list_page_services.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace Skorvan {

class debug_log;
class executor;
class unit_protocol_mux;

namespace DataModels {
class firing_unit;
}

class FiringUnitsPage final : public ui_interface, public unit_detected_interface {
public:
    FiringUnitsPage(const debug_log& dbg_log, unit_protocol_mux& firing_unit_mux,
                    observable_collection<DataModels::firing_unit>& firing_units, firing_units_page_view_interface& view,
                    unit_list_page_services services);
    ~FiringUnitsPage() override;
    FiringUnitsPage(const FiringUnitsPage&) = delete;
    FiringUnitsPage& operator=(const FiringUnitsPage&) = delete;

    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return {}; }
    void becomes_active() override { pages_.shown_becomes_active(); }
    void becomes_inactive() override { pages_.shown_becomes_inactive(); }
    // The page lives as long as the application: throws std::logic_error.
    void destroy() override;

    // The scan's calls, on the UI thread.
    void current_unit_scanning(std::uint16_t unit_address) override;
    void new_unit_detected(const comms_constants::comms_status& status) override;

    // "Scanning UA: 5 - 5 of 256": the address shown from 1, and the probes of this scan.
    static std::string scan_progress_text(std::uint16_t unit_address, std::size_t probed, std::size_t total);

    // The user's acts.
    void fu_scan_new_pressed();
    void fu_scan_stop_pressed();
    void fu_delete_pressed();
    // No selected entry (the view may report one while an entry goes): nothing happens.
    void Nav_view_SelectionChanged(std::optional<std::size_t> selected);

private:
    class scan_relay;

    static completion<void> run_scan(std::shared_ptr<scan_relay> relay, const debug_log& dbg_log, unit_protocol_mux& mux,
                                     std::vector<std::uint16_t> addresses, std::stop_token cancellation, executor& ui);
    void scan_finished();
    std::vector<std::uint16_t> addresses_without_page() const;
    std::optional<std::size_t> page_of_address(std::uint16_t unit_address) const;
    std::shared_ptr<DataModels::firing_unit> unit_for(const comms_constants::comms_status& status);
    void set_idle_buttons(bool idle);

    const debug_log& dbg_log;
    unit_protocol_mux& firing_unit_mux;
    observable_collection<DataModels::firing_unit>& firing_units;
    firing_units_page_view_interface& view_;
    unit_list_page_services services_;

    // Of the last scan started.
    std::stop_source cancellation_source;
    bool scanning_ = false;
    // Of the scan running: the addresses probed so far and the addresses it probes.
    std::size_t scan_probed_ = 0;
    std::size_t scan_total_ = 0;
    device_page_list<DataModels::firing_unit_page_interface> pages_;
    // The scan in flight reports through this; it lets go of the page when the page goes.
    std::shared_ptr<scan_relay> relay_;
};

}  // namespace Skorvan
