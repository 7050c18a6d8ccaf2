/*
 * Probes a list of addresses one after another, turning each usable status reply into a
 * comms_status for the handler and passing over addresses that fail to answer or answer too
 * briefly.
 */
#include "devices/unit_detector.h"

#include "model/debug_log.h"

namespace Skorvan {

std::optional<comms_constants::comms_status> unit_detector::status_from_reply(std::uint16_t unit_address,
                                                                              std::span<const std::uint8_t> payload)
{
    // The fixed offsets below reach byte 19, the last of the 12-byte name, so 19 bytes give no
    // record and 20 are enough.
    if (payload.size() < status_header_length) {
        return std::nullopt;
    }
    comms_constants::comms_status status;
    status.unit_address = unit_address;
    status.type = payload[0];
    status.version = comms_constants::comms_data_read_u16be(payload, 1);
    status.commit_pending = payload[3];
    status.serial = comms_constants::comms_data_read_u32be(payload, 4);
    status.name.assign(payload.begin() + 8, payload.begin() + 20);
    // Keeps the whole payload, including whatever follows the 20 bytes parsed above.
    status.raw_status.assign(payload.begin(), payload.end());
    return status;
}

completion<void> unit_detector::scan(const debug_log& dbg_log, unit_detected_interface& event_handler, unit_protocol_mux& mux,
                                     std::vector<std::uint16_t> units_to_scan, std::stop_token cancellation, executor& context)
{
    for (const std::uint16_t address : units_to_scan) {
        // A stop requested during a probe takes effect here, after that probe's reply has been
        // reported.
        if (cancellation.stop_requested()) {
            break;
        }
        dbg_log.log("Unit scan, checking: " + std::to_string(address));
        event_handler.current_unit_scanning(address);
        const auto result = co_await mux.txAsync(address, COMMS_PACKET_TYPE_STATUS_GET, {}, true, probe_timeout_ms,
                                                 probe_attempts, false)
                                .resume_on(context);
        if (!result.success || !result.data) {
            continue;
        }
        if (auto status = status_from_reply(address, *result.data)) {
            event_handler.new_unit_detected(*status);
        }
    }
}

}  // namespace Skorvan
