#pragma once

// The bindable base of both firing-unit models: the unit's addresses, what its last status
// reported, its link meter and the operations pages and the firing page call. The models
// (vantor, quellix) fill in every operation; the base answers only the shared rules (state text,
// armed rule, battery summary). Setters announce the property's own name only when the value
// changes, on the calling thread; the class takes no lock.
//
//     auto unit = std::make_shared<vantor>(log, 4, firing_units_mux, ui);
//     auto hook = unit->PropertyChanged.subscribe(...);
//     co_await unit->status_update().resume_on(ui);
//     const auto state = unit->state_string_display();   // {"DISARMED", black}

#include "devices/comms_constants.h"
#include "devices/comms_quality.h"
#include "devices/unit_protocol_tx_response.h"
#include "model/bindable.h"
#include "model/observable_collection.h"
#include "platform/completion.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan::DataModels {

// The battery and load-test summary the device pages and test tiles show. Colours are ARGB of
// solid brushes; each glyph is one icon-font character as UTF-8.
struct battery_quality_result {
    std::string battery_quality_string;
    std::uint32_t battery_quality_colour = 0;
    std::string battery_quality_glyph_font;
    std::string battery_quality_glyph;
    std::string battery_quality_level;
    std::string load_test_quality_string;
    std::uint32_t load_test_quality_colour = 0;
    std::string load_test_quality_glyph_font;
    std::string load_test_quality_glyph;
    std::string load_test_quality_level;
};

class firing_unit : public bindable {
public:
    struct unit_state_result {
        std::uint32_t colour = 0;  // ARGB of a solid brush
        std::string state;
    };

    // Solid brushes of the platform's named colours, ARGB.
    static constexpr std::uint32_t red_brush = 0xFFFF0000;
    static constexpr std::uint32_t black_brush = 0xFF000000;
    static constexpr std::uint32_t orange_brush = 0xFFFFA500;
    static constexpr std::uint32_t green_brush = 0xFF008000;
    static constexpr std::uint32_t dark_green_brush = 0xFF006400;

    static constexpr std::string_view glyph_font = "Segoe MDL2 Assets";
    static constexpr std::uint16_t firmware_version_unknown = 0xFFFF;
    static constexpr std::uint32_t serial_number_unknown = 0xFFFFFFFF;
    static constexpr std::int32_t app_state_unknown = -1;

    firing_unit(const firing_unit&) = delete;
    firing_unit& operator=(const firing_unit&) = delete;
    ~firing_unit() override = default;

    // Properties.
    std::uint16_t unit_address() const { return private_unit_address_; }
    void set_unit_address(std::uint16_t value) { set_property(private_unit_address_, value, "unit_address"); }
    std::uint16_t unit_address_display() const { return static_cast<std::uint16_t>(private_unit_address_ + 1U); }
    // The effective firing address: the unit address while unit-only addressing is on.
    std::uint16_t firing_address() const { return private_unit_only_addressing_ ? private_unit_address_ : private_firing_address_; }
    void set_firing_address(std::uint16_t value) { set_property(private_firing_address_, value, "firing_address"); }
    std::uint16_t firing_address_display() const { return static_cast<std::uint16_t>(firing_address() + 1U); }
    bool unit_only_addressing() const { return private_unit_only_addressing_; }
    void set_unit_only_addressing(bool value);
    std::uint16_t firmware_version() const { return firmware_version_private_; }
    void set_firmware_version(std::uint16_t value) { set_property(firmware_version_private_, value, "firmware_version"); }
    std::uint32_t serial_number() const { return serial_number_private_; }
    void set_serial_number(std::uint32_t value) { set_property(serial_number_private_, value, "serial_number"); }
    std::int32_t app_state() const { return app_state_private_; }
    void set_app_state(std::int32_t value) { set_property(app_state_private_, value, "app_state"); }
    // True when the unit allows arming.
    bool arm_lock_state() const { return arm_lock_state_private_; }
    void set_arm_lock_state(bool value) { set_property(arm_lock_state_private_, value, "arm_lock_state"); }
    bool discreet_mode() const { return discreet_mode_private_; }
    void set_discreet_mode(bool value) { set_property(discreet_mode_private_, value, "discreet_mode"); }
    bool logging_mode() const { return logging_mode_private_; }
    void set_logging_mode(bool value) { set_property(logging_mode_private_, value, "logging_mode"); }
    bool adaptive_firing_mode() const { return adaptive_firing_mode_private_; }
    void set_adaptive_firing_mode(bool value);
    bool adaptive_firing_active() const { return adaptive_firing_mode_private_ && load_test_counter_private_ != 0; }
    std::uint8_t load_test_counter() const { return load_test_counter_private_; }
    void set_load_test_counter(std::uint8_t value) { set_property(load_test_counter_private_, value, "load_test_counter"); }
    std::int32_t load_test_amps() const { return load_test_amps_private_; }
    void set_load_test_amps(std::int32_t value) { set_property(load_test_amps_private_, value, "load_test_amps"); }
    comms_battery_test_results load_test_result() const { return load_test_result_private_; }
    void set_load_test_result(comms_battery_test_results value)
    {
        set_property(load_test_result_private_, value, "load_test_result");
    }
    std::uint8_t battery_test_counter() const { return battery_test_counter_private_; }
    void set_battery_test_counter(std::uint8_t value)
    {
        set_property(battery_test_counter_private_, value, "battery_test_counter");
    }
    comms_battery_test_results battery_test_result() const { return battery_test_result_private_; }
    void set_battery_test_result(comms_battery_test_results value)
    {
        set_property(battery_test_result_private_, value, "battery_test_result");
    }
    bool supply_voltage_valid() const { return supply_voltage_valid_private_; }
    void set_supply_voltage_valid(bool value) { set_property(supply_voltage_valid_private_, value, "supply_voltage_valid"); }
    double supply_voltage() const { return supply_voltage_private_; }
    void set_supply_voltage(double value) { set_property(supply_voltage_private_, value, "supply_voltage"); }
    double supply_voltage_percent() const { return supply_voltage_percent_private_; }
    void set_supply_voltage_percent(double value)
    {
        set_property(supply_voltage_percent_private_, value, "supply_voltage_percent");
    }
    bool arm_voltage_valid() const { return arm_voltage_valid_private_; }
    void set_arm_voltage_valid(bool value) { set_property(arm_voltage_valid_private_, value, "arm_voltage_valid"); }
    double arm_voltage() const { return arm_voltage_private_; }
    void set_arm_voltage(double value) { set_property(arm_voltage_private_, value, "arm_voltage"); }
    double arm_voltage_percent() const { return arm_voltage_percent_private_; }
    void set_arm_voltage_percent(double value) { set_property(arm_voltage_percent_private_, value, "arm_voltage_percent"); }
    std::uint8_t cue_test_counter() const { return cue_test_counter_private_; }
    void set_cue_test_counter(std::uint8_t value) { set_property(cue_test_counter_private_, value, "cue_test_counter"); }
    // One object per cue, living as long as the unit, so a binding to a cue stays valid.
    const std::vector<std::shared_ptr<cue_test_result>>& cue_test_results() const { return cue_test_results_private_; }
    // Copies each value into the stored object of the same cue (extra values are ignored) and
    // announces "cue_test_results" once when anything changed.
    void set_cue_test_results(std::span<const cue_test_result> values);
    std::int32_t comms_activity_indicator() const { return comms_activity_indicator_private_; }
    void set_comms_activity_indicator(std::int32_t value)
    {
        set_property(comms_activity_indicator_private_, value, "comms_activity_indicator");
    }

    std::string firing_unit_model() const { return get_firing_unit_model(); }
    std::int32_t cue_count() const { return get_cue_count(); }
    bool is_armed() const { return get_is_armed(); }
    unit_state_result state_string_display() const { return get_state_string_display(); }

    // Operations. The bodies here that throw std::logic_error are always replaced by the models.
    virtual std::string get_firing_unit_model() const;
    virtual std::int32_t get_cue_count() const;
    virtual comms_quality_result comms_quality_get() const;
    virtual bool get_is_armed() const;
    virtual unit_state_result get_state_string_display() const;
    virtual battery_quality_result battery_quality_result_get() const;
    virtual bool supports_switch_operations() const { return false; }
    virtual void set_cue_safety_groups(std::int32_t cue, std::uint32_t material_groups, std::uint32_t position_groups);
    virtual std::uint32_t get_cue_material_safety_groups(std::int32_t cue) const;
    virtual std::uint32_t get_cue_position_safety_groups(std::int32_t cue) const;
    // Applies a status payload of the unit's model; false when it cannot be applied.
    virtual bool status_update(std::span<const std::uint8_t> status);
    virtual completion<bool> status_update();
    virtual completion<bool> send_safety_groups();
    virtual completion<unit_protocol_tx_response> send_packet(comms_packet_types packet_type, std::vector<std::uint8_t> payload,
                                                              bool reply_expected, std::int32_t response_timeout_ms,
                                                              std::int32_t transmit_attempts);
    virtual completion<bool> do_cue_test(std::uint8_t current_test_counter);
    virtual completion<bool> do_cue_test();
    virtual completion<bool> do_load_test(std::uint8_t current_test_counter);
    virtual completion<bool> do_load_test();
    virtual void destroy() {}

    // The shared rules of both models.
    static unit_state_result state_display_for(std::int32_t app_state);
    static bool is_armed_state(std::int32_t app_state);

    static std::shared_ptr<firing_unit> find_firing_unit(const observable_collection<firing_unit>& units,
                                                         std::uint16_t unit_address);
    static std::vector<std::shared_ptr<firing_unit>> find_firing_units_by_firing_address(
        const observable_collection<firing_unit>& units, std::uint16_t firing_address);

protected:
    firing_unit() = default;

    // The models create their cues once; the base holds them.
    void create_cue_test_results(std::size_t count);

private:
    std::vector<std::shared_ptr<cue_test_result>> cue_test_results_private_;
    std::uint16_t private_unit_address_ = 0;
    std::uint16_t private_firing_address_ = 0;
    bool private_unit_only_addressing_ = false;
    std::uint16_t firmware_version_private_ = firmware_version_unknown;
    std::uint32_t serial_number_private_ = serial_number_unknown;
    std::int32_t app_state_private_ = app_state_unknown;
    bool arm_lock_state_private_ = false;
    bool discreet_mode_private_ = false;
    bool logging_mode_private_ = false;
    bool adaptive_firing_mode_private_ = false;
    std::uint8_t load_test_counter_private_ = 0;
    std::int32_t load_test_amps_private_ = 0;
    comms_battery_test_results load_test_result_private_ = COMMS_BATTERY_TEST_RESULT_UNAVAILABLE;
    std::uint8_t battery_test_counter_private_ = 0;
    comms_battery_test_results battery_test_result_private_ = COMMS_BATTERY_TEST_RESULT_UNAVAILABLE;
    bool supply_voltage_valid_private_ = false;
    double supply_voltage_private_ = 0.0;
    double supply_voltage_percent_private_ = 0.0;
    bool arm_voltage_valid_private_ = false;
    double arm_voltage_private_ = 0.0;
    double arm_voltage_percent_private_ = 0.0;
    std::uint8_t cue_test_counter_private_ = 0;
    std::int32_t comms_activity_indicator_private_ = 0;
};

// One icon-font character as UTF-8.
std::string glyph_text(char32_t code_point);

}  // namespace Skorvan::DataModels
