/*
 * Keeps the list of firing units and their pages in step with what a scan finds. Pressing scan
 * collects the addresses without a page and starts run_scan, whose reports come back through
 * scan_relay. Each accepted status is matched to a listed unit or makes a new one, and its page is
 * inserted by address. scan_finished then returns the buttons to idle. Deleting goes the other
 * way, page first and then unit.
 */
#include "unit_pages/firing_units_page.h"

#include "devices/comms_constants.h"
#include "devices/firing_unit.h"
#include "devices/quellix.h"
#include "devices/vantor.h"
#include "model/debug_log.h"
#include "platform/content_dialog_service.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace Skorvan {

namespace {

constexpr const char* beginning_scan_text = "Beginning scan...";
constexpr const char* scanning_text = "Scanning UA: ";
constexpr const char* stopping_text = "Stopping...";
constexpr const char* total_found_text = "Total found: ";

bool is_vantor(std::int32_t type)
{
    return type == comms_constants::COMMS_UNIT_TYPE_VANTOR;
}

bool is_firing_unit_model(std::int32_t type)
{
    return type == comms_constants::COMMS_UNIT_TYPE_VANTOR || type == comms_constants::COMMS_UNIT_TYPE_QUELLIX;
}

// Every type other than vantor is compared with quellix, so the type must have passed
// is_firing_unit_model first, as new_unit_detected sees to.
bool same_model(const DataModels::firing_unit& unit, std::int32_t type)
{
    return is_vantor(type) ? dynamic_cast<const DataModels::vantor*>(&unit) != nullptr
                           : dynamic_cast<const DataModels::quellix*>(&unit) != nullptr;
}

}  // namespace

// Forwards the scan's calls while the page lives. The scan holds it, not the page.
class FiringUnitsPage::scan_relay final : public unit_detected_interface {
public:
    explicit scan_relay(FiringUnitsPage& page) : page_(&page) {}

    void new_unit_detected(const comms_constants::comms_status& status) override
    {
        if (page_ != nullptr) {
            page_->new_unit_detected(status);
        }
    }
    void current_unit_scanning(std::uint16_t unit_address) override
    {
        if (page_ != nullptr) {
            page_->current_unit_scanning(unit_address);
        }
    }

    // Null once the page is destroyed, so run_scan must test it before reporting the end of a
    // scan.
    FiringUnitsPage* page() const { return page_; }
    void page_gone() { page_ = nullptr; }

private:
    FiringUnitsPage* page_;  // UI thread only
};

FiringUnitsPage::FiringUnitsPage(const debug_log& dbg_log, unit_protocol_mux& firing_unit_mux,
                                 observable_collection<DataModels::firing_unit>& firing_units,
                                 firing_units_page_view_interface& view, unit_list_page_services services)
    : dbg_log(dbg_log),
      firing_unit_mux(firing_unit_mux),
      firing_units(firing_units),
      view_(view),
      services_(services),
      pages_(view),
      relay_(std::make_shared<scan_relay>(*this))
{
    // The commands capture this without owning it, so they are valid only while the page lives.
    unit_list_commands commands;
    commands.scan_new = [this] { fu_scan_new_pressed(); };
    commands.scan_stop = [this] { fu_scan_stop_pressed(); };
    commands.delete_unit = [this] { fu_delete_pressed(); };
    commands.item_selected = [this](std::size_t index) { Nav_view_SelectionChanged(index); };
    view_.set_commands(std::move(commands));
    view_.set_progress_panel_visible(false);
    view_.set_progress_ring_active(false);
    view_.set_scan_stop_enabled(false);
    set_idle_buttons(true);
}

FiringUnitsPage::~FiringUnitsPage()
{
    // The relay is cut before the stop request, because stop callbacks run inside request_stop and
    // a report from one must not reach a page being destroyed.
    relay_->page_gone();
    cancellation_source.request_stop();
}

void FiringUnitsPage::destroy()
{
    throw std::logic_error("FiringUnitsPage lives as long as the application and cannot be destroyed");
}

// Scanning and deleting are switched together, so the delete button is off while the addresses
// chosen at the start of a scan are being probed.
void FiringUnitsPage::set_idle_buttons(bool idle)
{
    view_.set_scan_new_enabled(idle);
    view_.set_delete_enabled(idle);
}

void FiringUnitsPage::fu_scan_new_pressed()
{
    if (scanning_) {
        return;
    }
    set_idle_buttons(false);
    auto addresses = addresses_without_page();
    // With a page for every supported address there is nothing to probe, so the buttons come back
    // and the progress panel is never shown.
    if (addresses.empty()) {
        set_idle_buttons(true);
        return;
    }
    view_.set_progress_panel_visible(true);
    view_.set_progress_text(beginning_scan_text);
    view_.set_progress_ring_active(true);
    // A stop source that has been stopped stays stopped; without a fresh one, the scan after a
    // stopped one would begin already cancelled.
    cancellation_source = std::stop_source();
    view_.set_scan_stop_enabled(true);
    // The flag and the counters are set before run_scan is called, so they are ready even if the
    // first report arrives during that call.
    scanning_ = true;
    scan_probed_ = 0;
    scan_total_ = addresses.size();
    run_scan(relay_, dbg_log, firing_unit_mux, std::move(addresses), cancellation_source.get_token(), services_.dispatcher);
}

// The scan's references outlive it: the log and the multiplexer belong to the main page, and the
// relay is held here.
completion<void> FiringUnitsPage::run_scan(std::shared_ptr<scan_relay> relay, const debug_log& dbg_log,
                                           unit_protocol_mux& mux, std::vector<std::uint16_t> addresses,
                                           std::stop_token cancellation, executor& ui)
{
    // The coroutine is static and works only on its parameters. It owns the relay and the
    // addresses, so the page may be destroyed while a probe is awaited.
    try {
        co_await unit_detector::scan(dbg_log, *relay, mux, std::move(addresses), cancellation, ui).resume_on(ui);
    } catch (const std::exception& e) {
        dbg_log.log(std::string("FiringUnitsPage: scan failed: ") + e.what());
    }
    // Reached after a normal end, a stop or a caught failure alike, so the buttons return to idle
    // in each of these cases.
    if (FiringUnitsPage* page = relay->page()) {
        page->scan_finished();
    }
}

void FiringUnitsPage::scan_finished()
{
    scanning_ = false;
    view_.set_progress_panel_visible(false);
    view_.set_progress_ring_active(false);
    view_.set_scan_stop_enabled(false);
    set_idle_buttons(true);
}

std::vector<std::uint16_t> FiringUnitsPage::addresses_without_page() const
{
    std::vector<std::uint16_t> addresses;
    // With 256 supported addresses and pages for 0 and 2, this returns 254 addresses beginning 1,
    // 3, 4. A unit that is in the shared list but has no page is probed too, and unit_for then
    // reuses it.
    for (std::uint16_t address = 0; address < comms_constants::unit_addresses_supported; ++address) {
        if (!page_of_address(address)) {
            addresses.push_back(address);
        }
    }
    return addresses;
}

std::optional<std::size_t> FiringUnitsPage::page_of_address(std::uint16_t unit_address) const
{
    // The index holds only until pages_ next changes. Callers test the optional and not the
    // number, so a page at index 0 counts as found.
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const auto unit = pages_[i].unit_page->get_firing_unit();
        if (unit && unit->unit_address() == unit_address) {
            return i;
        }
    }
    return std::nullopt;
}

// A full scan takes minutes: the text says how far it has come, and the total shows from the
// first probe, so a scan that has found nothing yet says so.
void FiringUnitsPage::current_unit_scanning(std::uint16_t unit_address)
{
    // Counted before the text is built, so the first probe reads 1. The total below covers the
    // whole shared list, including units found by earlier scans.
    ++scan_probed_;
    view_.set_progress_text(scan_progress_text(unit_address, scan_probed_, scan_total_));
    view_.set_total_text(total_found_text + std::to_string(firing_units.size()));
}

std::string FiringUnitsPage::scan_progress_text(std::uint16_t unit_address, std::size_t probed, std::size_t total)
{
    // The two numbers drift apart when addresses are skipped: address 9 as the third probe of 250
    // gives "Scanning UA: 10 - 3 of 250".
    return scanning_text + std::to_string(unit_address + 1) + " - " + std::to_string(probed) + " of " + std::to_string(total);
}

void FiringUnitsPage::new_unit_detected(const comms_constants::comms_status& status)
{
    if (!is_firing_unit_model(status.type)) {
        dbg_log.log("FiringUnitsPage: UA " + std::to_string(status.unit_address) + " is no firing unit (type " +
                    std::to_string(status.type) + ")");
        return;
    }
    if (page_of_address(status.unit_address)) {
        return;  // listed already
    }
    const auto unit = unit_for(status);
    if (!unit) {
        return;
    }
    auto page = services_.device_pages.make_firing_unit_page(unit);
    // Starts at the end, so a unit with the highest address is appended. With pages at 1, 4 and 9,
    // address 6 stops at index 2 and goes before 9, while address 12 stops nowhere and goes to
    // index 3.
    std::size_t before = pages_.size();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].contract->get_sort_value() >= status.unit_address) {
            before = i;
            break;
        }
    }
    pages_.insert(before, std::move(page));
}

// The listed unit of that address, or a new one made from the status and appended to the list.
std::shared_ptr<DataModels::firing_unit> FiringUnitsPage::unit_for(const comms_constants::comms_status& status)
{
    if (auto listed = DataModels::firing_unit::find_firing_unit(firing_units, status.unit_address)) {
        // A unit of the other model keeps its place in the list; null tells the caller to make no
        // page.
        if (!same_model(*listed, status.type)) {
            dbg_log.log("FiringUnitsPage: UA " + std::to_string(status.unit_address) +
                        " answered as another model than the unit listed there; nothing added");
            return nullptr;
        }
        return listed;
    }
    std::shared_ptr<DataModels::firing_unit> unit;
    if (is_vantor(status.type)) {
        unit = std::make_shared<DataModels::vantor>(dbg_log, status.unit_address, firing_unit_mux, services_.dispatcher);
    } else {
        unit = std::make_shared<DataModels::quellix>(dbg_log, status.unit_address, firing_unit_mux, services_.dispatcher);
    }
    // A status too short for the model leaves its fields for the first full poll.
    if (!unit->status_update(status.raw_status)) {
        dbg_log.log("FiringUnitsPage: UA " + std::to_string(status.unit_address) + ": scan status not applied");
    }
    // The unit is listed even if its scan status was not applied, and before its page is made.
    firing_units.add(unit);
    return unit;
}

void FiringUnitsPage::fu_scan_stop_pressed()
{
    if (!scanning_) {
        return;
    }
    // This only asks for the end. scanning_ stays true and the idle buttons stay off until
    // scan_finished, so no second scan can start beside the one winding down.
    cancellation_source.request_stop();
    view_.set_progress_text(stopping_text);
    view_.set_progress_ring_active(false);
}

void FiringUnitsPage::Nav_view_SelectionChanged(std::optional<std::size_t> selected)
{
    pages_.show_selected(selected);
}

void FiringUnitsPage::fu_delete_pressed()
{
    // Held until the unit's destroy has returned: that call ends every report into the page.
    const auto page = pages_.take_selected_for_delete(services_.dialogs);
    // Empty when the list gave up no page; nothing has been changed then.
    if (!page) {
        return;
    }
    // The unit is fetched first because it is reached through the page. This pointer also keeps it
    // alive between its removal from the list and its destroy call.
    const auto unit = page->unit_page->get_firing_unit();
    page->contract->destroy();
    if (unit) {
        firing_units.remove(unit);
        unit->destroy();
    }
}

}  // namespace Skorvan
