#pragma once

// Scans firing-unit addresses through the shared firing-unit multiplexer: one status request per
// address, a progress call before each and a callback for every unit that answers.

#include "devices/comms_constants.h"
#include "devices/unit_protocol_mux.h"
#include "platform/completion.h"
#include "platform/executor.h"

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <vector>

namespace Skorvan {

class debug_log;

// Implemented by the firing units page; called on the scan's context (the UI thread).
class unit_detected_interface {
public:
    virtual ~unit_detected_interface() = default;
    virtual void new_unit_detected(const comms_constants::comms_status& status) = 0;
    virtual void current_unit_scanning(std::uint16_t unit_address) = 0;
};

class unit_detector {
public:
    static constexpr std::int32_t probe_timeout_ms = 250;
    static constexpr std::int32_t probe_attempts = 3;
    static constexpr std::size_t status_header_length = 20;

    unit_detector() = delete;

    // Probes `units_to_scan` in order; every callback runs through `context`, and the scan's own
    // steps continue there after each probe. Cancellation is seen between probes. An exception
    // thrown by a callback ends the scan and reaches whoever awaits it. The references must stay
    // valid until the result is ready.
    static completion<void> scan(const debug_log& dbg_log, unit_detected_interface& event_handler, unit_protocol_mux& mux,
                                 std::vector<std::uint16_t> units_to_scan, std::stop_token cancellation, executor& context);

    // The scan record of a status reply, or none when it is shorter than the common header.
    static std::optional<comms_constants::comms_status> status_from_reply(std::uint16_t unit_address,
                                                                          std::span<const std::uint8_t> payload);
};

}  // namespace Skorvan
