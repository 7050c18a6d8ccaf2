#pragma once

// One firmware update of one unit: the image is written page by page into the reprogram region of
// the unit's external memory, the unit's CRC-32 of what it stored is compared with ours, the unit
// is told to reflash itself from that region, and once it has committed the new firmware it is
// rebooted and must answer again.
//
//     auto image = co_await reprogram::read_firmware_binary(log, path).resume_on(ui);
//     if (reprogram::verify_correct_firmware(*image, unit_type, version) == reprogram::image_accepted)
//         update = std::make_unique<reprogram>(log, page, mux, address, std::move(*image), 0x100);
//
// The update runs on a thread of its own from construction until its one final
// REPROGRAM_STAGE_DONE report. `cancel` (any thread) ends it before its next request; destroying
// the object cancels it and waits for that final report, which comes at once: a request in
// flight is abandoned rather than waited for. Every busy and poll loop has a bound, after which
// the update fails.

#include "devices/comms_constants.h"
#include "model/time_source.h"
#include "platform/completion.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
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

// Every update ends with exactly one REPROGRAM_STAGE_DONE report. Called on the update's thread,
// which never waits for the UI thread; a handler must not either (it posts what it shows), since
// the UI thread may be waiting for the update to end.
class reprogram_events {
public:
    virtual ~reprogram_events() = default;
    virtual void stage_update(reprogram_stages stage, std::int32_t progress, const std::string& text) = 0;
};

// How an update ended. The final report's text says the same in words.
enum class reprogram_result {
    running,
    completed,
    failed,
    cancelled,                     // before the unit was told to reflash: its firmware is untouched
    cancelled_unit_state_unknown,  // after it was told to reflash
};

// Bounds of the loops that repeat a request while the unit is busy or still reflashing. Each is a
// time from the loop's first request; the loop fails once a further round would begin after it.
struct reprogram_limits {
    std::chrono::milliseconds upload_busy{std::chrono::seconds(30)};  // busy replies to one chunk
    std::chrono::milliseconds verify_busy{std::chrono::seconds(60)};  // while the unit computes the CRC
    std::chrono::milliseconds commit_wait{std::chrono::seconds(120)};  // until the new firmware is committed
    std::chrono::milliseconds reboot_wait{std::chrono::seconds(60)};   // until the rebooted unit answers
    const monotonic_time_source* clock = nullptr;                      // none: the system's
};

class reprogram {
public:
    static constexpr std::int32_t image_accepted = 0;
    static constexpr std::int32_t image_wrong_model = -1;
    static constexpr std::int32_t image_not_newer = -2;
    static constexpr std::int32_t image_too_short = -3;

    static constexpr std::size_t validation_block_offset = 0x9000;
    static constexpr std::size_t validation_block_size = 20;

    // The binary image held by a firmware image file; none when the file cannot be read or its
    // Intel HEX is malformed, an empty image when its layers cannot be deciphered. Runs on the
    // thread pool.
    static completion<std::optional<std::vector<std::uint8_t>>> read_firmware_binary(const debug_log& dbg_log,
                                                                                     std::filesystem::path file);
    // The same for a file's text already read.
    static std::optional<std::vector<std::uint8_t>> firmware_binary_from_text(const debug_log& dbg_log,
                                                                              std::string_view file_text);

    // 0 when the image may be loaded into a unit of `unit_type` now running `current_version`;
    // -1 not an image for that model, -2 not newer, -3 too short to hold the validation block.
    static std::int32_t verify_correct_firmware(std::span<const std::uint8_t> image, std::uint8_t unit_type,
                                                std::uint16_t current_version);
    // No image (an unreadable file) is not an image for any model.
    static std::int32_t verify_correct_firmware(const std::optional<std::vector<std::uint8_t>>& image,
                                                std::uint8_t unit_type, std::uint16_t current_version);

    // Starts the update at once. `event_handler`, `mux` and `dbg_log` must outlive this object.
    reprogram(const debug_log& dbg_log, reprogram_events& event_handler, unit_protocol_mux& mux,
              std::uint16_t addressed_target, std::vector<std::uint8_t> firmware_image, std::uint16_t eeprom_page_size,
              reprogram_limits limits = {});
    // The same, sharing `event_handler`: it lives until the update's last report has returned, even
    // when whoever else held it lets go during that report.
    reprogram(const debug_log& dbg_log, std::shared_ptr<reprogram_events> event_handler, unit_protocol_mux& mux,
              std::uint16_t addressed_target, std::vector<std::uint8_t> firmware_image, std::uint16_t eeprom_page_size,
              reprogram_limits limits = {});
    ~reprogram();

    reprogram(const reprogram&) = delete;
    reprogram& operator=(const reprogram&) = delete;

    // Ends the update before its next request; no effect once it has ended.
    void cancel();

    // True on the thread of any update, that is inside one of its reports.
    static bool on_an_update_thread();

    reprogram_result result() const;

private:
    struct update;

    reprogram(const debug_log& dbg_log, reprogram_events& event_handler,
              std::shared_ptr<reprogram_events> event_handler_owner, unit_protocol_mux& mux,
              std::uint16_t addressed_target, std::vector<std::uint8_t> firmware_image, std::uint16_t eeprom_page_size,
              reprogram_limits limits);

    std::shared_ptr<update> update_;
    std::jthread task_;  // last: starts once update_ is set
};

}  // namespace Skorvan
