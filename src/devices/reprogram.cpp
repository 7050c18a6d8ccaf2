/*
 * Updates one unit's firmware on a thread of its own: the image is written page by page to the
 * unit's external memory, checked there by CRC, and only then is the unit told to reflash, polled
 * until the commit is over, rebooted and polled until it answers. The stages send through
 * `transmit`, which turns an asynchronous reply into a wait that a stop request can end. A failing
 * stage reports itself and throws; `attempt` turns the exception into a result and a text, and
 * `run` makes the final report from them. The state is shared between the thread and the
 * `reprogram` object. Checking whether an image suits a unit is separate and needs no thread.
 */
#include "devices/reprogram.h"

#include "devices/eeprom_external_layout.h"
#include "devices/unit_protocol_mux.h"
#include "model/crc32.h"
#include "model/debug_log.h"
#include "platform/executor.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace Skorvan {
namespace {

constexpr std::int32_t write_timeout_ms = 1000;
constexpr std::int32_t write_attempts = 10;
constexpr std::int32_t crc_timeout_ms = 3000;
constexpr std::int32_t crc_attempts = 3;
constexpr std::int32_t reprogram_timeout_ms = 1000;
constexpr std::int32_t reprogram_attempts = 10;
constexpr std::int32_t poll_timeout_ms = 300;
// One attempt is enough because `poll_status` repeats the request itself until its bound has
// passed.
constexpr std::int32_t poll_attempts = 1;
constexpr std::int32_t reboot_timeout_ms = 1000;
constexpr std::int32_t reboot_attempts = 5;

constexpr std::uint8_t command_confirm = 0xAA;
// Four bytes of address, two of data length and four of erase length; the data follows.
constexpr std::size_t write_header_size = 10;
constexpr std::size_t write_reply_size = 1;
// One status byte, then the CRC in four bytes, high byte first.
constexpr std::size_t crc_reply_size = 5;
constexpr std::size_t status_commit_pending_at = 3;

constexpr std::uint8_t memory_done = 0;
// With these statuses the same chunk is sent again; another non-zero status ends the upload at
// once.
constexpr std::array<std::uint8_t, 3> write_busy_statuses{1, 2, 4};
constexpr std::uint8_t crc_busy = 1;

constexpr std::uint8_t block_marker = 0x24;
constexpr std::size_t block_version_at = 12;

// Set on every update's thread, so code called from a report knows it must not wait for an update.
thread_local bool running_an_update = false;

const std::string text_cancelled = "Cancelled";
const std::string text_cancelled_unknown =
    "Cancelled after the unit was told to reflash: its firmware state is unknown";

// Marks where the update was cancelled.
struct update_cancelled {};

// A stage failed; its report has been made and what() is the final report's text.
struct stage_failed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs the work on the thread that completes the result: it only stores the reply and wakes the
// update, which may have stopped waiting long ago.
class inline_executor final : public executor {
public:
    void execute(std::function<void()> work) override { work(); }
};

inline_executor& reply_hand_over()
{
    // Static, so the executor still exists when a reply arrives after its `transmit` has been
    // cancelled.
    static inline_executor instance;
    return instance;
}

// Owned jointly by `transmit` and the continuation, so a reply that comes after a cancelled wait
// is still written to live memory. The `_any` condition variable is needed because only it can
// wait with a stop token.
struct reply_wait {
    std::mutex mutex;  // guards reply
    std::condition_variable_any arrived;
    std::optional<unit_protocol_tx_response> reply;
};

}  // namespace

// Everything the thread works with. The log and the mux are only referenced, so they must outlive
// the thread; the handler must too, unless `events_owner` keeps it alive.
struct reprogram::update {
    const debug_log& dbg_log;
    reprogram_events& events;
    unit_protocol_mux& mux;
    std::uint16_t addressed_target;
    std::vector<std::uint8_t> firmware_image;
    std::uint16_t eeprom_page_size;
    reprogram_limits limits;
    // Atomic because the update's thread writes it while `result()` may be called from another
    // thread.
    std::atomic<reprogram_result> result{reprogram_result::running};
    bool reflash_requested = false;  // only the update's thread touches it
    std::shared_ptr<reprogram_events> events_owner{};  // set when the handler is shared

    void run(std::stop_token stop);
    // How the update ended and the final report's text.
    std::pair<reprogram_result, std::string> attempt(std::stop_token stop);
    void check_image() const;
    void upload(std::stop_token stop);
    void verify(std::stop_token stop);
    void reflash(std::stop_token stop);
    template <class Accept>
    void poll_status(std::stop_token stop, std::chrono::milliseconds bound, const std::string& bound_text, Accept accept);

    unit_protocol_tx_response transmit(std::stop_token stop, comms_packet_types type, std::vector<std::uint8_t> payload,
                                       bool reply_expected, std::int32_t timeout_ms, std::int32_t attempts);
    // Calls the handler directly on the update's thread, so a slow handler holds up the update. An
    // exception from it during a stage ends the update as failed, through `attempt`.
    void report(reprogram_stages stage, std::int32_t progress, const std::string& text) const
    {
        events.stage_update(stage, progress, text);
    }
    // The handler hears of a failure twice: here with the stage's own failure code, then from
    // `run` as the done stage with the same text.
    [[noreturn]] void fail(reprogram_stages stage, const std::string& text) const
    {
        report(stage, 100, text);
        throw stage_failed(text);
    }
    monotonic_time_source::time_point now() const { return limits.clock->now(); }
};

void reprogram::update::run(std::stop_token stop)
{
    const auto [how, text] = attempt(stop);
    // Stored before the final report, so a handler that asks for `result()` during that report
    // gets the outcome and not `running`.
    result.store(how);
    try {
        report(REPROGRAM_STAGE_DONE, 100, text);
    } catch (...) {
        dbg_log.log("Reprogram: the final report failed");  // exactly one final report, even so
    }
}

// Lets no exception from a stage out, since one escaping the thread's function would terminate the
// program. `update_cancelled` does not derive from `std::exception`, so it needs its own handler
// ahead of the catch-all.
std::pair<reprogram_result, std::string> reprogram::update::attempt(std::stop_token stop)
{
    try {
        check_image();
        upload(stop);
        verify(stop);
        reflash(stop);
        dbg_log.log("Reprogram: update completed: " + std::to_string(firmware_image.size()) + " bytes written");
        return {reprogram_result::completed, "Reflash completed"};
    } catch (const update_cancelled&) {
        // The flag decides between the two endings: a cancel during upload or verify has left the
        // running firmware alone, while one after the reflash request cannot tell how far the unit
        // got.
        const auto& text = reflash_requested ? text_cancelled_unknown : text_cancelled;
        dbg_log.log("Reprogram: task cancelled: " + text);
        return {reflash_requested ? reprogram_result::cancelled_unit_state_unknown : reprogram_result::cancelled, text};
    } catch (const std::exception& e) {
        dbg_log.log(std::string("Reprogram: general exception: ") + e.what());
        return {reprogram_result::failed, e.what()};
    } catch (...) {
        dbg_log.log("Reprogram: general exception: unknown");
        return {reprogram_result::failed, "Firmware update FAILED"};
    }
}

void reprogram::update::check_image() const
{
    // Refused before anything is sent: a longer image would overwrite the log, calibration and
    // settings regions that follow the reprogram region.
    if (firmware_image.empty()) {
        fail(REPROGRAM_STAGE_UPLOADING_FAILED, "Uploading FAILED: No firmware image");
    }
    if (firmware_image.size() > eeprom_external_layout::EXTERNAL_EEPROM_MAP_REPROGRAM_SIZE) {
        fail(REPROGRAM_STAGE_UPLOADING_FAILED, "Uploading FAILED: Firmware image larger than the unit's reprogram region");
    }
    // With a page size of 0 each chunk in `upload` would be empty and the offset would never
    // advance.
    if (eeprom_page_size == 0) {
        fail(REPROGRAM_STAGE_UPLOADING_FAILED, "Uploading FAILED: No page size");
    }
}

// Blocks the update's thread until the reply is there. A failed request comes back as a reply
// without `success`, for the caller to judge; only cancellation is thrown from the wait.
unit_protocol_tx_response reprogram::update::transmit(std::stop_token stop, comms_packet_types type,
                                                      std::vector<std::uint8_t> payload, bool reply_expected,
                                                      std::int32_t timeout_ms, std::int32_t attempts)
{
    // Each request passes here, so the retry and polling loops need no stop check of their own,
    // and nothing more is sent once a stop is seen.
    if (stop.stop_requested()) {
        throw update_cancelled{};
    }
    // Set before sending, because a wait that is cancelled later cannot tell whether the unit
    // received the command.
    if (type == COMMS_PACKET_TYPE_REPROGRAM) {
        reflash_requested = true;  // from here on the unit may be reflashing
    }
    auto pending = mux.txAsync(addressed_target, type, std::move(payload), reply_expected, timeout_ms, attempts, false);
    const auto wait = std::make_shared<reply_wait>();
    pending.then(reply_hand_over(), [wait](unit_protocol_tx_response reply) {
        {
            const std::lock_guard lock(wait->mutex);
            wait->reply = std::move(reply);
        }
        wait->arrived.notify_all();
    });
    std::unique_lock lock(wait->mutex);
    // The predicate also covers a reply that came before the wait began. It is evaluated once more
    // on a stop, so a reply already stored is still returned and the cancel takes effect at the
    // next request.
    if (!wait->arrived.wait(lock, stop, [&] { return wait->reply.has_value(); })) {
        throw update_cancelled{};
    }
    return std::move(*wait->reply);
}

// With a page size of 256, a 600-byte image goes out as chunks of 256, 256 and 88 bytes at offsets
// 0, 256 and 512, and progress reads 42, 85 and 100.
void reprogram::update::upload(std::stop_token stop)
{
    const std::size_t length = firmware_image.size();
    std::size_t offset = 0;
    std::int32_t progress = 0;
    report(REPROGRAM_STAGE_UPLOADING, 0, "Uploading firmware");
    while (offset < length) {
        const std::size_t n = std::min<std::size_t>(length - offset, eeprom_page_size);
        const auto address = static_cast<std::uint32_t>(eeprom_external_layout::EXTERNAL_EEPROM_MAP_REPROGRAM_BASE_ADDRESS + offset);
        std::vector<std::uint8_t> payload(write_header_size + n);
        // `at` moves through 4 and 6 to 10, which is `write_header_size`, so the image bytes land
        // directly behind the header.
        std::size_t at = comms_constants::comms_data_write_u32be(payload, 0, address);
        at = comms_constants::comms_data_write_u16be(payload, at, static_cast<std::uint16_t>(n));
        at = comms_constants::comms_data_write_u32be(payload, at, static_cast<std::uint32_t>(n));  // erase the chunk
        std::copy_n(firmware_image.begin() + static_cast<std::ptrdiff_t>(offset), n, payload.begin() + static_cast<std::ptrdiff_t>(at));

        // The busy time is counted afresh for each chunk, so it does not limit the upload as a
        // whole.
        const auto busy_until = now() + limits.upload_busy;
        for (;;) {
            // The payload is copied into the call, which leaves it intact for sending again when
            // the unit is busy.
            const auto reply = transmit(stop, COMMS_PACKET_TYPE_EEPROM_EXTERNAL_WRITE, payload, true,
                                        write_timeout_ms, write_attempts);
            if (!reply.success || !reply.data || reply.data->size() != write_reply_size) {
                fail(REPROGRAM_STAGE_UPLOADING_FAILED, "Uploading FAILED: Command failure");
            }
            const std::uint8_t status = reply.data->front();
            if (status == memory_done) {
                break;
            }
            if (std::find(write_busy_statuses.begin(), write_busy_statuses.end(), status) == write_busy_statuses.end()) {
                fail(REPROGRAM_STAGE_UPLOADING_FAILED, "Uploading FAILED: " + std::to_string(status));
            }
            report(REPROGRAM_STAGE_UPLOADING, progress, "Uploading: Device busy, trying again..");
            // Looked at only after a busy reply, so each chunk is sent at least once, even with a
            // bound of zero.
            if (now() >= busy_until) {
                fail(REPROGRAM_STAGE_UPLOADING_FAILED, "Uploading FAILED: Device stayed busy");
            }
        }
        offset += n;
        // Multiplied before dividing, as the integer division would otherwise give 0 until the
        // last chunk.
        progress = static_cast<std::int32_t>(offset * 100 / length);
        report(REPROGRAM_STAGE_UPLOADING, progress, "Uploading firmware");
    }
}

// Compares a CRC over the local image with the one the unit computes over the same number of bytes
// in its memory. This must pass before `reflash`, which makes the unit use what is stored there.
void reprogram::update::verify(std::stop_token stop)
{
    report(REPROGRAM_STAGE_VERIFYING, 0, "Firmware verify: Begin verifying");
    const std::uint32_t firmware_crc = crc32::compute(firmware_image, crc32::CRC32_INITIALISE);
    std::vector<std::uint8_t> payload(8);
    comms_constants::comms_data_write_u32be(payload, 0, eeprom_external_layout::EXTERNAL_EEPROM_MAP_REPROGRAM_BASE_ADDRESS);
    comms_constants::comms_data_write_u32be(payload, 4, static_cast<std::uint32_t>(firmware_image.size()));

    const auto busy_until = now() + limits.verify_busy;
    for (;;) {
        const auto reply = transmit(stop, COMMS_PACKET_TYPE_EEPROM_EXTERNAL_CRC_REGION, payload, true,
                                    crc_timeout_ms, crc_attempts);
        if (!reply.success || !reply.data || reply.data->size() != crc_reply_size) {
            fail(REPROGRAM_STAGE_VERIFYING_FAILED, "Verifying FAILED: Check command failure");
        }
        const std::uint8_t status = reply.data->front();
        // Handled before the CRC is read, so the CRC bytes of a busy reply are never compared.
        if (status == crc_busy) {
            if (now() >= busy_until) {
                fail(REPROGRAM_STAGE_VERIFYING_FAILED, "Verifying FAILED: Device stayed busy");
            }
            continue;
        }
        if (status != memory_done) {
            fail(REPROGRAM_STAGE_VERIFYING_FAILED, "Verifying FAILED: Check command failure in unit");
        }
        if (comms_constants::comms_data_read_u32be(*reply.data, 1) != firmware_crc) {
            fail(REPROGRAM_STAGE_VERIFYING_FAILED, "Verifying FAILED: Firmware mismatch");
        }
        break;
    }
    report(REPROGRAM_STAGE_VERIFYING, 100, "Firmware verify: Done");
}

// A lost or failed reply is not an error here, just a reason to ask again, since the unit may be
// silent while it commits or restarts. The bound is checked after each try, so at least one
// request is sent and the last may end past the bound. `accept` may also end the update by calling
// `fail`.
template <class Accept>
void reprogram::update::poll_status(std::stop_token stop, std::chrono::milliseconds bound, const std::string& bound_text,
                                    Accept accept)
{
    const auto until = now() + bound;
    for (;;) {
        const auto reply = transmit(stop, COMMS_PACKET_TYPE_STATUS_GET, {command_confirm}, true,
                                    poll_timeout_ms, poll_attempts);
        if (reply.success && reply.data && accept(*reply.data)) {
            return;
        }
        if (now() >= until) {
            fail(REPROGRAM_STAGE_INITIATING_FAILED, bound_text);
        }
    }
}

// The order matters: the reboot is sent only after the unit no longer reports a pending commit, so
// it does not interrupt one.
void reprogram::update::reflash(std::stop_token stop)
{
    report(REPROGRAM_STAGE_INITIATING, 0, "Initiating reflash");
    const auto started = transmit(stop, COMMS_PACKET_TYPE_REPROGRAM, {command_confirm}, true,
                                  reprogram_timeout_ms, reprogram_attempts);
    if (!started.success) {
        fail(REPROGRAM_STAGE_INITIATING_FAILED, "Initiating FAILED: Command failure");
    }
    report(REPROGRAM_STAGE_INITIATING, 25, "Initiating reflash");

    poll_status(stop, limits.commit_wait, "Initiating FAILED: The unit did not commit the new firmware",
                [this](const std::vector<std::uint8_t>& status) {
                    // The flag is at index 3, so at least four bytes are needed. A shorter reply
                    // fails the update at once instead of being polled again.
                    if (status.size() <= status_commit_pending_at) {
                        fail(REPROGRAM_STAGE_INITIATING_FAILED, "Initiating FAILED: Short status reply");
                    }
                    // Non-zero means the commit is still pending, and polling goes on.
                    return status[status_commit_pending_at] == 0;
                });
    report(REPROGRAM_STAGE_INITIATING, 50, "Initiating reflash");

    // No reply is expected to this command, so whether the unit came back is left to the poll
    // below.
    const auto rebooted = transmit(stop, COMMS_PACKET_TYPE_REBOOT, {}, false, reboot_timeout_ms, reboot_attempts);
    if (!rebooted.success) {
        fail(REPROGRAM_STAGE_INITIATING_FAILED, "Initiating FAILED: Command failure");
    }
    report(REPROGRAM_STAGE_INITIATING, 75, "Initiating reflash");

    // Whatever the status contains, a successful reply with data is enough.
    poll_status(stop, limits.reboot_wait, "Initiating FAILED: The unit did not answer after the reboot",
                [](const std::vector<std::uint8_t>&) { return true; });
}

// The handler is only borrowed: no owner is stored, so the caller must keep it alive until the
// update's thread has ended.
reprogram::reprogram(const debug_log& dbg_log, reprogram_events& event_handler, unit_protocol_mux& mux,
                     std::uint16_t addressed_target, std::vector<std::uint8_t> firmware_image, std::uint16_t eeprom_page_size,
                     reprogram_limits limits)
    : reprogram(dbg_log, event_handler, nullptr, mux, addressed_target, std::move(firmware_image), eeprom_page_size, limits)
{
}

// The pointer is dereferenced here, so it must not be null.
reprogram::reprogram(const debug_log& dbg_log, std::shared_ptr<reprogram_events> event_handler, unit_protocol_mux& mux,
                     std::uint16_t addressed_target, std::vector<std::uint8_t> firmware_image, std::uint16_t eeprom_page_size,
                     reprogram_limits limits)
    : reprogram(dbg_log, *event_handler, event_handler, mux, addressed_target, std::move(firmware_image), eeprom_page_size,
                limits)
{
}

reprogram::reprogram(const debug_log& dbg_log, reprogram_events& event_handler,
                     std::shared_ptr<reprogram_events> event_handler_owner, unit_protocol_mux& mux,
                     std::uint16_t addressed_target, std::vector<std::uint8_t> firmware_image, std::uint16_t eeprom_page_size,
                     reprogram_limits limits)
{
    // `now()` uses the clock without a check, so a missing one is replaced before the state is
    // built.
    if (limits.clock == nullptr) {
        limits.clock = &monotonic_time_source::system();
    }
    update_ = std::shared_ptr<update>(new update{dbg_log, event_handler, mux, addressed_target, std::move(firmware_image),
                                                 eeprom_page_size, limits});
    // The thread holds the update, and with it the handler, until its last report has returned.
    update_->events_owner = std::move(event_handler_owner);
    dbg_log.log("Reprogram: starting update of unit " + std::to_string(addressed_target) + ", " +
                std::to_string(update_->firmware_image.size()) + " bytes");
    // Started last, when the state is complete. The lambda holds its own `shared_ptr`, so the
    // state survives the `reprogram` object if that goes first, and the thread flag is set before
    // the first report can run.
    task_ = std::jthread([u = update_](std::stop_token stop) {
        running_an_update = true;
        u->run(stop);
    });
}

// Asks the update to stop, after which the `jthread` member joins as it is destroyed. The
// destructor therefore waits until the final report has returned, except when it runs on the
// update's own thread, which cannot join itself.
reprogram::~reprogram()
{
    task_.request_stop();
    if (task_.joinable() && task_.get_id() == std::this_thread::get_id()) {
        task_.detach();  // let go from its own report: the update ends by itself, keeping its state
    }
}

// Only asks and returns at once; the final report still follows. A stop that comes after the last
// request has been answered no longer changes the outcome.
void reprogram::cancel() { task_.request_stop(); }

// The flag is per thread, so this speaks of the calling thread only, not of whether an update is
// running elsewhere.
bool reprogram::on_an_update_thread() { return running_an_update; }

reprogram_result reprogram::result() const { return update_->result.load(); }

std::int32_t reprogram::verify_correct_firmware(std::span<const std::uint8_t> image, std::uint8_t unit_type,
                                                std::uint16_t current_version)
{
    // Comes first because `subspan` must not reach beyond the image.
    if (image.size() < validation_block_offset + validation_block_size) {
        return image_too_short;
    }
    const auto block = image.subspan(validation_block_offset, validation_block_size);
    // Goes through the block in 4-byte words. Offsets divisible by 8 hold the marker twice, the
    // word at 12 holds the version, and the others hold the unit type. For unit type 5, the word
    // at 4 must read 00 05 00 00.
    for (std::size_t word = 0; word < validation_block_size; word += 4) {
        const bool version_word = word == block_version_at;
        const bool marker_word = word % 8 == 0;
        if (marker_word && (block[word] != block_marker || block[word + 1] != block_marker)) {
            return image_wrong_model;
        }
        if (!marker_word && !version_word && (block[word] != 0 || block[word + 1] != unit_type)) {
            return image_wrong_model;
        }
        // Applies to each word, including the version word, whose first two bytes are judged only
        // below.
        if (block[word + 2] != 0 || block[word + 3] != 0) {
            return image_wrong_model;
        }
    }
    const std::uint16_t version = comms_constants::comms_data_read_u16be(block, block_version_at);
    // An equal version is refused too: with current version 258, bytes 01 02 are not newer, while
    // 01 03 is 259 and accepted.
    if (version <= current_version) {
        return image_not_newer;
    }
    return image_accepted;
}

std::int32_t reprogram::verify_correct_firmware(const std::optional<std::vector<std::uint8_t>>& image,
                                                std::uint8_t unit_type, std::uint16_t current_version)
{
    // No image at all counts as the wrong model, whereas an image that is present but empty is
    // reported as too short by the other overload.
    if (!image) {
        return image_wrong_model;
    }
    return verify_correct_firmware(std::span<const std::uint8_t>(*image), unit_type, current_version);
}

}  // namespace Skorvan
