/*
 * Brings a built schedule onto one unit: it checks that both carry the same unit address, sets the
 * cue safety groups, asks about switch cues the unit cannot run, then sends the parts in order.
 * Each part has its own coroutine, which loops until the unit accepts it or the operator stops
 * trying, and a false from it ends the install at once. An abort undoes nothing here: safety
 * groups already set and parts already sent are not taken back.
 */
#include "firing/firing_unit_schedule_upload.h"

#include "devices/firing_unit.h"
#include "platform/ui_dispatcher.h"

#include <coroutine>
#include <stdexcept>
#include <string>

namespace Skorvan {

namespace {

constexpr const char* upload_title = "Firing code upload.";

std::string unit_text(std::uint16_t unit_address) { return "Unit address (UA): " + std::to_string(unit_address + 1U); }

// Continues the coroutine through `where`, so what follows a dialog never runs inside the
// dialog service's own callback.
struct resume_through {
    executor& where;

    // Never skips the suspension, so the rest goes through `where` even when the caller already
    // runs there.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) const
    {
        where.execute([waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace

content_dialog_request schedule_upload_failed_dialog(std::uint16_t unit_address)
{
    return {upload_title, unit_text(unit_address) + " could not upload the firing code information.", "Retry", "Abort",
            "Ignore"};
}

content_dialog_request switch_operations_unsupported_dialog(std::uint16_t unit_address)
{
    // Abort is the primary button here but the secondary one in the upload failure dialog, so the
    // two callers test for different results.
    return {upload_title, unit_text(unit_address) + " does not support switch operations.", "Abort", "", "Ignore"};
}

completion<bool> firing_unit_schedule_upload(std::shared_ptr<DataModels::firing_unit> unit, std::vector<std::uint8_t> part,
                                             content_dialog_service& dialogs, ui_dispatcher& ui)
{
    for (;;) {
        // `part` is passed without a move, so it is still whole for another round after a Retry.
        const auto sent = co_await unit->send_packet(COMMS_PACKET_TYPE_SCHEDULE_ADD, part, true,
                                                     schedule_upload_timeout_ms, schedule_upload_attempts)
                              .resume_on(ui);
        if (sent.success) {
            co_return true;
        }
        const auto choice = co_await dialogs.show_async(schedule_upload_failed_dialog(unit->unit_address()));
        co_await resume_through{ui};
        if (choice == content_dialog_result::secondary) {
            co_return false;
        }
        // Primary is the Retry button and the one choice that falls through to the next round of
        // the loop.
        if (choice != content_dialog_result::primary) {
            co_return true;  // ignored: this part is dropped
        }
    }
}

completion<bool> firing_unit_schedule_install(std::shared_ptr<DataModels::firing_unit> unit,
                                              firing_unit_schedule schedule, content_dialog_service& dialogs,
                                              ui_dispatcher& ui)
{
    if (schedule.unit_address != unit->unit_address()) {
        throw std::invalid_argument("the schedule of unit address " + std::to_string(schedule.unit_address + 1U) +
                                    " cannot go to unit address " + std::to_string(unit->unit_address() + 1U));
    }
    for (std::size_t cue = 0; cue < schedule.safety_groups.size(); ++cue) {
        const auto& groups = schedule.safety_groups[cue];
        unit->set_cue_safety_groups(static_cast<std::int32_t>(cue), groups.material, groups.position);
    }
    if (!schedule.unsupported_switch_cues.empty()) {
        const auto choice = co_await dialogs.show_async(switch_operations_unsupported_dialog(unit->unit_address()));
        co_await resume_through{ui};
        if (choice == content_dialog_result::primary) {
            co_return false;
        }
    }
    for (auto& part : schedule.parts) {
        // The coroutine owns `schedule` by value, so each part can be moved out; the upload then
        // keeps it for its retries.
        if (!co_await firing_unit_schedule_upload(unit, std::move(part), dialogs, ui).resume_on(ui)) {
            co_return false;
        }
    }
    co_return true;
}

}  // namespace Skorvan
