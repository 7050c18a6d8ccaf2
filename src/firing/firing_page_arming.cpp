// Arming and disarming. Arming walks the interface units, checks the show against the units,
// then clears, uploads and sends the safety groups of each firing unit; every failure asks the
// operator. It works on copies of the unit lists, the show and the remaps taken when it starts,
// and stops at once, sending nothing more, when the system is disarmed or the page ends meanwhile.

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

content_dialog_request retry_abort_ignore(const firing_unit& unit, std::string title, std::string content)
{
    return {std::move(title), ua(unit) + std::move(content), "Retry", "Abort", "Ignore"};
}

// A warning the operator may pass over, and the answer that does.
struct arming_warning {
    content_dialog_request request;
    content_dialog_result go_on = content_dialog_result::none;
};

// Step B: "Abort" or close ("Ignore").
arming_warning show_warning(std::string title, std::string content)
{
    return {{std::move(title), std::move(content), "Abort", "", "Ignore"}, content_dialog_result::none};
}

// The warnings that end arming unless the operator explicitly goes on: no close button, so
// dismissing aborts.
arming_warning abort_or_ignore(std::string title, std::string content)
{
    return {{std::move(title), std::move(content), "Abort", "Ignore", ""}, content_dialog_result::secondary};
}

std::string unit_address_list(const std::set<std::uint16_t>& unit_addresses)
{
    std::string list;
    for (const auto address : unit_addresses) {
        list += (list.empty() ? "" : ", ") + std::to_string(address + 1U);
    }
    return list;
}

// How an arming step ended: it went right, the operator went on without it ("Ignore"), or arming
// ends ("Abort", or a disarm or the page's end meanwhile).
enum class step_outcome { done, ignored, aborted };

// What one try of a step found: nothing to ask when it went right, else the dialog that asks the
// operator; `aborted` ends arming with no question (a step the try ran itself was aborted).
struct step_try {
    std::optional<content_dialog_request> failure;
    bool aborted = false;
};
using step_attempt = std::function<completion<step_try>()>;

bool went_right(bool answered) { return answered; }
bool went_right(const unit_protocol_tx_response& response) { return response.success; }

// A try that makes one request of a firing unit: it went right when the request did, else the
// operator is asked about `title` and `content`.
template <class Request>
step_attempt unit_request_try(ui_dispatcher& ui, std::shared_ptr<firing_unit> unit, Request request, std::string title,
                              std::string content)
{
    return [&ui, unit = std::move(unit), request = std::move(request), title = std::move(title),
            content = std::move(content)]() -> completion<step_try> {
        auto requesting = request(*unit);
        const auto result = co_await requesting.resume_on(ui);
        co_return went_right(result) ? step_try{} : step_try{retry_abort_ignore(*unit, title, content)};
    };
}

}  // namespace

// One arming, from the press to its end. Whatever resumes it reaches the page only after
// `cancelled`, which checks the page's liveness before its disarm count: arming that resumes
// after the page ended stops there. The upload's cancellation check holds it shared.
struct FiringPage::arming_run : std::enable_shared_from_this<arming_run> {
    explicit arming_run(const FiringPage& page)
        : page_alive(page.alive()),
          page_disarm_count(page.disarm_count_),
          disarm_count(page.disarm_count_.load()),
          dialogs(page.dialogs_),
          ui(page.ui_)
    {
    }

    bool cancelled() const { return !*page_alive || page_disarm_count.load() != disarm_count; }

    completion<content_dialog_result> ask(content_dialog_request request)
    {
        co_return co_await dialogs.show_async(std::move(request));
    }

    // Tries until a try goes right, asking the operator after each failure: "Retry" tries again,
    // "Abort" ends arming, "Ignore" goes on without the step; closing a dialog that offers no
    // "Ignore" tries again. Each try and each answer is followed by the check for a cancel.
    completion<step_outcome> step(step_attempt attempt)
    {
        for (;;) {
            auto trying = attempt();
            auto tried = co_await trying.resume_on(ui);
            if (cancelled() || tried.aborted) {
                co_return step_outcome::aborted;
            }
            if (!tried.failure) {
                co_return step_outcome::done;
            }
            const bool offers_ignore = !tried.failure->close_button_text.empty();
            auto asked = ask(std::move(*tried.failure));
            const auto choice = co_await asked.resume_on(ui);
            if (cancelled() || choice == content_dialog_result::secondary) {
                co_return step_outcome::aborted;
            }
            if (choice != content_dialog_result::primary && offers_ignore) {
                co_return step_outcome::ignored;
            }
        }
    }

    // True when the operator passed over the warning and arming was not cancelled meanwhile.
    completion<bool> passed(arming_warning warning)
    {
        auto asked = ask(std::move(warning.request));
        const auto choice = co_await asked.resume_on(ui);
        co_return !cancelled() && choice == warning.go_on;
    }

    const liveness page_alive;
    const std::atomic<std::uint64_t>& page_disarm_count;  // read only while the page lives
    const std::uint64_t disarm_count;
    content_dialog_service& dialogs;
    ui_dispatcher& ui;
    std::vector<std::shared_ptr<interface_unit>> interface_units;
    std::vector<std::shared_ptr<firing_unit>> firing_units;
    std::shared_ptr<DataModels::fire_file> fire_file;
    std::vector<std::shared_ptr<DataModels::cue_remap_entry>> remaps;
    std::map<const firing_unit*, firing_unit_schedule> schedules;
    std::map<const firing_unit*, bool> complete;
};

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
    const liveness page_alive = alive();
    ui_dispatcher& ui = ui_;
    if (view_) {
        view_->set_enabled("check_state", false);
    }
    for (const auto& entry : std::vector(firing_units_test_data_.items())) {
        co_await entry->firing_unit_state->status_update().resume_on(ui);
        if (!*page_alive) {
            co_return;
        }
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
    const auto run = std::make_shared<arming_run>(*this);
    run->interface_units = interface_units.items();
    run->firing_units = firing_units.items();
    run->fire_file = firing_file_;
    run->remaps = cue_remap_list_->items();
    ui_controls_state_set(false);
    const bool armed = co_await system_arm_run(*run).resume_on(run->ui);
    if (run->cancelled()) {
        co_return;  // the page has ended, or the disarm has already put everything right
    }
    arming_ = false;
    if (!armed) {
        system_arm_stages_done();
    }
    ui_controls_state_set(false);
}

// Each step ends with the check for a cancel once it has come back to the UI thread, before the
// page is touched again.
completion<bool> FiringPage::system_arm_run(arming_run& run)
{
    system_arm_stages_begin("ARMING", static_cast<double>(run.firing_units.size() + run.interface_units.size()));
    system_armed_arm_packets_allowed_ = false;
    if (!co_await arm_interface_units(run).resume_on(run.ui) || run.cancelled()) {
        co_return false;
    }
    if (!system_armed_arm_packets_allowed_) {
        auto warning = abort_or_ignore("Arming", "No control interface unit allows arming.\n"
                                                 "The firing units will not be armed.");
        auto passing = run.passed(std::move(warning));
        if (!co_await passing.resume_on(run.ui) || run.cancelled()) {
            co_return false;
        }
    } else if (!co_await arm_show_check(run).resume_on(run.ui) || run.cancelled()) {
        co_return false;
    }
    if (!co_await arm_remap_check(run).resume_on(run.ui) || run.cancelled()) {
        co_return false;
    }
    for (const auto& unit : run.firing_units) {
        if (!co_await arm_firing_unit(run, unit).resume_on(run.ui) || run.cancelled()) {
            co_return false;
        }
        system_arm_stages_next();
    }
    if (!co_await arm_incomplete_check(run).resume_on(run.ui) || run.cancelled()) {
        co_return false;
    }
    arm_complete(run);
    co_return true;
}

completion<bool> FiringPage::arm_interface_units(arming_run& run)
{
    for (const auto& unit : run.interface_units) {
        const step_attempt poll = [unit, &run]() -> completion<step_try> {
            const bool answered = co_await unit->status_update().resume_on(run.ui);
            if (answered && unit->get_arm_lock_state()) {
                co_return step_try{};
            }
            const auto name = "Interface unit: " + unit->get_display_name();
            co_return step_try{answered ? retry_abort("Lock error.", name + " is locked for arming.")
                                        : retry_abort("Communication error.", name + " is not responding.")};
        };
        auto polling = run.step(poll);
        const auto polled = co_await polling.resume_on(run.ui);
        if (run.cancelled() || polled == step_outcome::aborted) {
            co_return false;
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
        auto warning = show_warning("Missing Firing Addresses",
                                    "You have " + counted(static_cast<std::size_t>(counts.firing_units_missing_ff), "missing firing address", "missing firing addresses") +
                                        ".\nYour firing file will not fire correctly.");
        auto passing = run.passed(std::move(warning));
        if (!co_await passing.resume_on(run.ui) || run.cancelled()) {
            co_return false;
        }
    }
    if (counts.cues_failed_ff != 0) {
        auto warning = show_warning("Failed Cues", "You have " + counted(static_cast<std::size_t>(counts.cues_failed_ff), "failed cue", "failed cues") +
                                                       ".\nYour firing file will not fire correctly.");
        auto passing = run.passed(std::move(warning));
        if (!co_await passing.resume_on(run.ui) || run.cancelled()) {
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
    const schedule_show_index show(run.fire_file.get(), run.remaps);
    for (const auto& unit : run.firing_units) {
        try {
            auto schedule = firing_unit_schedule_build(*unit, show);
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
        auto warning = abort_or_ignore("Cue remaps.", counted(lost, "show cue is", "show cues are") +
                                                          " lost to conflicting remaps: UA " + unit_address_list(conflicted) + ".");
        auto passing = run.passed(std::move(warning));
        if (!co_await passing.resume_on(run.ui) || run.cancelled()) {
            co_return false;
        }
    }
    co_return true;
}

completion<bool> FiringPage::arm_firing_unit(arming_run& run, const std::shared_ptr<firing_unit>& unit)
{
    bool complete = true;
    // Whether the step may go on, noting a step the operator went on without.
    const auto went_on = [&](step_outcome outcome) {
        if (outcome == step_outcome::ignored) {
            complete = false;
        }
        return !run.cancelled() && outcome != step_outcome::aborted;
    };
    // C1: the unit answers.
    const auto poll = unit_request_try(run.ui, unit, [](firing_unit& u) { return u.status_update(); },
                                       "Communication error.", " is not responding.");
    // C2: its key allows arming; a retry polls it again.
    const step_attempt poll_unlocked = [&]() -> completion<step_try> {
        auto polling = run.step(poll);
        const auto polled = co_await polling.resume_on(run.ui);
        if (!went_on(polled)) {
            co_return step_try{std::nullopt, true};
        }
        if (unit->arm_lock_state()) {
            co_return step_try{};
        }
        co_return step_try{retry_abort_ignore(*unit, "Lock error.", " is locked - this unit will not arm.")};
    };
    auto unlocking = run.step(poll_unlocked);
    const auto unlocked = co_await unlocking.resume_on(run.ui);
    if (!went_on(unlocked)) {
        co_return false;
    }
    // C3
    const auto clear = unit_request_try(
        run.ui, unit,
        [](firing_unit& u) {
            return u.send_packet(COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL, {}, true, clear_timeout_ms, clear_attempts);
        },
        "Firing code upload.", " could not initialise the firing code.");
    auto clearing = run.step(clear);
    const auto cleared = co_await clearing.resume_on(run.ui);
    if (!went_on(cleared)) {
        co_return false;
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
        auto installing = firing_unit_schedule_install_checked(unit, schedule->second, run.dialogs, run.ui,
                                                               [held = run.shared_from_this()] { return held->cancelled(); });
        const auto installed = co_await installing.resume_on(run.ui);
        if (run.cancelled() || installed == schedule_install_outcome::aborted) {
            co_return false;
        }
        complete = complete && installed == schedule_install_outcome::complete;
    }
    // C5
    const auto send_groups = unit_request_try(run.ui, unit, [](firing_unit& u) { return u.send_safety_groups(); },
                                              "Safety groups.", " could not upload the safety group information.");
    auto sending = run.step(send_groups);
    const auto sent = co_await sending.resume_on(run.ui);
    if (!went_on(sent)) {
        co_return false;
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
    auto warning = abort_or_ignore("Firing code upload.", counted(incomplete.size(), "firing unit does", "firing units do") +
                                                              " not hold the complete show: UA " + unit_address_list(incomplete) +
                                                              ".\nThe show will not fire correctly.");
    auto passing = run.passed(std::move(warning));
    co_return co_await passing.resume_on(run.ui) && !run.cancelled();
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
    // The sweep holds nothing of the page, and stops once the page has ended.
    [](ui_dispatcher& ui, liveness page_alive,
       std::vector<std::shared_ptr<DataModels::firing_unit_test_data>> entries) -> completion<void> {
        for (const auto& entry : entries) {
            co_await entry->firing_unit_state->status_update().resume_on(ui);
            if (!*page_alive) {
                co_return;
            }
        }
    }(ui_, alive(), firing_units_test_data_.items());
}

}  // namespace Skorvan
