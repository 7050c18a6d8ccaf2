#pragma once

// The request/response multiplexer: every request to a unit is a transaction queued here. One
// worker thread sends one transaction at a time through every registered transmit path, repeats
// it up to its attempts, each time waiting up to the time-out for the reply, which `rx` matches
// by id, packet type and address. Urgent transactions (ARM, DISARM, manual firing) overtake
// ordinary ones between attempts.
//
//     unit_protocol_mux mux(log);                  // worker starts at once
//     mux.add_tx_interface(ciu_model);             // frames leave through each path
//     auto r = co_await mux.txAsync(address, COMMS_PACKET_TYPE_STATUS_GET, {}, true, 500, 3, false)
//                  .resume_on(dispatcher);          // or .wait() on a background thread
//     if (r.success) parse(*r.data);
//
//     // from the interface unit's receive path, on its serial reader thread:
//     mux.rx(reply, address, packet_type, id, payload);
//
// A transaction without a reply completes at once with success and 0 attempts; its transmissions
// follow on the worker. With no transmit path registered it fails at once and is dropped, so it
// can never go out later. `stop` (also run by the destructor) fails every queued or waiting
// transaction, so every awaiting caller resumes, and joins the worker.
//
// Time-outs follow the waitable clock given (tests pass a manual one); while a debugger is
// attached each reply wait is 2000 ms longer.

#include "devices/tx_state.h"
#include "devices/unit_protocol_mux_tx_interface.h"
#include "platform/waitable_time_source.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace Skorvan {

class debug_log;

class unit_protocol_mux {
public:
    explicit unit_protocol_mux(const debug_log& dbg_log, waitable_time_source& clock = waitable_time_source::system(),
                               std::function<bool()> debugger_attached = {});
    ~unit_protocol_mux();

    unit_protocol_mux(const unit_protocol_mux&) = delete;
    unit_protocol_mux& operator=(const unit_protocol_mux&) = delete;

    // A path added twice carries every transmission twice. Removing waits for a transmission in
    // progress to end, so the path may be destroyed once this returns.
    void add_tx_interface(unit_protocol_mux_tx_interface& iface);
    void remove_tx_interface(unit_protocol_mux_tx_interface& iface);

    completion<unit_protocol_tx_response> txAsync(std::uint16_t addressed_target, comms_packet_types packet_type,
                                                  std::vector<std::uint8_t> payload, bool reply_expected,
                                                  std::int32_t response_timeout_ms, std::int32_t transmit_attempts,
                                                  bool urgent);
    // The payload is built by `tx_handler` when the worker takes the transaction up; not awaitable.
    void txAsync(std::uint16_t addressed_target, comms_packet_types packet_type, bool reply_expected,
                 std::int32_t response_timeout_ms, std::int32_t transmit_attempts, unit_protocol_mux_tx_handler tx_handler,
                 std::any tx_handler_data_context, bool urgent);

    // A received unit frame; any thread, several at once.
    void rx(bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload);

    void stop();

private:
    enum class outcome { finished, failed, yielded };

    std::shared_ptr<tx_state> make_state(std::uint16_t addressed_target, comms_packet_types packet_type,
                                         bool reply_expected, std::int32_t response_timeout_ms,
                                         std::int32_t transmit_attempts, bool urgent);
    bool has_tx_interfaces() const;
    bool enqueue(const std::shared_ptr<tx_state>& ts);
    void mux_task_main(std::stop_token stop);
    outcome mux_task_main_begin(const std::shared_ptr<tx_state>& ts, std::stop_token stop);
    bool wait_for_reply(const std::shared_ptr<tx_state>& ts, std::stop_token stop);
    void transmit(const tx_state& ts);
    void finish(const std::shared_ptr<tx_state>& ts, bool failed);
    void complete(tx_state& ts, bool failed);
    void fail_all_queued();

    const debug_log& dbg_log_;
    waitable_time_source& clock_;
    const std::function<bool()> debugger_attached_;
    std::atomic<std::uint8_t> tx_id_next_{0};

    std::mutex mutex_;  // guards both queues, rx_state_ and every queued tx_state's response_bytes
    std::unique_ptr<timed_condition> changed_;  // a transaction was queued or a reply matched
    std::deque<std::shared_ptr<tx_state>> tx_list_;
    std::deque<std::shared_ptr<tx_state>> urgent_tx_list_;
    std::shared_ptr<tx_state> rx_state_;  // the transaction waiting for its reply, if any

    mutable std::mutex tx_interfaces_lock_;  // guards tx_interfaces_ and transmitting_
    std::condition_variable transmissions_idle_;
    std::vector<unit_protocol_mux_tx_interface*> tx_interfaces_;
    bool transmitting_ = false;

    std::jthread mux_task_;  // last: started once everything above is set
};

}  // namespace Skorvan
