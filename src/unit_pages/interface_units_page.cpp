/*
 * Carries a scan from the button press through port discovery, one detector per unheld port and
 * their verdicts to new units, and takes units out again on delete. The shared unit list, the page
 * list and held_ports_ change together: add_unit fills them in that order, and iu_delete_pressed
 * empties them. The buttons stay disabled from the press until the detectors are cleared, the
 * dialog ends without a retry, or no free port is left to scan. Asynchronous steps hold a weak
 * pointer to alive_ and do nothing once the page is gone.
 */
#include "unit_pages/interface_units_page.h"

#include "devices/brannock.h"
#include "devices/comms_constants.h"
#include "devices/terrowin.h"
#include "model/debug_log.h"
#include "platform/content_dialog_service.h"
#include "platform/serial_port_discovery.h"
#include "platform/ui_dispatcher.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace Skorvan {

namespace {

content_dialog_request no_interfaces_found_dialog()
{
    content_dialog_request request;
    request.title = "No interfaces found.";
    request.content = "Ensure that an interface unit is connected to a USB port.";
    request.primary_button_text = "Try again";
    request.close_button_text = "Close";
    return request;
}

}  // namespace

InterfaceUnitsPage::InterfaceUnitsPage(const debug_log& dbg_log, unit_protocol_mux& firing_units_mux,
                                       fsk_timecode_mux& fsk_mux, smpte_timecode_mux& smpte_mux,
                                       observable_collection<DataModels::interface_unit>& interface_units,
                                       interface_units_page_view_interface& view, unit_list_page_services services)
    : dbg_log(dbg_log),
      firing_units_mux(firing_units_mux),
      fsk_mux(fsk_mux),
      smpte_mux(smpte_mux),
      interface_units(interface_units),
      view_(view),
      services_(services),
      pages_(view)
{
    // These commands capture the bare page pointer, so the view may run them only while the page
    // lives.
    unit_list_commands commands;
    commands.scan_new = [this] { iu_scan_new_pressed(); };
    commands.delete_unit = [this] { iu_delete_pressed(); };
    commands.item_selected = [this](std::size_t index) { Nav_view_SelectionChanged(index); };
    view_.set_commands(std::move(commands));
    enable_ui_buttons();
}

InterfaceUnitsPage::~InterfaceUnitsPage()
{
    // Goes first, so that callbacks still pending find their weak pointer expired and return
    // before they touch a member.
    alive_.reset();
    ciu_detectors.clear();  // stops their ports; verdicts still posted are dropped
}

void InterfaceUnitsPage::destroy()
{
    throw std::logic_error("InterfaceUnitsPage lives as long as the application and cannot be destroyed");
}

void InterfaceUnitsPage::iu_scan_new_pressed()
{
    // Keeps a second scan or a delete from starting while this one runs. A retry from the dialog
    // goes straight to iu_scan_new_beginAsync, as the buttons are then still disabled.
    disable_ui_buttons();
    iu_scan_new_beginAsync();
}

void InterfaceUnitsPage::iu_scan_new_beginAsync()
{
    serial_port_discovery::discover_serial_portsAsync(dbg_log).then(
        services_.dispatcher, [this, alive = std::weak_ptr<bool>(alive_)](const serial_ports_collection& ports) {
            if (!alive.expired()) {
                ports_discovered(ports);
            }
        });
}

void InterfaceUnitsPage::ports_discovered(const serial_ports_collection& ports)
{
    if (ports.empty()) {
        show_no_interfaces_found();
        return;
    }
    std::vector<serial_port_device_info> free_ports;
    for (const auto& port : ports) {
        if (port_held(port.id)) {
            dbg_log.log("InterfaceUnitsPage: " + port.id + " belongs to a listed unit, not scanned");
        } else {
            free_ports.push_back(port);
        }
    }
    // Ports exist but listed units hold them all: with two ports and two listed units nothing is
    // left to listen on, so the scan ends without the dialog.
    if (free_ports.empty()) {
        enable_ui_buttons();
        return;
    }
    // detection_completed compares this count with the size of ciu_detectors, so every detector
    // has to be in the vector before the first verdict is handled.
    ciu_detectors_completed = 0;
    ciu_detectors.reserve(free_ports.size());
    for (auto& port : free_ports) {
        ciu_detectors.push_back(std::make_unique<ciu_detector>(dbg_log, *this, std::move(port), services_.dispatcher));
    }
}

// Not waited for: the buttons stay disabled until the user answers.
void InterfaceUnitsPage::show_no_interfaces_found()
{
    services_.dialogs.show(no_interfaces_found_dialog(),
                           [this, alive = std::weak_ptr<bool>(alive_)](content_dialog_result result) {
                               if (alive.expired()) {
                                   return;
                               }
                               // Any result other than the primary button, such as a dismissed
                               // dialog, ends the scan and gives the buttons back.
                               if (result == content_dialog_result::primary) {
                                   iu_scan_retry();
                               } else {
                                   iu_scan_close();
                               }
                           });
}

void InterfaceUnitsPage::detection_completed(const serial_port_device_info& port, std::int32_t unit_type, std::uint16_t,
                                             std::uint32_t, std::optional<std::string>)
{
    // Between scans both numbers are 0, and 0 >= 0 drops the verdict. The same test drops one that
    // comes after the last was counted but before detectors_done has run.
    if (ciu_detectors_completed >= ciu_detectors.size()) {
        return;  // no detector of a scan in progress speaks
    }
    // A unit that cannot be made must not stop the count: if the exception left here, the scan
    // would never complete and the buttons would stay disabled.
    try {
        add_unit(port, unit_type);
    } catch (const std::exception& e) {
        dbg_log.log("InterfaceUnitsPage: no unit made for " + port.id + ": " + e.what());
    }
    ++ciu_detectors_completed;
    // With three detectors, the first two verdicts leave the count at 1 and 2; the third makes it
    // 3 and posts the clean-up.
    if (ciu_detectors_completed == ciu_detectors.size()) {
        // The detectors go only once the last one's verdict call has returned.
        services_.dispatcher.post(ui_dispatcher::priority::normal, [this, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired()) {
                detectors_done();
            }
        });
    }
}

void InterfaceUnitsPage::detectors_done()
{
    ciu_detectors.clear();
    ciu_detectors_completed = 0;
    enable_ui_buttons();
}

void InterfaceUnitsPage::add_unit(const serial_port_device_info& port, std::int32_t unit_type)
{
    std::shared_ptr<DataModels::interface_unit> unit;
    if (unit_type == comms_constants::COMMS_UNIT_TYPE_BRANNOCK) {
        unit = std::make_shared<DataModels::brannock>(dbg_log, port, firing_units_mux, services_.dispatcher);
    } else if (unit_type == comms_constants::COMMS_UNIT_TYPE_TERROWIN) {
        // Registers with both timecode clocks here, before its item shows. Its replies land on
        // pool threads; its changes are announced on the UI thread, where the list relays them.
        unit = std::make_shared<DataModels::terrowin>(dbg_log, port, fsk_mux, smpte_mux, waitable_time_source::system(),
                                                      wall_time_source::system(), &services_.dispatcher);
    } else {
        dbg_log.log("InterfaceUnitsPage: " + port.id + ": no interface unit (" + std::to_string(unit_type) + ")");
        return;
    }
    // The unit is listed before its page is made, so a failure in the page factory has to be
    // undone below.
    interface_units.add(unit);
    try {
        pages_.append(services_.device_pages.make_interface_unit_page(unit));
    } catch (...) {
        // A unit without a page could never be deleted: it goes again at once.
        interface_units.remove(unit);
        unit->destroy();
        throw;
    }
    // Recorded only after the page exists: a unit that was rolled back leaves its port free for
    // the next scan.
    held_ports_.push_back({unit, port.id});
}

bool InterfaceUnitsPage::port_held(const std::string& port_id) const
{
    return std::any_of(held_ports_.begin(), held_ports_.end(), [&](const held_port& held) { return held.port_id == port_id; });
}

void InterfaceUnitsPage::Nav_view_SelectionChanged(std::optional<std::size_t> selected)
{
    pages_.show_selected(selected);
}

void InterfaceUnitsPage::iu_delete_pressed()
{
    // Held until the unit's destroy has returned: that call ends every report into the page.
    const auto page = pages_.take_selected_for_delete(services_.dialogs);
    if (!page) {
        return;
    }
    // Fetched before the page is destroyed, because the unit is still needed to find its port
    // entry and to leave the shared list.
    const auto unit = page->unit_page->get_interface_unit();
    page->contract->destroy();
    // Frees the port for later scans; without this, port_held would go on leaving it out.
    std::erase_if(held_ports_, [&](const held_port& held) { return held.unit == unit; });
    if (unit) {
        // Leaves the shared list before it is destroyed, so that no reader of the list finds a
        // destroyed unit there.
        interface_units.remove(unit);
        unit->destroy();
    }
}

}  // namespace Skorvan
