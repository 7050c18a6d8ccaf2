/*
 * Supplies what the unit models share: setters that also announce values derived from the one
 * being set, cue results kept in lasting objects, display text and colours for battery, load test
 * and application state, and searches of a unit list. Raw codes become text through small tables
 * and range checks, with a fallback for codes that match nothing. Operations that need a concrete
 * model throw here, while the safety-group defaults do nothing or return all bits set.
 */
#include "devices/firing_unit.h"

#include "model/decimal_rounding.h"
#include "model/number_formatter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace Skorvan::DataModels {

namespace {

constexpr char32_t glyph_unknown = U'\uE9CE';

struct verdict_row {
    comms_battery_test_results result;
    const char* text;
    char32_t glyph;
    std::uint32_t colour;
};

constexpr std::array<verdict_row, 4> verdicts{{
    {COMMS_BATTERY_TEST_RESULT_BAD, "Bad", U'\uF608', firing_unit::red_brush},
    {COMMS_BATTERY_TEST_RESULT_POOR, "Poor", U'\uF5F5', firing_unit::orange_brush},
    {COMMS_BATTERY_TEST_RESULT_GOOD, "Good", U'\uF5FA', firing_unit::green_brush},
    {COMMS_BATTERY_TEST_RESULT_EXCELLENT, "Excellent", U'\uF5FC', firing_unit::dark_green_brush},
}};

// Null means the result has no row, as with COMMS_BATTERY_TEST_RESULT_UNAVAILABLE, the value a new
// unit starts with. Callers must test for it and pick their own fallback text.
const verdict_row* verdict_of(comms_battery_test_results result)
{
    for (const auto& row : verdicts) {
        if (row.result == result) {
            return &row;
        }
    }
    return nullptr;
}

// Member names of the application states that have no summary text of their own.
constexpr std::array<const char*, 8> failure_state_names{
    "APP_STATE_POST_FAIL",
    "APP_STATE_POST_FAIL_SETTINGS_CALIB",
    "APP_STATE_POST_FAIL_SETTINGS",
    "APP_STATE_POST_FAIL_STUCK_BUTTONS",
    "APP_STATE_POST_FAIL_STUCK_TRIGGER",
    "APP_STATE_POST_FAIL_NOT_DISARMED",
    "APP_STATE_POST_FAIL_SUPPLY_TOO_LOW",
    "APP_STATE_POST_FAIL_SUPPLY_CUE_STUCK_ON",
};
// The names above are indexed by distance from this state, so their order must follow the enum's
// values without gaps: offset 2 gives APP_STATE_POST_FAIL_SETTINGS.
constexpr std::int32_t first_failure_state = static_cast<std::int32_t>(comms_vantor_app_states::APP_STATE_POST_FAIL);

constexpr std::int32_t state(comms_vantor_app_states value) { return static_cast<std::int32_t>(value); }

std::string one_decimal_text(double value)
{
    char buffer[48];
    // Rounds before formatting because printf may send an exact tie to the even digit: 12.25 could
    // print as 12.2, where rounding away from zero gives 12.3.
    const int length = std::snprintf(buffer, sizeof buffer, "%.1f", tie_away_from_zero(value, 1));
    std::string text(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
    if (const auto point = text.find('.'); point != std::string::npos) {
        // With a comma as the current separator, "12.3" becomes "12,3".
        text.replace(point, 1, number_formatter::current().decimal_separator());
    }
    return text;
}

// Being noreturn lets the value-returning bodies below end without a return statement. The throw
// happens during the call itself, so the completion-returning ones never hand back a completion.
[[noreturn]] void not_a_model(const char* operation)
{
    throw std::logic_error(std::string("firing_unit: ") + operation + " is provided by the unit's model");
}

}  // namespace

std::string glyph_text(char32_t code_point)
{
    std::string text;
    const auto cp = static_cast<std::uint32_t>(code_point);
    if (cp < 0x80) {
        text += static_cast<char>(cp);
    } else if (cp < 0x800) {
        text += static_cast<char>(0xC0 | (cp >> 6));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        text += static_cast<char>(0xE0 | (cp >> 12));
        text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (cp >> 18));
        text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return text;
}

void firing_unit::set_unit_only_addressing(bool value)
{
    // The flag chooses which stored address firing_address() returns, so listeners to that
    // property must be told as well. This is announced even when both addresses happen to be
    // equal.
    if (set_property(private_unit_only_addressing_, value, "unit_only_addressing")) {
        OnPropertyChanged("firing_address");
    }
}

void firing_unit::set_adaptive_firing_mode(bool value)
{
    // adaptive_firing_active is computed from this flag and the load test counter, so it has no
    // setter of its own to announce it.
    if (set_property(adaptive_firing_mode_private_, value, "adaptive_firing_mode")) {
        OnPropertyChanged("adaptive_firing_active");
    }
}

void firing_unit::set_cue_test_results(std::span<const cue_test_result> values)
{
    bool changed = false;
    // A shorter input updates only the first cues and leaves the later ones with their previous
    // results.
    const std::size_t count = std::min(values.size(), cue_test_results_private_.size());
    for (std::size_t i = 0; i < count; ++i) {
        cue_test_result& stored = *cue_test_results_private_[i];
        if (stored.ohms() != values[i].ohms()) {
            stored.set_ohms(values[i].ohms());
            changed = true;
        }
        if (stored.flags() != values[i].flags()) {
            stored.set_flags(values[i].flags());
            changed = true;
        }
    }
    // Announced after the loop, so a listener reading the whole list sees every new value rather
    // than a half-copied set.
    if (changed) {
        OnPropertyChanged("cue_test_results");
    }
}

void firing_unit::create_cue_test_results(std::size_t count)
{
    // Clearing drops the unit's hold on the old objects, so a second call would leave existing cue
    // bindings attached to objects that the unit no longer updates. Nothing is announced here.
    cue_test_results_private_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        cue_test_results_private_.push_back(std::make_shared<cue_test_result>());
    }
}

std::string firing_unit::get_firing_unit_model() const { not_a_model("get_firing_unit_model"); }
std::int32_t firing_unit::get_cue_count() const { not_a_model("get_cue_count"); }
comms_quality_result firing_unit::comms_quality_get() const { not_a_model("comms_quality_get"); }
bool firing_unit::get_is_armed() const { not_a_model("get_is_armed"); }
firing_unit::unit_state_result firing_unit::get_state_string_display() const { not_a_model("get_state_string_display"); }
// These three defaults do not throw, so a model without safety groups can leave them alone; values
// passed to the setter are not kept.
void firing_unit::set_cue_safety_groups(std::int32_t, std::uint32_t, std::uint32_t) {}
std::uint32_t firing_unit::get_cue_material_safety_groups(std::int32_t) const { return 0xFFFFFFFF; }
std::uint32_t firing_unit::get_cue_position_safety_groups(std::int32_t) const { return 0xFFFFFFFF; }
bool firing_unit::status_update(std::span<const std::uint8_t>) { not_a_model("status_update"); }
completion<bool> firing_unit::status_update() { not_a_model("status_update"); }
completion<bool> firing_unit::send_safety_groups() { not_a_model("send_safety_groups"); }
completion<unit_protocol_tx_response> firing_unit::send_packet(comms_packet_types, std::vector<std::uint8_t>, bool,
                                                               std::int32_t, std::int32_t)
{
    not_a_model("send_packet");
}
completion<bool> firing_unit::do_cue_test(std::uint8_t) { not_a_model("do_cue_test"); }
completion<bool> firing_unit::do_cue_test() { not_a_model("do_cue_test"); }
completion<bool> firing_unit::do_load_test(std::uint8_t) { not_a_model("do_load_test"); }
completion<bool> firing_unit::do_load_test() { not_a_model("do_load_test"); }

battery_quality_result firing_unit::battery_quality_result_get() const
{
    battery_quality_result result;
    result.battery_quality_glyph_font = std::string(glyph_font);
    result.load_test_quality_glyph_font = std::string(glyph_font);

    // Both conditions are needed: a valid voltage with a test counter of 0 still shows
    // "Calculating..." and "N/A", so no number appears before a battery test has been counted.
    if (supply_voltage_valid() && battery_test_counter() != 0) {
        result.battery_quality_level = one_decimal_text(supply_voltage());
        if (const verdict_row* row = verdict_of(battery_test_result())) {
            result.battery_quality_string = row->text;
            result.battery_quality_glyph = glyph_text(row->glyph);
            result.battery_quality_colour = row->colour;
        } else {
            result.battery_quality_string = "Unavalable...";
            result.battery_quality_glyph = glyph_text(glyph_unknown);
            result.battery_quality_colour = black_brush;
        }
    } else {
        result.battery_quality_string = "Calculating...";
        result.battery_quality_glyph = glyph_text(glyph_unknown);
        result.battery_quality_colour = black_brush;
        result.battery_quality_level = "N/A";
    }

    // The load test is judged apart from the battery, so one half can show a verdict while the
    // other has none. A counter of 0 hides any stored amps and result.
    if (load_test_counter() == 0) {
        result.load_test_quality_string = "N/A";
        result.load_test_quality_glyph = glyph_text(glyph_unknown);
        result.load_test_quality_colour = black_brush;
        result.load_test_quality_level = "N/A";
    } else {
        result.load_test_quality_level = std::to_string(load_test_amps());
        if (const verdict_row* row = verdict_of(load_test_result())) {
            result.load_test_quality_string = row->text;
            result.load_test_quality_glyph = glyph_text(row->glyph);
            result.load_test_quality_colour = row->colour;
        } else {
            result.load_test_quality_string = "Unknown";
            result.load_test_quality_glyph = glyph_text(glyph_unknown);
            result.load_test_quality_colour = black_brush;
        }
    }
    return result;
}

// Checks run from the lowest codes up, with exact matches and ranges mixed, so the result depends
// on the numeric order of the enum as well as its names. A new state inside a tested range takes
// that range's text.
firing_unit::unit_state_result firing_unit::state_display_for(std::int32_t app_state)
{
    using s = comms_vantor_app_states;
    // Catches app_state_unknown (-1), which would otherwise pass the next test and show as
    // "STARTUP".
    if (app_state < 0) {
        return {red_brush, "UNKNOWN"};
    }
    if (app_state <= state(s::APP_STATE_INIT)) {
        return {black_brush, "STARTUP"};
    }
    if (app_state == state(s::APP_STATE_DISARM) || app_state == state(s::APP_STATE_DISARMING)) {
        return {orange_brush, "NOT DISARMED"};
    }
    if (app_state == state(s::APP_STATE_DISARMED)) {
        return {black_brush, "DISARMED"};
    }
    if (app_state == state(s::APP_STATE_CUE_TEST_BEGIN) || app_state == state(s::APP_STATE_CUE_TESTING) ||
        app_state == state(s::APP_STATE_LOAD_TEST_BEGIN) || app_state == state(s::APP_STATE_LOAD_TESTING)) {
        return {orange_brush, "TESTING"};
    }
    if (app_state >= state(s::APP_STATE_JOIN_BEGIN) && app_state <= state(s::APP_STATE_JOINING_WAIT_RADIO)) {
        return {black_brush, "JOINING"};
    }
    if (app_state == state(s::APP_STATE_ARMED)) {
        return {red_brush, "ARMED"};
    }
    // A state below the first failure gives a negative difference that wraps to a huge unsigned
    // index, so the single size check rejects codes on both sides of the table.
    const auto index = static_cast<std::size_t>(app_state - first_failure_state);
    if (index < failure_state_names.size()) {
        return {red_brush, failure_state_names[index]};
    }
    // A code that matched nothing is shown as its plain number, in red.
    return {red_brush, std::to_string(app_state)};
}

// A unit counts as armed until it reports APP_STATE_DISARMED: both disarm steps are included,
// matching the "NOT DISARMED" text in state_display_for. Unknown (-1) and failure states give
// false.
bool firing_unit::is_armed_state(std::int32_t app_state)
{
    using s = comms_vantor_app_states;
    return app_state == state(s::APP_STATE_DISARM) || app_state == state(s::APP_STATE_DISARMING) ||
           app_state == state(s::APP_STATE_ARMED);
}

// Returns the first match in collection order, so a later unit with the same address is not seen.
// Null slots are skipped, and null is returned when nothing matches.
std::shared_ptr<firing_unit> firing_unit::find_firing_unit(const observable_collection<firing_unit>& units,
                                                           std::uint16_t unit_address)
{
    for (const auto& unit : units) {
        if (unit && unit->unit_address() == unit_address) {
            return unit;
        }
    }
    return nullptr;
}

// Several units may share a firing address, so all matches are returned, in collection order, and
// the list is empty when there are none. The comparison uses the effective address: a unit with
// unit address 4 and stored firing address 9 is found under 4 while unit-only addressing is on,
// and under 9 otherwise.
std::vector<std::shared_ptr<firing_unit>> firing_unit::find_firing_units_by_firing_address(
    const observable_collection<firing_unit>& units, std::uint16_t firing_address)
{
    std::vector<std::shared_ptr<firing_unit>> found;
    for (const auto& unit : units) {
        if (unit && unit->firing_address() == firing_address) {
            found.push_back(unit);
        }
    }
    return found;
}

}  // namespace Skorvan::DataModels
