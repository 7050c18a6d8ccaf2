/*
 * Reads the arm setup dialog's controls into a script_arm_setup and decides whether the dialog may
 * close. A view has to be attached first; without one the primary button does nothing and reports
 * failure. Each press hides the earlier error images, takes the current time and then reads only
 * the selected clock page. The first check that fails shows its image and ends the press. The
 * result is filled in while the checks run, so it is complete only after a press that returned
 * true.
 */
#include "firing/script_arm_setup_dialog.h"

#include "devices/wire_milliseconds.h"
#include "model/number_parser.h"

#include <ctime>

namespace Skorvan {
namespace {

// The images clear_errors hides before each press. An image passed to fail must be listed here, or
// it would stay visible after the input was corrected.
constexpr std::string_view error_images[] = {"script_clock_start_at_err_image", "start_at_err_image", "smpte_align_err_image"};

// The local moment of a picked date and time, at 0 seconds; none when the calendar has no such
// moment.
std::optional<wall_time_source::time_point> local_moment(const calendar_date& date, const clock_time_of_day& time)
{
    // std::tm counts years from 1900 and months from 0, so 9 March 2025 is stored as 125, 2, 9.
    std::tm local{};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_hour = time.hours;
    local.tm_min = time.minutes;
    local.tm_sec = 0;
    // A negative value lets mktime work out from the time zone's rules whether daylight saving
    // applies on that date; 0 would read the picked time as standard time.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    // mktime reports failure as -1.
    if (seconds == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    // Brings the value to the wall clock's own duration, so the caller can compare it with
    // wall_.now().
    return std::chrono::time_point_cast<wall_time_source::clock::duration>(std::chrono::system_clock::from_time_t(seconds));
}

}  // namespace

script_arm_setup_dialog::script_arm_setup_dialog(const wall_time_source& wall) : wall_(wall)
{
    // The struct starts these flags as false; here they start as true. A confirmed page overwrites
    // only its own flags, so read just those that belong to the result's clock_type.
    result_.fsk_start_on_timecode = true;
    result_.fsk_pause_on_timecode_loss = true;
    result_.fsk_resume_on_timecode_presence = true;
    result_.smpte_start_on_timecode = true;
    result_.smpte_pause_on_timecode_loss = true;
    result_.smpte_resume_on_timecode_presence = true;
}

void script_arm_setup_dialog::attach_view(script_arm_setup_dialog_view_interface* view)
{
    // Null detaches the view; the other methods then return early until a new one is attached.
    view_ = view;
    if (!view_) {
        return;
    }
    view_->set_text("start_now_radio_button", std::string(start_now_text));
    view_->set_text("start_at_radio_button", std::string(start_at_text));
    choices_changed();
    clear_errors();
}

void script_arm_setup_dialog::choices_changed()
{
    if (!view_) {
        return;
    }
    // No selected page counts as page 0, the same fallback primary_button_click uses, so the
    // caption matches what the press will do.
    const bool starts_now =
        view_->selected_index("clock_type_pivot").value_or(0) == 0 && view_->is_checked("start_now_radio_button");
    view_->set_text("primary_button", std::string(starts_now ? confirm_start_now_text : confirm_text));
}

void script_arm_setup_dialog::clear_errors()
{
    if (!view_) {
        return;
    }
    for (const auto image : error_images) {
        view_->set_visible(image, false);
    }
    view_->set_primary_button_enabled(true);
}

// Returns false so that a check can show its image and end with one return statement. It uses the
// view unchecked: it is reached only through primary_button_click, which has tested it.
bool script_arm_setup_dialog::fail(std::string_view error_image)
{
    view_->set_visible(error_image, true);
    return false;
}

bool script_arm_setup_dialog::primary_button_click()
{
    if (!view_) {
        return false;
    }
    clear_errors();
    // Taken once, before the page is read: it is the start moment for "start now" and the limit a
    // picked date and time must lie beyond.
    result_.start_at = wall_.now();
    const auto page = view_->selected_index("clock_type_pivot").value_or(0);
    if (page == 0) {
        result_.clock_type = SCRIPT_ARM_CLOCK_TYPE_COMPUTER;
        return computer_clock_choices();
    }
    if (page == 1) {
        result_.clock_type = SCRIPT_ARM_CLOCK_TYPE_FSK;
        result_.fsk_start_on_timecode = view_->is_checked("fsk_start_begins_radio_button");
        result_.fsk_pause_on_timecode_loss = view_->is_checked("fsk_loss_pauses_radio_button");
        result_.fsk_resume_on_timecode_presence = view_->is_checked("fsk_return_resumes_radio_button");
        result_.script_clock_start_at = 0.0;
        return true;
    }
    // Any page index other than 0 and 1 is handled as SMPTE.
    result_.clock_type = SCRIPT_ARM_CLOCK_TYPE_SMPTE;
    return smpte_choices();
}

bool script_arm_setup_dialog::computer_clock_choices()
{
    const auto start_at = DataModels::number_parser::parse_decimal(view_->text("script_clock_start_at_textbox"));
    // A script time the ARM's 32-bit millisecond field cannot carry would wrap on the wire.
    if (!start_at || *start_at < 0.0 || !is_wire_time(*start_at)) {
        return fail("script_clock_start_at_err_image");
    }
    result_.script_clock_start_at = *start_at;
    // Starting now keeps the start_at taken when the button was pressed, and the pickers are not
    // read.
    if (view_->is_checked("start_now_radio_button")) {
        return true;
    }
    const auto date = view_->selected_date("start_at_date_picker");
    const auto time = view_->selected_time("start_at_time_picker");
    if (!date || !time) {
        return fail("start_at_err_image");
    }
    const auto moment = local_moment(*date, *time);
    // The moment must be strictly later than the press. Picked times have 0 seconds, so at
    // 14:30:20 a choice of 14:30 fails and 14:31 passes.
    if (!moment || *moment <= result_.start_at) {
        return fail("start_at_err_image");
    }
    result_.start_at = *moment;
    return true;
}

bool script_arm_setup_dialog::smpte_choices()
{
    result_.smpte_start_on_timecode = view_->is_checked("smpte_start_begins_radio_button");
    result_.smpte_pause_on_timecode_loss = view_->is_checked("smpte_loss_pauses_radio_button");
    result_.smpte_resume_on_timecode_presence = view_->is_checked("smpte_return_resumes_radio_button");
    const auto hours = view_->selected_index("smpte_align_hh");
    const auto minutes = view_->selected_index("smpte_align_mm");
    const auto seconds = view_->selected_index("smpte_align_ss");
    // Tests whether something is selected, not its value: position 0 is a valid choice and stands
    // for zero.
    if (!hours || !minutes || !seconds) {
        return fail("smpte_align_err_image");
    }
    // List positions are used directly as numbers: 1, 2 and 3 give 3600 + 120 + 3 = 3723 seconds.
    result_.smpte_fire_clock_align_to = 3600.0 * *hours + 60.0 * *minutes + *seconds;
    result_.script_clock_start_at = 0.0;
    return true;
}

}  // namespace Skorvan
