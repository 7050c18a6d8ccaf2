/*
 * Fills the page of a timecode unit from the unit's current state and routes the page's actions.
 * On a refresh, firmware version, arm lock, supply and one snapshot per timecode input are read
 * from the unit and written as text to named controls of the view. Actions go the other way: the
 * two calibration controls read or write a record through a shared form, and other names are
 * offered to the password panel. Both paths work on the same unit, which the page co-owns.
 */
#include "unit_pages/terrowin_page.h"

#include "firing/timecode_quality.h"
#include "model/decimal_rounding.h"
#include "model/number_formatter.h"
#include "unit_pages/calibration_text.h"
#include "unit_pages/unit_page_controls.h"

#include <array>
#include <cstdio>

namespace Skorvan {

namespace controls = unit_page_controls;
using unit_page_look::dark_green;
using unit_page_look::red;

namespace {

constexpr std::array<std::string_view, 1> firmware_update_buttons{controls::reprogram_button};

const unit_page_kind terrowin_kind{"tiu_type_1", firmware_update_buttons, true, std::nullopt, std::nullopt};

// Built once, on the first call. The accessor returns a reference into the record, so one entry
// per text box can serve both reading and writing the field.
const calibration_form<terrowin_calibration_data>& terrowin_calibration()
{
    using record = terrowin_calibration_data;
    static const calibration_form<record> form({
        {controls::calibrate_supply_volts_adjustment, [](record& r) -> double& { return r.supply_volts_adjustment; }},
    });
    return form;
}

std::string number_text(double value) { return DataModels::general_number_text(value); }
std::string yes_no(bool value) { return value ? "YES" : "NO"; }

void show_quality(unit_page_view_interface& view, std::string_view control, const timecode_snapshot& snapshot)
{
    // Graded by the carrier, not by valid time: a carrier without time still shows its quality.
    const auto grade = timecode_quality::get_quality(snapshot.quality, snapshot.carrier_present);
    view.set_text(control, grade.quality_string + " (" + number_text(grade.quality_pct) + "%)", grade.severity_colour.solid_argb);
}

}  // namespace

// The order matters: the base copies `unit` before it is moved into unit_, and unit_ is declared
// before passwords_, so it is set when the callbacks take its raw pointer and is destroyed after
// the panel.
terrowin_page::terrowin_page(const unit_page_context& context, std::shared_ptr<DataModels::terrowin> unit)
    : unit_page(context, std::make_unique<device_page_unit_of<DataModels::terrowin>>(unit), terrowin_kind),
      unit_(std::move(unit)),
      passwords_(
          context.view, context.services.dialogs, context.services.dispatcher, alive(),
          DataModels::terrowin::password_first_firmware,
          [unit = unit_.get()](std::string existing, std::string replacement) {
              return unit->password_set(std::move(existing), std::move(replacement));
          },
          [unit = unit_.get()](std::string password, comms_arm_unlocked_settings setting) {
              return unit->arm_unlock_set(std::move(password), setting);
          })
{
}

std::string terrowin_page::frame_rate_text(double frame_rate)
{
    char text[32];
    // The width of 5 counts the point and both decimals, so 5 gives "05.00" and 29.97 stays
    // "29.97", while 100 widens to "100.00". Rounding comes first, so that printf's own rounding
    // does not decide ties.
    std::snprintf(text, sizeof text, "%05.2f", DataModels::tie_away_from_zero(frame_rate, 2));
    std::string shown(text);
    const std::string separator = DataModels::number_formatter::current().decimal_separator();
    // The separator is a string that replaces exactly one character: with "," the text "29.97"
    // becomes "29,97". Text without a point is returned unchanged.
    if (const auto point = shown.find('.'); point != std::string::npos) {
        shown.replace(point, 1, separator);
    }
    return shown;
}

bool terrowin_page::page_action(std::string_view control)
{
    if (control == controls::calib_get) {
        read_calibration(unit_->calibration_get(), terrowin_calibration());
    } else if (control == controls::calib_set) {
        // This callback holds a shared pointer, so the unit lives as long as the callback does,
        // whatever happens to the page.
        write_calibration(terrowin_calibration(),
                          [unit = unit_](terrowin_calibration_data record) { return unit->calibration_set(record); });
    } else {
        // The panel's answer is passed on, so the caller learns whether anything here handled the
        // control.
        return passwords_.handle(control);
    }
    return true;
}

// The panel is told the firmware version on every refresh; the constructor gave it the first
// version that has passwords. Each snapshot getter must yield a snapshot, as the result is
// dereferenced directly. One snapshot fills all rows of its input, so the rows belong together.
void terrowin_page::refresh_after_poll()
{
    passwords_.firmware_reported(unit_->firmware_version());
    show_arm_lock(unit_->get_arm_lock_state());
    show_supply_state();
    show_fsk(*unit_->get_fsk_snapshot());
    show_smpte(*unit_->get_smpte_snapshot());
}

void terrowin_page::show_supply_state()
{
    const std::string volts = " (" + volts_reading_text(unit_->power_supply_volts()) + ")";
    switch (unit_->power_supply_state()) {
    case 1:
        view().set_text(controls::power_supply_text_block, "Supply Power OK" + volts, dark_green);
        break;
    case 2:
        view().set_text(controls::power_supply_text_block, "Supply Power TOO LOW" + volts, red);
        break;
    // Any state other than 1 or 2, zero included, ends here, and the voltage is left out.
    default:
        view().set_text(controls::power_supply_text_block, "Supply Power Has an UNKNOWN CONDITION", red);
    }
}

void terrowin_page::show_fsk(const timecode_snapshot& fsk)
{
    auto& v = view();
    v.set_text(controls::fsk_carrier_present_text_block, yes_no(fsk.carrier_present));
    show_quality(v, controls::fsk_timecode_quality_text_block, fsk);
    // The dashes depend on time_valid alone, so an input can show a carrier and a grade while its
    // time and file id are still dashes.
    v.set_text(controls::fsk_time_text_block, fsk.time_valid ? fsk.to_string() : "-----.---");
    v.set_text(controls::fsk_timecode_firing_file_id_text_block, fsk.time_valid ? std::to_string(fsk.ff_id) : "-----");
    v.set_text(controls::fsk_time_rate, number_text(fsk.rate));
    v.set_text(controls::fsk_carrier_changes, std::to_string(fsk.carrier_changes));
    v.set_text(controls::fsk_uart_framing_errors, std::to_string(fsk.uart_framing_errors));
    v.set_text(controls::fsk_uart_bytes_received, std::to_string(fsk.uart_bytes));
    v.set_text(controls::fsk_received_total, std::to_string(fsk.updates_total));
    v.set_text(controls::fsk_received_good, std::to_string(fsk.good_total));
}

void terrowin_page::show_smpte(const timecode_snapshot& smpte)
{
    auto& v = view();
    v.set_text(controls::smpte_carrier_present_text_block, yes_no(smpte.carrier_present));
    show_quality(v, controls::smpte_timecode_quality_text_block, smpte);
    v.set_text(controls::smpte_time_text_block, smpte.time_valid ? smpte.to_string() : "-----.---");
    v.set_text(controls::smpte_time_rate, number_text(smpte.rate));
    v.set_text(controls::smpte_carrier_changes, std::to_string(smpte.carrier_changes));
    v.set_text(controls::smpte_framing_errors, std::to_string(smpte.uart_framing_errors));
    v.set_text(controls::smpte_parity_errors, std::to_string(smpte.uart_parity_errors));
    v.set_text(controls::smpte_time_errors, std::to_string(smpte.time_errors));
    v.set_text(controls::smpte_received_total, std::to_string(smpte.updates_total));
    v.set_text(controls::smpte_received_good, std::to_string(smpte.good_total));
    // Unlike the time above, the frame rate and drop-frame flag are shown even when the time is
    // not valid.
    v.set_text(controls::smpte_frame_rate_text_block, frame_rate_text(smpte.frame_rate));
    v.set_text(controls::smpte_drop_frame_text_block, yes_no(smpte.drop_frame));
}

}  // namespace Skorvan
