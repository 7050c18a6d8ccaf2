#pragma once

// The timecode interface unit. It owns its serial port, the interface-unit frame layer, one unit
// frame layer for its single interface (COMMS_INTERFACE_UNIT_COMMS) and a private multiplexer;
// frames on any other interface are dropped. Every good status reply becomes two timecode
// snapshots, one per decoder, which the FSK and SMPTE fire clocks read through their source
// contracts: the unit registers with both clocks at construction and leaves them in `destroy`.
//
// Threads: the clocks poll from their own threads (and read snapshots from whichever thread reads
// the clock); the unit's page calls from the UI thread. Every awaited request continues on the
// shared thread pool, so property changes are raised there and the page moves its reactions to
// the UI thread. The clocks' polls hop to the pool too, so a poll never raises a property change,
// waits or takes a lock while the clock holds its own. At most one status request is in flight:
// polls made meanwhile are dropped, and a `status_update` call meanwhile shares its result.
//
// Time: link delays and snapshot time bases come from the monotonic source given (the clocks'
// source), taken when the reply arrived; only the status request's payload carries the local date
// and time, which the unit expects.

#include "devices/background_work_gate.h"
#include "devices/ciu_protocol.h"
#include "devices/comms_quality.h"
#include "devices/interface_unit.h"
#include "devices/firmware_update_slot.h"
#include "devices/reprogram.h"
#include "devices/terrowin_calibration_data.h"
#include "devices/terrowin_status.h"
#include "devices/unit_log.h"
#include "devices/unit_protocol.h"
#include "devices/unit_protocol_mux.h"
#include "clocks/fsk_timecode_interface.h"
#include "clocks/fsk_timecode_mux.h"
#include "clocks/smpte_timecode_interface.h"
#include "clocks/smpte_timecode_mux.h"
#include "clocks/timecode_snapshot.h"
#include "platform/serial_port.h"
#include "platform/serial_port_device_info.h"
#include "platform/ui_dispatcher.h"
#include "platform/waitable_time_source.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan::DataModels {

class terrowin final : public interface_unit,
                       public fsk_timecode_interface,
                       public smpte_timecode_interface,
                       public serial_port_rx_interface,
                       public ciu_protocol_rx_interface,
                       public ciu_protocol_tx_interface,
                       public unit_protocol_rx_interface,
                       public unit_protocol_tx_interface,
                       public unit_protocol_mux_tx_interface {
public:
    static constexpr std::size_t status_length = terrowin_status::length;
    // A timecode interface unit takes password and arm-unlock commands from this version on.
    static constexpr std::uint16_t password_first_firmware = 4;

    // `clock` times the private multiplexer and the port's reopen delay and stamps the snapshots;
    // give it the clocks' monotonic source. `wall` is read only for the status request's payload.
    // With `announcements`, property changes are raised on the UI thread through it (as lists
    // and pages holding the unit need); without, on whichever thread made the change.
    terrowin(const debug_log& dbg_log, serial_port_device_info port, fsk_timecode_mux& fsk_mux,
             smpte_timecode_mux& smpte_mux, waitable_time_source& clock = waitable_time_source::system(),
             const wall_time_source& wall = wall_time_source::system(), ui_dispatcher* announcements = nullptr);
    ~terrowin() override;

    // Slots of interface_unit.
    comms_quality_result comms_quality_get() const override { return comms_quality_status_.get_quality(); }
    std::string get_display_name() const override { return "TERROWIN"; }
    bool get_arm_lock_state() const override { return arm_lock_state_private_.load(); }
    void set_arm_lock_state(bool value) override { set_unit_property(arm_lock_state_private_, value, "arm_lock_state"); }
    // Any thread. Joins the status request in flight, if there is one.
    completion<bool> status_update() override;
    // Waits for the unit's work in flight to end (the multiplexer is stopped first, so that is
    // quick); never call it from a handler of this unit's property changes.
    void destroy() override;

    // Private copies of the latest snapshots, carried forward to now; never null. The SMPTE one is
    // an smpte_timecode_snapshot. Any thread.
    std::unique_ptr<timecode_snapshot> get_fsk_snapshot() const;
    std::unique_ptr<timecode_snapshot> get_smpte_snapshot() const;
    std::unique_ptr<timecode_snapshot> fsk_snapshot() const { return get_fsk_snapshot(); }
    std::unique_ptr<timecode_snapshot> smpte_snapshot() const { return get_smpte_snapshot(); }
    // Store a snapshot read from a reply that arrived at `reply_arrived_ticks` (local monotonic
    // ticks of 100 ns), setting its time base, and announce it. Used by the status parser.
    void set_fsk_snapshot(std::unique_ptr<timecode_snapshot> snapshot, std::int64_t reply_arrived_ticks);
    void set_smpte_snapshot(std::unique_ptr<smpte_timecode_snapshot> snapshot, std::int64_t reply_arrived_ticks);

    // Both timecode-source contracts. None of them waits or raises a property change.
    std::uint32_t get_tiu_serial() const override { return serial_number(); }
    void fsk_update() override { request_status_for_clock(); }
    void smpte_update() override { request_status_for_clock(); }
    std::unique_ptr<timecode_snapshot> fsk_snapshot_get() override { return get_fsk_snapshot(); }
    std::unique_ptr<timecode_snapshot> smpte_snapshot_get() override { return get_smpte_snapshot(); }

    // Unit operations; all go to the unit itself, expect a reply and are not urgent.
    completion<std::int32_t> password_set(std::string existing_password, std::string new_password);
    completion<std::int32_t> arm_unlock_set(std::string password, comms_arm_unlocked_settings setting);
    completion<std::optional<terrowin_calibration_data>> calibration_get();
    completion<bool> calibration_set(terrowin_calibration_data data);

    // Log and firmware entry points.
    completion<void> retrieve_log(unit_log_retrieve_event_handler& handler);
    void log_retrieval_cancel();
    completion<bool> clear_log();
    std::int32_t firmware_validate_image(std::span<const std::uint8_t> image) const;
    // False, and nothing started, while an earlier update of this unit is still running.
    bool firmware_reprogram(reprogram_events& handler, std::vector<std::uint8_t> image);
    void firmware_reprogram_cancel();
    bool log_retrieval_running() const;
    std::shared_ptr<unit_log> log() const;

    // Properties filled by status_update.
    std::uint8_t power_supply_state() const { return power_supply_state_private_.load(); }
    double power_supply_volts() const { return power_supply_volts_private_.load(); }

    // The link role: bytes from the port, frames from the layers and transmissions of the
    // multiplexer.
    void rx(std::uint8_t b) override;
    void rx(std::span<const std::uint8_t> payload, std::uint16_t interfaces) override;
    void tx(std::vector<std::uint8_t> frame) override;
    void rx(unit_protocol& proto, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload) override;
    void tx(unit_protocol& proto, std::vector<std::uint8_t> frame) override;
    void tx(unit_protocol_mux& mux, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload, bool urgent) override;

protected:
    void announce(std::string_view name) override;

private:
    void request_status_for_clock();
    completion<void> run_status_request(completion_source<bool> done, background_work_gate::pass pass);
    completion<bool> status_exchange();
    void apply_status(terrowin_status status, monotonic_time_source::time_point requested_at,
                      monotonic_time_source::time_point arrived_at);
    // Steps shared by the indicator-and-meter operations; none when the unit was destroyed meanwhile.
    completion<std::optional<unit_protocol_tx_response>> request(const char* name, comms_packet_types packet_type,
                                                                 std::vector<std::uint8_t> payload,
                                                                 std::int32_t timeout_ms, std::int32_t attempts);
    completion<std::int32_t> password_command(const char* name, comms_packet_types packet_type,
                                              std::vector<std::uint8_t> payload);

    void set_power_supply_state(std::uint8_t v) { set_unit_property(power_supply_state_private_, v, "power_supply_state"); }
    void set_power_supply_volts(double v) { set_unit_property(power_supply_volts_private_, v, "power_supply_volts"); }

    const debug_log& dbg_log_;
    const serial_port_device_info serial_di_;
    fsk_timecode_mux& fsk_mux_;
    smpte_timecode_mux& smpte_mux_;
    waitable_time_source& clock_;
    const wall_time_source& wall_;
    ui_dispatcher* const announcements_;
    // Reset by the destructor on the UI thread, so an announcement posted earlier finds it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    const std::weak_ptr<bool> alive_watch_ = alive_;  // copied from any thread

    mutable std::mutex data_lock_;  // guards the two stored snapshots
    std::unique_ptr<timecode_snapshot> fsk_snapshot_private_;
    std::unique_ptr<smpte_timecode_snapshot> smpte_snapshot_private_;

    ciu_protocol ciu_proto_;
    unit_protocol ciu_unit_proto_;
    unit_protocol_mux ciu_unit_mux_;
    comms_quality comms_quality_status_;

    // Serialises status parses, so one reply's properties and snapshots never interleave with
    // another's.
    std::mutex parse_lock_;
    std::mutex status_lock_;  // guards in_flight_status_ and clock_poll_queued_
    std::optional<completion<bool>> in_flight_status_;
    bool clock_poll_queued_ = false;  // a clock's poll waits for the pool to start it

    std::atomic<bool> arm_lock_state_private_{false};
    std::atomic<std::uint8_t> power_supply_state_private_{0};
    std::atomic<double> power_supply_volts_private_{0.0};

    // Guards log_ and log_cancellation_source_.
    mutable std::mutex operations_lock_;
    std::shared_ptr<unit_log> log_;
    std::optional<std::stop_source> log_cancellation_source_;
    firmware_update_slot firmware_update_{dbg_log_, "terrowin"};

    std::atomic<bool> destroyed_{false};
    // Every pool task and continuation of this unit holds a pass; destroy waits for them.
    const std::shared_ptr<background_work_gate> work_gate_ = std::make_shared<background_work_gate>();
    std::atomic<serial_port*> port_for_tx_{nullptr};  // set once the port exists; writers read it
    std::unique_ptr<serial_port> sp_;                 // last: stopped and joined first
};

}  // namespace Skorvan::DataModels
