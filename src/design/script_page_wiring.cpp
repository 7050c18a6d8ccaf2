// The wiring commands of the script page: wire-up, reset, the wiring angle box and the restore of
// a loaded plan. The plan itself is the cue_wirer's; here are the questions, the view deferrals
// and the unsaved-changes flag.

#include "design/script_page.h"

#include "platform/content_dialog_service.h"

#include <array>
#include <exception>
#include <string>
#include <utility>

namespace Skorvan {

namespace {

constexpr const char* not_enough_addresses =
    "Not enough firing addresses: the script needs more than 256 firing units. The wiring plan was not changed.";

// Every deferred view shows the plan afresh, once, when its deferral ends, whether or not its own
// rows changed.
template <class... Views>
void refresh_once_released(Views&... views)
{
    (views.refresh(), ...);
}

}  // namespace

// Starts the coroutine and drops its completion: the handler does not wait for the question or the
// rewiring, so their outcome shows only through the lists, the changes flag and the failure
// dialog.
void script_page::wire_up_cues_button_pressed()
{
    static_cast<void>(wire_up_cues());
}

// Asks first only when obsolete connections are listed, then reads the angle option, rewires with
// the views held back, and reports a failure last. A declined question leaves the plan and the
// flag as they were.
completion<void> script_page::wire_up_cues()
{
    if (destroyed_) {
        co_return;
    }
    // Kept as a local because the page can be destroyed while a dialog is open. After each
    // co_await it must be tested before any member is touched, since the coroutine may then resume
    // with a dangling this.
    const std::weak_ptr<bool> alive = alive_;
    if (obsolete_wiring_connections_list_view_.count() > 0) {
        auto asking = services_.pages.dialogs.show_async(make_question_dialog(
            "Obsolete connections", "Rewiring will lose obsolete connections detail, okay?", "Rewire", "Cancel rewire"));
        const content_dialog_result choice = co_await asking;
        if (alive.expired() || choice != content_dialog_result::primary) {
            co_return;
        }
    }
    // Read after the question was answered, so the state of the box at that moment counts. Without
    // a view the angles are plain.
    const bool descriptive = view() != nullptr && view()->is_checked("wiring_descriptive_angles_checkbox");
    // Declared outside the block so that the message outlives the deferrals: the dialog comes up
    // after the lists were released, not while they are held.
    std::string failure;
    {
        // Released in reverse order at the end of the block, also when rewire throws.
        std::array<refresh_deferral, 4> deferred{
            material_position_list_view_.defer_refresh(), firing_units_list_view_.defer_refresh(),
            wiring_connections_list_view_.defer_refresh(), obsolete_wiring_connections_list_view_.defer_refresh()};
        refresh_once_released(material_position_list_view_, firing_units_list_view_, wiring_connections_list_view_,
                              obsolete_wiring_connections_list_view_);
        // Three outcomes: true marks the script as changed, false means the addresses ran out, and
        // an exception becomes message text. The last two leave the changes flag alone.
        try {
            if (script_wiring_.rewire(script_cue_list_, descriptive)) {
                changes_made_ = true;
            } else {
                failure = not_enough_addresses;
            }
        } catch (const std::exception& error) {
            failure = std::string(error.what()) + ": the wiring plan was not changed.";
        }
    }
    if (!failure.empty()) {
        dbg_log_.log("Wire up failed: " + failure);
        wire_up_failed(std::move(failure));
    }
}

void script_page::wire_up_failed(std::string message)
{
    // The answer is of no interest, hence the empty callback; nothing waits for the dialog to
    // close.
    services_.pages.dialogs.show(make_dismiss_dialog("Wire up failed.", std::move(message)), [](content_dialog_result) {});
}

void script_page::reset_wiring_button_pressed()
{
    static_cast<void>(reset_wiring_confirmed());
}

// Asks up to twice: always about the reset itself, then about obsolete connections if there are
// some. Both answers must be the primary button before anything is touched.
completion<void> script_page::reset_wiring_confirmed()
{
    if (destroyed_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    auto asking = services_.pages.dialogs.show_async(
        make_question_dialog("Reset wiring",
                 "Are you sure you want to reset wiring?\nCAUTION: The next wiring up could dramatically alter the wiring plan!",
                 "Reset wiring", "Abort"));
    const content_dialog_result choice = co_await asking;
    if (alive.expired() || choice != content_dialog_result::primary) {
        co_return;
    }
    // Counted after the first answer, so the second question goes by the list as it is then, not
    // as it was when the button was pressed.
    if (obsolete_wiring_connections_list_view_.count() > 0) {
        auto again = services_.pages.dialogs.show_async(
            make_question_dialog("Obsolete connections", "Reset wiring will lose obsolete connections detail, okay?", "Reset", "Cancel reset"));
        const content_dialog_result sure = co_await again;
        if (alive.expired() || sure != content_dialog_result::primary) {
            co_return;
        }
    }
    // Held to the end of the function, so the three lists refresh after the plan was reset and the
    // flag was set.
    std::array<refresh_deferral, 3> deferred{firing_units_list_view_.defer_refresh(),
                                             wiring_connections_list_view_.defer_refresh(),
                                             obsolete_wiring_connections_list_view_.defer_refresh()};
    refresh_once_released(firing_units_list_view_, wiring_connections_list_view_, obsolete_wiring_connections_list_view_);
    script_wiring_.reset_wiring();
    changes_made_ = true;
}

// Obsolete connections keep the flag they had.
void script_page::descriptive_angles_check_change(bool checked)
{
    if (destroyed_) {
        return;
    }
    auto deferred = wiring_connections_list_view_.defer_refresh();
    for (const auto& connection : script_wiring_.current_connections) {
        connection->set_using_descriptive_angles(checked);
    }
    changes_made_ = true;
}

cue_wirer::restore_result script_page::wiring_restore(std::span<const DataModels::script_wiring_connection> saved,
                                                      bool using_descriptive_angles)
{
    if (destroyed_) {
        return {};
    }
    // A plan restored whole equals what was saved, so the script counts as changed only when
    // connections were set aside. With set_aside 1 the message begins "1 saved wiring connection",
    // with 3 "3 saved wiring connections".
    const auto restored = script_wiring_.restore(saved, using_descriptive_angles);
    if (restored.set_aside > 0) {
        changes_made_ = true;
        const std::string count = std::to_string(restored.set_aside);
        dbg_log_.log("Wiring restore: " + count + " saved connections set aside");
        services_.pages.dialogs.show(
            make_dismiss_dialog("Wiring plan",
                                count + (restored.set_aside == 1 ? " saved wiring connection" : " saved wiring connections") +
                                    " could not be placed on a firing unit and moved to the obsolete connections."),
            [](content_dialog_result) {});
    }
    return restored;
}

}  // namespace Skorvan
