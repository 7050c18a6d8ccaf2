#pragma once

#include "devices/comms_constants.h"
#include "devices/unit_protocol_tx_response.h"
#include "platform/completion.h"

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Skorvan {

class unit_protocol_mux;
struct tx_state;

// Builds a transaction's payload when the worker takes it up (the firing page's ARM payload): it
// runs on the worker thread before the first transmission, and again if the transaction is taken
// up again after yielding to urgent ones. Whatever `ts.payload` holds afterwards is sent.
using unit_protocol_mux_tx_handler = std::function<void(unit_protocol_mux& mux, tx_state& ts)>;

// One queued transaction. Only the worker and, for `response_bytes`, the reply matcher touch it.
struct tx_state {
    std::uint16_t addressed_target = 0;  // low 10 bits of the requested address
    comms_packet_types packet_type = COMMS_PACKET_TYPE_STATUS_GET;
    std::vector<std::uint8_t> payload;
    bool reply_expected = false;
    std::int32_t response_timeout_ms = 0;
    std::int32_t transmit_attempts_remain = 0;
    std::int32_t transmit_attempts = 0;
    std::uint8_t id = 0;
    unit_protocol_mux_tx_handler tx_handler;
    std::any tx_handler_data_context;
    bool urgent = false;
    // Set by `tx_handler` to drop the transaction instead of sending it (an ARM whose system was
    // disarmed while it waited): nothing is transmitted and an awaiting caller gets a failure.
    bool withdrawn = false;
    std::optional<std::vector<std::uint8_t>> response_bytes;  // guarded by the multiplexer's lock
    completion_source<unit_protocol_tx_response> completed;
};

}  // namespace Skorvan
