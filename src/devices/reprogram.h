#pragma once

// One firmware update of one unit. This build checks images but cannot write them to a unit yet:
// every update ends at once with a failure report.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Skorvan {

class debug_log;
class unit_protocol_mux;

enum reprogram_stages : std::int32_t {
    REPROGRAM_STAGE_UPLOADING = 0,
    REPROGRAM_STAGE_VERIFYING = 1,
    REPROGRAM_STAGE_INITIATING = 2,
    REPROGRAM_STAGE_DONE = 3,
    REPROGRAM_STAGE_UPLOADING_FAILED = 4,
    REPROGRAM_STAGE_VERIFYING_FAILED = 5,
    REPROGRAM_STAGE_INITIATING_FAILED = 6,
};

// Every update ends with exactly one REPROGRAM_STAGE_DONE report. Called on the update's thread.
class reprogram_events {
public:
    virtual ~reprogram_events() = default;
    virtual void stage_update(reprogram_stages stage, std::int32_t progress, const std::string& text) = 0;
};

class reprogram {
public:
    static constexpr std::int32_t image_accepted = 0;
    static constexpr std::int32_t image_wrong_model = -1;

    // 0 when the image may be loaded, else a negative code. Images cannot be loaded in this build.
    static std::int32_t verify_correct_firmware(std::span<const std::uint8_t> image, std::uint8_t unit_type,
                                                std::uint16_t current_version);

    reprogram(const debug_log& dbg_log, reprogram_events& event_handler, unit_protocol_mux& mux,
              std::uint16_t addressed_target, std::vector<std::uint8_t> firmware_image, std::uint16_t eeprom_page_size);

    void cancel();
};

}  // namespace Skorvan
