#include "devices/reprogram.h"

#include "model/debug_log.h"

namespace Skorvan {

std::int32_t reprogram::verify_correct_firmware(std::span<const std::uint8_t>, std::uint8_t, std::uint16_t)
{
    return image_wrong_model;
}

reprogram::reprogram(const debug_log& dbg_log, reprogram_events& event_handler, unit_protocol_mux&, std::uint16_t,
                     std::vector<std::uint8_t>, std::uint16_t)
{
    dbg_log.log("Reprogram: firmware update is not available in this build");
    event_handler.stage_update(REPROGRAM_STAGE_DONE, 100, "Firmware update is not available");
}

void reprogram::cancel() {}

}  // namespace Skorvan
