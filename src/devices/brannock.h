#pragma once

// The control interface unit. It owns its serial port, the interface-unit frame layer, one unit
// frame layer per interface it serves and two private multiplexers, and it is a transmit path of
// the shared firing-unit multiplexer, so every firing-unit request leaves once through every
// connected control interface unit. Frames are routed by interface mask (compared for equality):
//
//     COMMS_INTERFACE_UNIT_COMMS   ciu_unit_proto        ciu_unit_mux       (requests to the unit)
//     COMMS_INTERFACE_WIRELESS     wireless_unit_proto   firing_units_mux   (radio relay)
//     COMMS_INTERFACE_EXTENSION    echoed straight back; nothing is ever sent on ciu_extension_mux
//
// While no unit frame has gone out on the radio relay for a minute, a one-byte keep-awake frame
// goes out every 250 ms. Operations start on the UI thread and continue there; results are values,
// never errors. After `destroy` the unit sends nothing, its port is free, and posts or
// continuations still in flight do nothing.

#include "devices/brannock_calibration_data.h"
#include "devices/ciu_protocol.h"
#include "devices/comms_quality.h"
#include "devices/interface_unit.h"
#include "devices/firmware_update_slot.h"
#include "devices/reprogram.h"
#include "devices/unit_log.h"
#include "devices/unit_protocol.h"
#include "devices/unit_protocol_mux.h"
#include "platform/serial_port.h"
#include "platform/serial_port_device_info.h"
#include "platform/ui_dispatcher.h"
#include "platform/ui_timer.h"
#include "platform/waitable_time_source.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace Skorvan::DataModels {

class brannock final : public interface_unit,
                       public serial_port_rx_interface,
                       public ciu_protocol_rx_interface,
                       public ciu_protocol_tx_interface,
                       public unit_protocol_rx_interface,
                       public unit_protocol_tx_interface,
                       public unit_protocol_mux_tx_interface {
public:
    static constexpr std::chrono::milliseconds keep_awake_send_interval{250};
    static constexpr std::chrono::milliseconds keep_awake_active_interval{60'000};
    static constexpr std::array<std::uint8_t, 1> keep_awake_payload{comms_constants::COMMS_EOP_CODE};

    // A control interface unit's status: 34 bytes, 38 from firmware version 3.
    static constexpr std::size_t status_length = 34;
    static constexpr std::size_t status_length_extended = 38;
    static constexpr std::uint16_t extended_status_firmware = 3;
    static constexpr std::size_t network_key_length = 16;

    // `clock` times the private multiplexers and the port's reopen delay; `dispatcher` is the UI
    // thread, where the keep-awake timer ticks and every operation continues.
    brannock(const debug_log& dbg_log, serial_port_device_info port, unit_protocol_mux& firing_units_mux,
             ui_dispatcher& dispatcher, waitable_time_source& clock = waitable_time_source::system());
    ~brannock() override;

    // Slots of interface_unit.
    comms_quality_result comms_quality_get() const override { return comms_quality_status_.get_quality(); }
    std::string get_display_name() const override { return "BRANNOCK"; }
    bool get_arm_lock_state() const override { return arm_lock_state_private_; }
    bool is_control_interface_unit() const override { return true; }
    void set_arm_lock_state(bool value) override { set_property(arm_lock_state_private_, value, "arm_lock_state"); }
    completion<bool> status_update() override;
    // Applies one status reply as a poll does; false, and nothing changed, when it is cut off.
    bool status_update(std::span<const std::uint8_t> status);
    void destroy() override;

    // Unit operations; all go to the unit itself, expect a reply and are not urgent.
    completion<bool> join_begin();
    completion<bool> set_key(std::vector<std::uint8_t> key);
    completion<std::optional<std::vector<std::uint8_t>>> get_key();
    completion<std::int32_t> password_set(std::string existing_password, std::string new_password);
    completion<std::int32_t> arm_unlock_set(std::string password, comms_arm_unlocked_settings setting);
    completion<std::optional<brannock_calibration_data>> calibration_get();
    completion<bool> calibration_set(brannock_calibration_data data);

    // Log and firmware entry points.
    completion<void> retrieve_log(unit_log_retrieve_event_handler& handler);
    void log_retrieval_cancel();
    completion<bool> clear_log();
    std::int32_t firmware_validate_image(std::span<const std::uint8_t> image) const;
    // False, and nothing started, while an earlier update of this unit is still running.
    bool firmware_reprogram(reprogram_events& handler, std::vector<std::uint8_t> image);
    void firmware_reprogram_cancel();
    bool log_retrieval_running() const { return log_cancellation_source_.has_value(); }
    const std::shared_ptr<unit_log>& log() const { return log_; }

    // Properties filled by status_update.
    std::uint8_t ext_boost_power_state() const { return ext_boost_power_state_private_; }
    double ext_boost_power_volts() const { return ext_boost_power_volts_private_; }
    std::uint8_t ext_boost_ext_power_state() const { return ext_boost_ext_power_state_private_; }
    double ext_boost_ext_power_volts() const { return ext_boost_ext_power_volts_private_; }
    std::uint8_t ext_connection_state() const { return ext_connection_state_private_; }
    std::uint8_t power_supply_state() const { return power_supply_state_private_; }
    double power_supply_volts() const { return power_supply_volts_private_; }
    bool radio_ready() const { return radio_ready_private_; }
    std::uint8_t radio_join_result() const { return radio_join_result_private_; }

    // The link role: bytes from the port, frames from the layers and transmissions of the
    // multiplexers.
    void rx(std::uint8_t b) override;
    void rx(std::span<const std::uint8_t> payload, std::uint16_t interfaces) override;
    void tx(std::vector<std::uint8_t> frame) override;
    void rx(unit_protocol& proto, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload) override;
    void tx(unit_protocol& proto, std::vector<std::uint8_t> frame) override;
    void tx(unit_protocol_mux& mux, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload, bool urgent) override;

private:
    void keep_awake_timer_tick();
    void apply_status(std::span<const std::uint8_t> status);
    static bool status_complete(std::span<const std::uint8_t> status);
    // Steps shared by the indicator-and-meter operations; none when the unit was destroyed meanwhile.
    completion<std::optional<unit_protocol_tx_response>> request(const char* name, comms_packet_types packet_type,
                                                                 std::vector<std::uint8_t> payload,
                                                                 std::int32_t timeout_ms, std::int32_t attempts);
    // Sends a password or arm-unlock command and judges the reply.
    completion<std::int32_t> password_command(const char* name, comms_packet_types packet_type,
                                              std::vector<std::uint8_t> payload);
    std::uint16_t mask_of(const unit_protocol& proto) const;

    void set_ext_boost_power_state(std::uint8_t v) { set_property(ext_boost_power_state_private_, v, "ext_boost_power_state"); }
    void set_ext_boost_power_volts(double v) { set_property(ext_boost_power_volts_private_, v, "ext_boost_power_volts"); }
    void set_ext_boost_ext_power_state(std::uint8_t v)
    {
        set_property(ext_boost_ext_power_state_private_, v, "ext_boost_ext_power_state");
    }
    void set_ext_boost_ext_power_volts(double v)
    {
        set_property(ext_boost_ext_power_volts_private_, v, "ext_boost_ext_power_volts");
    }
    void set_ext_connection_state(std::uint8_t v) { set_property(ext_connection_state_private_, v, "ext_connection_state"); }
    void set_power_supply_state(std::uint8_t v) { set_property(power_supply_state_private_, v, "power_supply_state"); }
    void set_power_supply_volts(double v) { set_property(power_supply_volts_private_, v, "power_supply_volts"); }
    void set_radio_ready(bool v) { set_property(radio_ready_private_, v, "radio_ready"); }
    void set_radio_join_result(std::uint8_t v) { set_property(radio_join_result_private_, v, "radio_join_result"); }

    const debug_log& dbg_log_;
    const serial_port_device_info serial_di_;
    ui_dispatcher& dispatcher_;
    unit_protocol_mux& firing_units_mux_;
    ciu_protocol ciu_proto_;
    unit_protocol ciu_unit_proto_;
    unit_protocol_mux ciu_unit_mux_;
    unit_protocol wireless_unit_proto_;
    unit_protocol ciu_extension_proto_;
    unit_protocol_mux ciu_extension_mux_;
    comms_quality comms_quality_status_;
    std::unique_ptr<ui_timer> keep_awake_timer_;
    std::shared_ptr<unit_log> log_;
    std::optional<std::stop_source> log_cancellation_source_;
    firmware_update_slot firmware_update_{dbg_log_, "brannock"};
    bool destroyed_ = false;

    bool arm_lock_state_private_ = false;
    std::uint8_t ext_boost_power_state_private_ = 0;
    double ext_boost_power_volts_private_ = 0.0;
    std::uint8_t ext_boost_ext_power_state_private_ = 0;
    double ext_boost_ext_power_volts_private_ = 0.0;
    std::uint8_t ext_connection_state_private_ = 0;
    std::uint8_t power_supply_state_private_ = 0;
    double power_supply_volts_private_ = 0.0;
    bool radio_ready_private_ = false;
    std::uint8_t radio_join_result_private_ = 0;

    // Cleared by destroy; every post and continuation checks it on the UI thread before touching
    // the unit.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    const std::weak_ptr<bool> alive_watch_ = alive_;  // copied from any thread
    std::atomic<serial_port*> port_for_tx_{nullptr};  // set once the port exists; writers read it
    std::unique_ptr<serial_port> sp_;                 // last: stopped and joined first
};

}  // namespace Skorvan::DataModels
