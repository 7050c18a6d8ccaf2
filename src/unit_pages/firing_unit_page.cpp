/*
 * Gives the two firing-unit models one shared device page that adds arm lock, battery, radio
 * signal and calibration to the common unit page. Control names arrive in page_action, which
 * starts a calibration read or write on the unit. Both go through a single calibration form that
 * ties each input field to a member of the record. After a poll, refresh_after_poll copies the
 * unit's state into the view. The vantor and quellix classes only pick the variant row.
 */
#include "unit_pages/firing_unit_page.h"

#include "unit_pages/unit_page_controls.h"

#include <array>
#include <cstdio>
#include <utility>

namespace Skorvan {

namespace controls = unit_page_controls;

namespace {

constexpr double arm_lock_glyph_size = 48.0;
constexpr std::array<std::string_view, 1> firmware_update_buttons{controls::reprogram_button};

const firing_unit_page_variant vantor_variant{
    "VANTOR", {"vantor", firmware_update_buttons, false, arm_lock_glyph_size, controls::log_pivot_item}};
const firing_unit_page_variant quellix_variant{
    "QUELLIX", {"quellix", firmware_update_buttons, false, arm_lock_glyph_size, std::nullopt}};

using record = vantor_calibration_data;
using form_field = calibration_form<record>::field;

// One instantiation per cue gives each offset its own plain function, so its address can serve as
// the accessor of a form field.
template <std::size_t Cue>
double& cue_zero_offset(record& r)
{
    return r.cue_zero_offset[Cue];
}

// The fold over the comma operator runs left to right, so the offsets are appended in ascending
// cue order.
template <std::size_t... Cues>
void add_cue_offsets(std::vector<form_field>& fields, std::index_sequence<Cues...>)
{
    (fields.push_back({controls::cue_zoffsets[Cues], &cue_zero_offset<Cues>}), ...);
}

// In the order the write parses them, after the serial number.
const calibration_form<record>& firing_unit_calibration()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const calibration_form<record> form([] {
        std::vector<form_field> fields{
            {controls::load_resistor_adjustment, [](record& r) -> double& { return r.load_resistor_adjustment; }},
            {controls::supply_volts_adjustment, [](record& r) -> double& { return r.supply_volts_adjustment; }},
            {controls::arm_volts_adjustment, [](record& r) -> double& { return r.arm_volts_adjustment; }},
            {controls::test_limiting_resistor_adjustment,
             [](record& r) -> double& { return r.test_limiting_resistor_adjustment; }},
            {controls::test_cue_gain_adjustment, [](record& r) -> double& { return r.test_cue_gain_adjustment; }},
        };
        // The position of this call matters: the cue offsets stand between the test cue gain and
        // the two ohms limits, and moving it changes the parse order.
        add_cue_offsets(fields, std::make_index_sequence<record::cue_count>{});
        fields.push_back({controls::low_ohms_limit, [](record& r) -> double& { return r.low_ohms_limit; }});
        fields.push_back({controls::high_ohms_limit, [](record& r) -> double& { return r.high_ohms_limit; }});
        return fields;
    }());
    return form;
}

}  // namespace

// The base is initialised before unit_, so its wrapper takes a copy of the pointer before the move
// empties the parameter. The variant is kept by reference and must outlive the page, as the
// namespace constants do.
firing_unit_page::firing_unit_page(const unit_page_context& context, std::shared_ptr<DataModels::radio_firing_unit> unit,
                                   const firing_unit_page_variant& variant)
    : unit_page(context, std::make_unique<device_page_unit_of<DataModels::radio_firing_unit>>(unit), variant.kind),
      unit_(std::move(unit)),
      variant_(variant)
{
}

// A displayed address of 5 on a vantor gives "   5: VANTOR"; the padding keeps the names aligned.
std::string firing_unit_page::get_display_name()
{
    char number[8];
    std::snprintf(number, sizeof number, "%4u", static_cast<unsigned>(unit_->unit_address_display()));
    return std::string(number) + ": " + std::string(variant_.model_name);
}

bool firing_unit_page::page_action(std::string_view control)
{
    if (control == controls::calib_get) {
        read_calibration(unit_->calibration_get(), firing_unit_calibration(),
                         [this](const record& r) { show_calibration_readouts(r); });
    } else if (control == controls::calib_set) {
        // The lambda holds the unit itself and not the page, so the write does not depend on the
        // page's lifetime.
        write_calibration(firing_unit_calibration(), [unit = unit_](record r) { return unit->calibration_set(r); });
    } else {
        return false;
    }
    return true;
}

void firing_unit_page::show_calibration_readouts(const record& r)
{
    view().set_text(controls::batt_ohms_textblock, calibration_double_text(r.batt_ohms));
    // The arm voltage comes from the unit's current state, not from the record just read.
    view().set_text(controls::arm_volts_textblock,
                    unit_->arm_voltage_valid() ? calibration_double_text(unit_->arm_voltage()) : "NOT ARMED");
}

void firing_unit_page::refresh_after_poll()
{
    show_arm_lock(unit_->arm_lock_state());
    const auto battery = unit_->battery_quality_result_get();
    view().set_text(controls::power_supply_text_block, battery.battery_quality_level, battery.battery_quality_colour);
    const auto signal = unit_->signal_quality_result_get();
    // A quality string of "Good" at -70 reads "Good (-70dBm)".
    view().set_text(controls::radio_signal_quality_text_block,
                    signal.quality_string + " (" + std::to_string(signal.quality_dbm) + "dBm)", signal.severity_colour);
}

vantor_page::vantor_page(const unit_page_context& context, std::shared_ptr<DataModels::vantor> unit)
    : firing_unit_page(context, std::move(unit), vantor_variant)
{
}

quellix_page::quellix_page(const unit_page_context& context, std::shared_ptr<DataModels::quellix> unit)
    : firing_unit_page(context, std::move(unit), quellix_variant)
{
}

}  // namespace Skorvan
