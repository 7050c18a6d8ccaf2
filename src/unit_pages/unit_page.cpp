/*
 * Turns button presses, timer ticks and unit changes into calls on the unit, and the answers into
 * texts and button states in the view. Presses come in through on_action, which starts a coroutine
 * for the longer jobs, while ticks start poll_status. Each coroutine copies the liveness token
 * before its first wait and tests it after every wait, before it touches the page again. Progress
 * of firmware and log work arrives separately, through the relay, in firmware_stage_reported and
 * log_status_reported. becomes_active starts the polling, becomes_inactive halts it, and destroy
 * ends the page for good.
 */
#include "unit_pages/unit_page.h"

#include "devices/firing_unit.h"
#include "unit_pages/unit_page_controls.h"

#include <utility>

namespace Skorvan {

namespace controls = unit_page_controls;

namespace unit_page_look {
// A zero second glyph adds nothing, so a caller can ask for a single icon. U+E99A with U+E898
// gives two characters of three UTF-8 bytes each, six bytes in all.
std::string glyphs(char32_t first, char32_t second)
{
    std::string text = DataModels::glyph_text(first);
    if (second != 0) {
        text += DataModels::glyph_text(second);
    }
    return text;
}
}  // namespace unit_page_look

namespace {

// Property names as the models announce them; the constructor's handlers ignore a change of any
// other property.
constexpr std::string_view comms_activity_property = "comms_activity_indicator";
constexpr std::string_view activated_property = "activated";

constexpr char32_t unlocked_padlock = U'\uE785';
constexpr char32_t locked_padlock = U'\uE72E';

struct glyph_button {
    std::string_view control;
    char32_t first;
    char32_t second;
};

// The array size is written out: a seventh row fails to compile until the 6 is raised, while a
// removed row would leave an entry with an empty control name.
constexpr std::array<glyph_button, 6> shared_glyph_buttons{{
    {controls::reprogram_button, U'\uE99A', U'\uE898'},
    {controls::stop_reprogram, U'\uE99A', U'\uE71A'},
    {controls::save_log, U'\uE736', U'\uE74E'},
    {controls::load_log, U'\uE736', U'\uE8E5'},
    {controls::retrieve_log, U'\uE736', U'\uE896'},
    {controls::stop_retrieve_log, U'\uE736', U'\uE71A'},
}};

struct firmware_verdict {
    std::int32_t result;
    const char* title;
    const char* text;
};

constexpr std::array<firmware_verdict, 2> firmware_refusals{{
    {reprogram::image_too_short, "Firmware file size.", "The firmware file is too small."},
    {reprogram::image_not_newer, "Firmware file old.",
     "The firmware file must be newer than what is running on the unit already."},
}};
// Kept out of the table because it is also the answer for every result the table does not list.
constexpr firmware_verdict firmware_bad{reprogram::image_wrong_model, "Firmware file bad.",
                                        "The firmware file is not formatted correctly or is for a different unit."};

// Falls back to firmware_bad when no row matches. The returned reference stays valid, since both
// the table and the fallback are constants that live as long as the program.
const firmware_verdict& refusal_of(std::int32_t result)
{
    for (const auto& verdict : firmware_refusals) {
        if (verdict.result == result) {
            return verdict;
        }
    }
    return firmware_bad;
}

}  // namespace

// The relay is built from dbg_log_, services_ and kind, so it must stay declared after the first
// two in the class. kind is kept by reference and has to outlive the page.
unit_page::unit_page(const unit_page_context& context, std::unique_ptr<device_page_unit> unit, const unit_page_kind& kind)
    : dbg_log_(context.dbg_log),
      calib_activation_(context.calib_activation),
      services_(context.services),
      view_(context.view),
      unit_(std::move(unit)),
      kind_(kind),
      relay_(std::make_shared<unit_page_relay>(dbg_log_, std::string(kind.diagnostic_prefix), services_.dispatcher,
                                               static_cast<unit_page_relay::receiver&>(*this)))
{
    if (kind_.service_mode_pivot_item) {
        view_.set_pivot_item_shown(*kind_.service_mode_pivot_item, false);
    }
    for (const auto& button : shared_glyph_buttons) {
        view_.set_glyphs(button.control, unit_page_look::glyph_font, unit_page_look::glyphs(button.first, button.second));
    }
    view_.set_enabled(controls::stop_reprogram, false);
    view_.set_enabled(controls::stop_retrieve_log, false);

    // Only created here; nothing is polled until becomes_active starts it.
    status_polling_timer_ = services_.dispatcher.create_timer();

    // Placeholders that stand until the unit first announces a change of its activity indicator
    // and show_link_state replaces them.
    view_.set_text(controls::comms_quality_text_block, "Please wait..");
    view_.set_lamp_image(comms_quality::comms_lamp_grey_image);

    // A unit that announces on other threads only reaches the handler's captures there; the page
    // itself is touched on the UI thread, after the liveness check.
    unit_changes_ = unit_->model().PropertyChanged.subscribe(
        [this, page_alive = liveness(alive_), &ui = services_.dispatcher, posted = kind_.link_state_posted](
            const bindable&, std::string_view name) {
            if (name != comms_activity_property) {
                return;
            }
            if (posted) {
                // The token is tested when the posted call runs, not when it is queued, because
                // the page may be destroyed in between. The lambda owns a copy of the token, so
                // the test itself does not need the page.
                ui.post(ui_dispatcher::priority::low, [this, page_alive] {
                    if (*page_alive) {
                        show_link_state();
                    }
                });
            } else if (*page_alive) {
                show_link_state();
            }
        });
    calib_activation_changes_ = calib_activation_.PropertyChanged.subscribe([this](const bindable&, std::string_view name) {
        if (name == activated_property) {
            apply_service_mode();
        }
    });
    view_.set_action_handler([this](std::string_view control) { on_action(control); });
    // The subscription reports only later changes, so the present state has to be applied once by
    // hand.
    apply_service_mode();
}

// Inside a destructor this call runs unit_page's own destroy, not an override in a derived page.
// After an earlier destroy it does nothing.
unit_page::~unit_page() { destroy(); }

void unit_page::becomes_active()
{
    // A destroyed page must not start its timer again.
    if (*alive_) {
        status_polling_timer_->start(status_poll_interval, [this] { status_poll_timer_tick(); });
    }
}

// Stops new ticks only. A poll already waiting for the unit still finishes and writes its answer
// to the view.
void unit_page::becomes_inactive() { status_polling_timer_->stop(); }

void unit_page::destroy()
{
    // Makes a second call harmless, which the destructor relies on. The flag is cleared before the
    // rest is taken down, so a continuation that resumes later finds the page gone.
    if (!*alive_) {
        return;
    }
    *alive_ = false;
    status_polling_timer_->stop();
    unit_changes_.reset();
    calib_activation_changes_.reset();
    relay_->detach();
    view_.set_action_handler({});
}

// Names are compared by their characters, not by address, so the view may pass its own copy. A
// name that none of the shared branches takes is handed to the derived page.
void unit_page::on_action(std::string_view control)
{
    if (!*alive_) {
        return;
    }
    if (control == controls::reprogram_button) {
        reprogram_pressed();
    } else if (control == controls::stop_reprogram) {
        stop_reprogram_pressed();
    } else if (control == controls::retrieve_log) {
        retrieve_log_pressed();
    } else if (control == controls::stop_retrieve_log) {
        stop_retrieve_log_pressed();
    } else if (control == controls::save_log) {
        save_log_pressed();
    } else if (control == controls::load_log) {
        load_log_pressed();
    } else if (control == controls::clear_log) {
        clear_log_pressed();
    } else {
        page_action(control);
    }
}

// Runs once at construction and again at each change of the activation, so the calibration area
// and the optional pivot item follow the same flag.
void unit_page::apply_service_mode()
{
    const bool activated = calib_activation_.activated();
    view_.set_visible(controls::calibration_area, activated);
    if (kind_.service_mode_pivot_item) {
        view_.set_pivot_item_shown(*kind_.service_mode_pivot_item, activated);
    }
}

// The text and its colour come from the link quality, the lamp from the activity indicator: -1 is
// red, 1 is green and any other value is grey.
void unit_page::show_link_state()
{
    const auto quality = unit_->comms_quality_get();
    view_.set_text(controls::comms_quality_text_block, quality.quality_string, quality.severity_colour);
    const std::int32_t indicator = unit_->comms_activity_indicator();
    view_.set_lamp_image(indicator == -1  ? comms_quality::comms_lamp_red_image
                         : indicator == 1 ? comms_quality::comms_lamp_green_image
                                          : comms_quality::comms_lamp_grey_image);
}

open_file_request unit_page::open_request(std::string extension) { return {{std::move(extension)}}; }

save_file_request unit_page::save_request(std::string suggested_name, std::string description, std::string extension)
{
    return {std::move(suggested_name), {{std::move(description), {std::move(extension)}}}};
}

// An unlocked arm lock shows a red open padlock, a locked one a black closed padlock. The glyph
// size comes from the page kind and may be absent.
void unit_page::show_arm_lock(bool unlocked)
{
    view_.set_glyphs(controls::arm_lock_state_text_block, unit_page_look::glyph_font,
                     unit_page_look::glyphs(unlocked ? unlocked_padlock : locked_padlock),
                     unlocked ? unit_page_look::red : unit_page_look::black, kind_.arm_lock_glyph_size);
}

void unit_page::show_message(std::string title, std::string text, std::string button)
{
    dialogs().show({std::move(title), std::move(text), "", "", std::move(button)}, {});
}

// The stop button takes the opposite state of the update buttons, so passing false both blocks a
// second start and makes the running one stoppable.
void unit_page::set_firmware_buttons_enabled(bool enabled)
{
    for (const auto control : kind_.firmware_update_buttons) {
        view_.set_enabled(control, enabled);
    }
    view_.set_enabled(controls::stop_reprogram, !enabled);
}

// Status poll.

void unit_page::status_poll_timer_tick()
{
    // If a poll takes 1200 ms, the ticks at 500 and 1000 ms after its start are dropped and the
    // tick at 1500 ms starts the next one.
    if (status_timer_operation_active_) {
        return;  // ticks are dropped, never queued
    }
    status_timer_operation_active_ = true;
    poll_status();
}

completion<void> unit_page::poll_status()
{
    const liveness page_alive = alive();
    const bool answered = co_await unit_->status_update().resume_on(dispatcher());
    if (!*page_alive) {
        co_return;
    }
    // Cleared however the refresh ends, so the poll can never stall.
    struct poll_end {
        // Bound to a page member, so the guard may be built only after the liveness test above.
        bool& active;
        ~poll_end() { active = false; }
    } end{status_timer_operation_active_};
    // Without an answer the last known versions stay on show and the derived page is not
    // refreshed.
    if (answered) {
        view_.set_text(controls::firmware_version_text_block, std::to_string(unit_->firmware_version()));
        view_.set_text(controls::serial_number_text_block, std::to_string(unit_->serial_number()));
        refresh_after_poll();
    }
}

// Firmware update.

void unit_page::reprogram_pressed() { reprogram_flow(); }

// Picks a file, reads it, has the unit validate it, asks the user and only then starts the update.
// Each step can end the flow, and up to the confirmation no button has been changed, so nothing
// needs undoing.
completion<void> unit_page::reprogram_flow()
{
    const liveness page_alive = alive();
    // Requests are made before the co_await: GCC 12 mishandles braced temporaries inside one.
    auto request = open_request(".ski");
    const picked_path file = co_await pickers().pick_open_file_async(std::move(request));
    if (!*page_alive || !file) {
        co_return;
    }
    dbg_log_.log(std::string(kind_.diagnostic_prefix) + ": firmware file: " + file->string());
    auto image = co_await reprogram::read_firmware_binary(dbg_log_, *file).resume_on(dispatcher());
    if (!*page_alive) {
        co_return;
    }
    // A file that could not be read gets the same refusal as one for another model.
    const std::int32_t verdict = image ? unit_->firmware_validate_image(*image) : reprogram::image_wrong_model;
    if (verdict != reprogram::image_accepted) {
        const auto& refusal = refusal_of(verdict);
        show_message(refusal.title, refusal.text);
        co_return;
    }
    content_dialog_request confirm{"Confirm firmware update.", "Are you certain you want to load this firmware?", "Continue",
                                   "", "Cancel"};
    const auto choice = co_await dialogs().show_async(std::move(confirm));
    if (!*page_alive || choice != content_dialog_result::primary) {
        co_return;
    }
    // Buttons and relay are prepared before the unit is asked to start, so that reports find both
    // ready. If the unit accepts, the buttons stay this way until the final stage is reported.
    set_firmware_buttons_enabled(false);
    relay_->update_starting();
    if (!unit_->firmware_reprogram(*relay_, std::move(*image))) {
        // No final report will ever come to restore the buttons.
        relay_->update_refused();
        set_firmware_buttons_enabled(true);
        firmware_update_ended();
        show_message("Firmware update.", "The firmware update could not be started.");
    }
}

// Leaves the buttons alone; they are restored when the final stage is reported.
void unit_page::stop_reprogram_pressed() { unit_->firmware_reprogram_cancel(); }

void unit_page::firmware_stage_reported(reprogram_stages stage, std::int32_t progress, const std::string& text)
{
    // Progress 40 with the text "Writing" reads "40%: Writing".
    view_.set_text(controls::firmware_upgrade_state_text_block, std::to_string(progress) + "%: " + text);
    if (stage == REPROGRAM_STAGE_DONE) {
        set_firmware_buttons_enabled(true);
        firmware_update_ended();
    }
}

// Unit log.

std::string unit_page::log_status_text(std::int32_t status)
{
    // Zero and above is a percentage, so 42 gives "Retrieving log (42%)"; negative values are the
    // named states below.
    if (status >= 0) {
        return "Retrieving log (" + std::to_string(status) + "%)";
    }
    switch (status) {
    case unit_log::retrieve_status_no_answer:
        return "Retrieving log failed - no response from unit";
    case unit_log::retrieve_status_busy:
        return "Retrieving log - unit busy - retrying";
    case unit_log::retrieve_status_unit_failure:
        return "Retrieving log - unit indicated failure";
    case unit_log::retrieve_status_cancelled:
        return "Retrieving log - stopped";
    case unit_log::retrieve_status_file_unreadable:
        return "Loading log - failed";
    case unit_log::retrieve_status_other_unit_type:
        return "loading log - wrong unit type";
    case unit_log::retrieve_status_other_serial:
        return "Loading log - wrong serial number";
    default:
        return {};
    }
}

std::string unit_page::log_load_error_text(std::int32_t code)
{
    switch (code) {
    case unit_log::load_unreadable:
        return "Badly formatted log file";
    case unit_log::load_other_unit_type:
        return "Log file is for a different unit";
    case unit_log::load_other_serial:
        return "Log file is not for this unit";
    default:
        return "Unknown error, code: " + std::to_string(code);
    }
}

void unit_page::log_status_reported(std::int32_t status)
{
    // An unknown negative status gives an empty text, and the line then keeps what it showed
    // before.
    const std::string text = log_status_text(status);
    if (!text.empty()) {
        view_.set_text(controls::log_status_text_block, text);
    }
}

void unit_page::show_log_html()
{
    // The unit may have no log yet, in which case the web view is left as it is.
    if (const auto log = unit_->log()) {
        view_.show_html(log->log_html_page_get(nullptr));
    }
}

// Swaps the buttons for the length of the retrieval, then swaps them back and shows the log. How
// the retrieval went is not read here: the status line learns it through log_status_reported.
completion<void> unit_page::retrieve_log_pressed()
{
    const liveness page_alive = alive();
    const auto relay = relay_;  // the unit reports into it until the retrieval ends
    view_.set_enabled(controls::stop_retrieve_log, true);
    for (const auto control : {controls::retrieve_log, controls::save_log, controls::load_log}) {
        view_.set_enabled(control, false);
    }
    co_await unit_->retrieve_log(*relay).resume_on(dispatcher());
    if (!*page_alive) {
        co_return;
    }
    view_.set_enabled(controls::stop_retrieve_log, false);
    for (const auto control : {controls::retrieve_log, controls::save_log, controls::load_log}) {
        view_.set_enabled(control, true);
    }
    show_log_html();
}

// Only asks for the end; retrieve_log_pressed restores the buttons once its wait is over.
void unit_page::stop_retrieve_log_pressed() { unit_->log_retrieval_cancel(); }

completion<void> unit_page::save_log_pressed()
{
    const liveness page_alive = alive();
    const auto log = unit_->log();
    if (!log) {
        co_return;  // nothing is known of the unit before its first status
    }
    auto request = save_request(log->default_log_file_name_get(), "Skorvan Log files", ".skl");
    const picked_path file = co_await pickers().pick_save_file_async(std::move(request));
    // No chosen file ends the save without a message.
    if (!*page_alive || !file) {
        co_return;
    }
    const std::int32_t saved = co_await log->save_log(*file).resume_on(dispatcher());
    // A negative result means failure; success is not announced.
    if (*page_alive && saved < 0) {
        show_message("Log save error", "Unable to save the log file.");
    }
}

completion<void> unit_page::load_log_pressed()
{
    const liveness page_alive = alive();
    const auto log = unit_->log();
    if (!log) {
        co_return;
    }
    auto request = open_request(".skl");
    const picked_path file = co_await pickers().pick_open_file_async(std::move(request));
    if (!*page_alive || !file) {
        co_return;
    }
    const auto relay = relay_;  // the loader reports into it until it ends
    const std::int32_t loaded = co_await log->load_log_file(*file, relay.get()).resume_on(dispatcher());
    if (!*page_alive) {
        co_return;
    }
    // Zero and above counts as loaded; a negative code is turned into the dialog's text.
    if (loaded >= 0) {
        show_log_html();
        co_return;
    }
    show_message("Log load error", log_load_error_text(loaded));
}

// Only a failure is reported; after a success the log already on show is not redrawn here.
completion<void> unit_page::clear_log_pressed()
{
    const liveness page_alive = alive();
    const bool cleared = co_await unit_->clear_log().resume_on(dispatcher());
    if (*page_alive && !cleared) {
        show_message("Clear log failed", "Comms failure");
    }
}

}  // namespace Skorvan
