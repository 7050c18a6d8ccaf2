// Arming and disarming. Arming walks the interface units, checks the show against the units,
// then clears, uploads and sends the safety groups of each firing unit; every failure asks the
// operator. It works on copies of the unit lists, the show and the remaps taken when it starts,
// and stops at once, sending nothing more, when the system is disarmed meanwhile.

#include "firing/firing_page.h"
#include "firing/firing_unit_schedule.h"
#include "firing/firing_unit_schedule_upload.h"

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Skorvan {
namespace {

using DataModels::firing_unit;
using DataModels::interface_unit;

constexpr std::int32_t clear_timeout_ms = 500;
constexpr std::int32_t clear_attempts = 3;

std::string ua(const firing_unit& unit) { return "Unit address (UA): " + std::to_string(unit.unit_address() + 1U); }

// "1 failed cue", "2 failed cues".
std::string counted(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

content_dialog_request retry_abort(std::string title, std::string content)
{
    return {std::move(title), std::move(content), "Retry", "Abort", ""};
}

// Step B: "Abort" or close ("Ignore").
content_dialog_request show_warning(std::string title, std::string content)
{
    return {std::move(title), std::move(content), "Abort", "", "Ignore"};
}

content_dialog_request retry_abort_ignore(std::string title, std::string content)
{
    return {std::move(title), std::move(content), "Retry", "Abort", "Ignore"};
}

// The warnings that end arming unless the operator explicitly goes on: no close button, so
// dismissing aborts.
content_dialog_request abort_or_ignore(std::string title, std::string content)
{
    return {std::move(title), std::move(content), "Abort", "Ignore", ""};
}

std::string unit_address_list(const std::set<std::uint16_t>& unit_addresses)
{
    std::string list;
    for (const auto address : unit_addresses) {
        list += (list.empty() ? "" : ", ") + std::to_string(address + 1U);
    }
    return list;
}

}  // namespace

struct FiringPage::arming_run {
    std::uint64_t disarm_count = 0;
    std::vector<std::shared_ptr<interface_unit>> interface_units;
    std::vector<std::shared_ptr<firing_unit>> firing_units;
    std::shared_ptr<DataModels::fire_file> fire_file;
    std::vector<std::shared_ptr<DataModels::cue_remap_entry>> remaps;
    std::map<const firing_unit*, firing_unit_schedule> schedules;
    std::map<const firing_unit*, bool> complete;
};

bool FiringPage::arming_cancelled(const arming_run& run) const { return disarm_count_.load() != run.disarm_count; }

completion<content_dialog_result> FiringPage::ask(content_dialog_request request)
{
    co_return co_await dialogs_.show_async(std::move(request));
}

void FiringPage::on_arm_disarm_button_pressed()
{
    // A press while arming runs stops it: the operator wants the system safe, not a second run.
    if (arming_ || system_armed_) {
        system_disarm();
    } else {
        system_arm();
    }
}

void FiringPage::on_arm_button_enable_toggled()
{
    bool running = false;
    {
        const std::lock_guard lock(script_state_lock_);
        running = script_firing_clock_ && script_firing_clock_->time_get().rate > 0.0;
    }
    ui_controls_state_set(running);
}

completion<void> FiringPage::check_state_pressed()
{
    if (view_) {
        view_->set_enabled("check_state", false);
    }
    for (const auto& entry : std::vector(firing_units_test_data_.items())) {
        co_await entry->firing_unit_state->status_update().resume_on(ui_);
    }
    if (view_) {
        view_->set_enabled("check_state", !arming_);
    }
}

void FiringPage::system_arm_stages_begin(std::string title, double stages)
{
    system_arm_disarm_stage_title_ = std::move(title);
    system_arm_disarm_stages_ = stages;
    system_arm_disarm_stage_ = 0.0;
    overall_state_update();
}

void FiringPage::system_arm_stages_next()
{
    system_arm_disarm_stage_ += 1.0;
    overall_state_update();
}

void FiringPage::system_arm_stages_done()
{
    system_arm_disarm_stages_ = -1.0;
    overall_state_update();
}

completion<void> FiringPage::system_arm()
{
    if (arming_ || system_armed_) {
        co_return;
    }
    arming_ = true;
    arming_run run;
    run.disarm_count = disarm_count_.load();
    run.interface_units = interface_units.items();
    run.firing_units = firing_units.items();
    run.fire_file = firing_file_;
    run.remaps = cue_remap_list_->items();
    ui_controls_state_set(false);
    const bool armed = co_await system_arm_run(run).resume_on(ui_);
    if (arming_cancelled(run)) {
        co_return;  // the disarm has already put everything right
    }
    arming_ = false;
    if (!armed) {
        system_arm_stages_done();
    }
    ui_controls_state_set(false);
}

completion<bool> FiringPage::system_arm_run(arming_run& run)
{
    system_arm_stages_begin("ARMING", static_cast<double>(run.firing_units.size() + run.interface_units.size()));
    system_armed_arm_packets_allowed_ = false;
    if (!co_await arm_interface_units(run).resume_on(ui_) || arming_cancelled(run)) {
        co_return false;
    }
    if (!system_armed_arm_packets_allowed_) {
        auto asked = ask(abort_or_ignore("Arming", "No control interface unit allows arming.\n"
                                                   "The firing units will not be armed."));
        const auto go_on = co_await asked.resume_on(ui_);
        if (arming_cancelled(run) || go_on != content_dialog_result::secondary) {
            co_return false;
        }
    } else if (!co_await arm_show_check(run).resume_on(ui_) || arming_cancelled(run)) {
        co_return false;
    }
    if (!co_await arm_remap_check(run).resume_on(ui_) || arming_cancelled(run)) {
        co_return false;
    }
    for (const auto& unit : run.firing_units) {
        if (!co_await arm_firing_unit(run, unit).resume_on(ui_) || arming_cancelled(run)) {
            co_return false;
        }
        system_arm_stages_next();
    }
    if (!co_await arm_incomplete_check(run).resume_on(ui_) || arming_cancelled(run)) {
        co_return false;
    }
    arm_complete(run);
    co_return true;
}

completion<bool> FiringPage::arm_interface_units(arming_run& run)
{
    for (const auto& unit : run.interface_units) {
        for (;;) {
            const bool answered = co_await unit->status_update().resume_on(ui_);
            if (arming_cancelled(run)) {
                co_return false;
            }
            if (answered && unit->get_arm_lock_state()) {
                break;
            }
            const auto name = "Interface unit: " + unit->get_display_name();
            auto request = answered ? retry_abort("Lock error.", name + " is locked for arming.")
                                    : retry_abort("Communication error.", name + " is not responding.");
            const auto choice = co_await ask(std::move(request)).resume_on(ui_);
            if (arming_cancelled(run) || choice == content_dialog_result::secondary) {
                co_return false;
            }
        }
        // Only a control interface unit relays ARM; a timecode unit never does.
        if (unit->is_control_interface_unit()) {
            system_armed_arm_packets_allowed_ = true;
        }
        system_arm_stages_next();
    }
    co_return true;
}

completion<bool> FiringPage::arm_show_check(arming_run& run)
{
    const auto counts = update_statistics();
    if (counts.firing_units_missing_ff != 0) {
        auto request = show_warning("Missing Firing Addresses",
                                    "You have " + counted(static_cast<std::size_t>(counts.firing_units_missing_ff), "missing firing address", "missing firing addresses") +
                                        ".\nYour firing file will not fire correctly.");
        const auto choice = co_await ask(std::move(request)).resume_on(ui_);
        if (arming_cancelled(run) || choice == content_dialog_result::primary) {
            co_return false;
        }
    }
    if (counts.cues_failed_ff != 0) {
        auto request = show_warning("Failed Cues", "You have " + counted(static_cast<std::size_t>(counts.cues_failed_ff), "failed cue", "failed cues") +
                                                       ".\nYour firing file will not fire correctly.");
        const auto choice = co_await ask(std::move(request)).resume_on(ui_);
        if (arming_cancelled(run) || choice == content_dialog_result::primary) {
            co_return false;
        }
    }
    co_return true;
}

completion<bool> FiringPage::arm_remap_check(arming_run& run)
{
    // Every schedule is built before anything is uploaded, so a remap that loses show cues is
    // known while the operator can still stop.
    std::set<std::uint16_t> conflicted;
    std::size_t lost = 0;
    for (const auto& unit : run.firing_units) {
        try {
            auto schedule = firing_unit_schedule_build(*unit, run.fire_file.get(), run.remaps);
            if (!schedule.remap_conflicts.empty()) {
                conflicted.insert(unit->unit_address());
                lost += schedule.remap_conflicts.size();
            }
            run.schedules.emplace(unit.get(), std::move(schedule));
        } catch (const std::exception& e) {
            dbg_log.log(ua(*unit) + ": schedule not built: " + e.what());
        }
    }
    if (!conflicted.empty()) {
        auto asked = ask(abort_or_ignore("Cue remaps.", counted(lost, "show cue is", "show cues are") +
                                                            " lost to conflicting remaps: UA " + unit_address_list(conflicted) + "."));
        const auto choice = co_await asked.resume_on(ui_);
        if (arming_cancelled(run) || choice != content_dialog_result::secondary) {
            co_return false;
        }
    }
    co_return true;
}

completion<bool> FiringPage::arm_firing_unit(arming_run& run, const std::shared_ptr<firing_unit>& unit)
{
    using enum content_dialog_result;
    bool complete = true;
    const auto answer = [&](std::string title, std::string content) {
        return ask(retry_abort_ignore(std::move(title), ua(*unit) + std::move(content)));
    };
    for (;;) {  // C1 and C2: a retry of the lock check polls the unit again
        const bool answered = co_await unit->status_update().resume_on(ui_);
        if (arming_cancelled(run)) {
            co_return false;
        }
        if (!answered) {
            auto asked = answer("Communication error.", " is not responding.");
            const auto choice = co_await asked.resume_on(ui_);
            if (arming_cancelled(run) || choice == secondary) {
                co_return false;
            }
            if (choice == primary) {
                continue;
            }
            complete = false;
        }
        if (unit->arm_lock_state()) {
            break;
        }
        auto asked = answer("Lock error.", " is locked - this unit will not arm.");
        const auto choice = co_await asked.resume_on(ui_);
        if (arming_cancelled(run) || choice == secondary) {
            co_return false;
        }
        if (choice != primary) {
            complete = false;
            break;
        }
    }
    for (;;) {  // C3
        const auto cleared = co_await unit->send_packet(COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL, {}, true,
                                                        clear_timeout_ms, clear_attempts)
                                 .resume_on(ui_);
        if (arming_cancelled(run)) {
            co_return false;
        }
        if (cleared.success) {
            break;
        }
        auto asked = answer("Firing code upload.", " could not initialise the firing code.");
        const auto choice = co_await asked.resume_on(ui_);
        if (arming_cancelled(run) || choice == secondary) {
            co_return false;
        }
        if (choice != primary) {
            complete = false;
            break;
        }
    }
    // C4
    auto schedule = run.schedules.find(unit.get());
    if (schedule == run.schedules.end()) {
        try {
            schedule = run.schedules.emplace(unit.get(), firing_unit_schedule_build(*unit, run.fire_file.get(), run.remaps))
                           .first;
        } catch (const std::exception& e) {
            dbg_log.log(ua(*unit) + ": schedule not built: " + e.what());
        }
    }
    if (schedule == run.schedules.end()) {
        complete = false;
        for (std::int32_t cue = 0; cue < unit->get_cue_count(); ++cue) {
            unit->set_cue_safety_groups(cue, 0, 0);
        }
    } else {
        auto installing = firing_unit_schedule_install_checked(unit, schedule->second, dialogs_, ui_,
                                                               [this, &run] { return arming_cancelled(run); });
        const auto installed = co_await installing.resume_on(ui_);
        if (installed == schedule_install_outcome::aborted || arming_cancelled(run)) {
            co_return false;
        }
        complete = complete && installed == schedule_install_outcome::complete;
    }
    for (;;) {  // C5
        const bool sent = co_await unit->send_safety_groups().resume_on(ui_);
        if (arming_cancelled(run)) {
            co_return false;
        }
        if (sent) {
            break;
        }
        auto asked = answer("Safety groups.", " could not upload the safety group information.");
        const auto choice = co_await asked.resume_on(ui_);
        if (arming_cancelled(run) || choice == secondary) {
            co_return false;
        }
        if (choice != primary) {
            complete = false;
            break;
        }
    }
    run.complete[unit.get()] = complete;
    co_return true;
}

completion<bool> FiringPage::arm_incomplete_check(arming_run& run)
{
    std::set<std::uint16_t> incomplete;
    for (const auto& unit : run.firing_units) {
        if (!run.complete[unit.get()]) {
            incomplete.insert(unit->unit_address());
        }
    }
    if (incomplete.empty()) {
        co_return true;
    }
    auto asked = ask(abort_or_ignore("Firing code upload.", counted(incomplete.size(), "firing unit does", "firing units do") +
                                                                " not hold the complete show: UA " + unit_address_list(incomplete) +
                                                                ".\nThe show will not fire correctly."));
    const auto choice = co_await asked.resume_on(ui_);
    co_return !arming_cancelled(run) && choice == content_dialog_result::secondary;
}

void FiringPage::arm_complete(arming_run& run)
{
    script_pause_points_set({});
    const auto manual_start = [] {
        return std::make_shared<const DataModels::fire_timer_pause_point>("", 0.0,
                                                                          DataModels::fire_timer_pause_reason_initial_manual_start);
    };
    manual_firing_clock_.clear_pause_points();
    manual_firing_clock_.add_pause_point(manual_start());
    manual_firing_clock_.start();
    manual_firing_start_clock_.clear_pause_points();
    manual_firing_start_clock_.add_pause_point(manual_start());
    manual_firing_last_clock_ = 0.0;
    unit_complete_ = std::move(run.complete);
    {
        const std::lock_guard lock(script_state_lock_);
        system_armed_ = true;
        arming_ = false;
        for (int i = 0; i < 3; ++i) {
            send_arm_command({});
        }
    }
    system_arm_stages_done();
    ui_controls_state_set(false);
    firing_units_status_update();
}

void FiringPage::system_disarm()
{
    {
        const std::lock_guard lock(script_state_lock_);
        system_armed_ = false;
        system_armed_arm_packets_allowed_ = false;
        ++disarm_count_;
    }
    if (script_armed_) {
        script_disarm();
    }
    manual_firing_clock_.stop();
    manual_firing_start_clock_.stop();
    manual_firing_last_clock_ = 0.0;
    if (arming_) {
        arming_ = false;
        system_arm_disarm_stages_ = -1.0;
    }
    pb_state_.set_enabled(false);
    pin_board_reset();
    for (int i = 0; i < 3; ++i) {
        send_disarm_command();
    }
    firing_units_status_update();
    ui_controls_state_set(false);
    init_active_firing_list();
    update_statistics();
}

void FiringPage::firing_units_status_update()
{
    if (firing_units_test_data_.empty()) {
        update_statistics();
        return;
    }
    [](FiringPage& page, std::vector<std::shared_ptr<DataModels::firing_unit_test_data>> entries) -> completion<void> {
        for (const auto& entry : entries) {
            co_await entry->firing_unit_state->status_update().resume_on(page.ui_);
        }
    }(*this, firing_units_test_data_.items());
}

}  // namespace Skorvan
