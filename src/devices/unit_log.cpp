// Retrieval, clearing and the record scanner of a unit's log.
#include "devices/unit_log.h"

#include "devices/comms_constants.h"
#include "devices/unit_protocol_mux.h"
#include "model/base64.h"
#include "model/crc16.h"
#include "model/debug_log.h"
#include "platform/thread_pool.h"

#include <algorithm>
#include <ctime>

namespace Skorvan {

namespace {

constexpr std::int32_t read_timeout_ms = 1000;
constexpr std::int32_t read_attempts = 5;
constexpr std::int32_t clear_timeout_ms = 2000;
constexpr std::int32_t clear_attempts = 3;

constexpr std::uint8_t memory_status_done = 0;
constexpr std::uint8_t memory_status_busy = 1;
constexpr std::uint8_t memory_status_busy_writing = 2;

constexpr std::uint8_t record_start = 0xFF;
constexpr std::uint8_t record_escape = 0xFE;
constexpr std::size_t record_header_length = 10;  // log number, type, ticks, length
// A record running past the end of the region continues at its start: scanning this much of the
// start again lets the scanner complete it.
constexpr std::size_t wrap_pass_length = 256;
constexpr std::uint8_t clear_fill = 0xFF;

// Both busy codes are handled alike: the caller sends the same request again.
bool is_busy(std::uint8_t status)
{
    return status == memory_status_busy || status == memory_status_busy_writing;
}

// Big-endian address, then big-endian length: address 0x2C000 with length 0x100 becomes 00 02 C0
// 00 01 00.
std::vector<std::uint8_t> read_request(std::uint32_t address, std::uint16_t length)
{
    std::vector<std::uint8_t> payload(6);
    comms_constants::comms_data_write_u32be(payload, 0, address);
    comms_constants::comms_data_write_u16be(payload, 4, length);
    return payload;
}

std::string local_date_time_now()
{
    // localtime_r fills a local buffer, so logs scanning on different pool threads do not share a
    // result as they would with localtime.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

}  // namespace

unit_log::unit_log(const debug_log& dbg_log, std::int32_t unit_type, std::string unit_display_name,
                   std::uint32_t unit_serial_number)
    : unit_log(dbg_log, unit_type, std::move(unit_display_name), unit_serial_number, thread_pool::shared())
{
}

unit_log::unit_log(const debug_log& dbg_log, std::int32_t unit_type, std::string unit_display_name,
                   std::uint32_t unit_serial_number, executor& work)
    : dbg_log_(dbg_log), unit_type_(unit_type), unit_display_name_(std::move(unit_display_name)),
      unit_serial_number_(unit_serial_number), work_(work)
{
}

std::shared_ptr<const unit_log> unit_log::keep_alive() const
{
    // Gives null rather than throwing when no shared_ptr owns the log; the owner must then keep it
    // alive.
    return weak_from_this().lock();
}

completion<void> unit_log::retrieve_log(unit_log_retrieve_event_handler& event_handler, std::stop_token cancellation_token,
                                        unit_protocol_mux& mux, std::uint16_t addressed_target,
                                        std::uint32_t log_base_address, std::uint32_t log_size_bytes,
                                        std::uint16_t log_page_size)
{
    // Held in the coroutine's frame, so the log outlives each suspension below.
    const auto self = keep_alive();
    event_handler.retrieve_update(0);
    // With a page length of 0 neither the address nor the retrieved count would advance, and the
    // loop would not end.
    if (log_page_size == 0) {
        event_handler.retrieve_update(retrieve_status_no_answer);
        co_return;
    }
    // The region is collected whole before any scanning, so a record may cross page boundaries and
    // an early exit adds nothing.
    std::vector<std::uint8_t> region(log_size_bytes);
    std::uint32_t address = log_base_address;
    std::uint32_t retrieved = 0;
    std::int32_t busy_replies = 0;
    while (retrieved < log_size_bytes) {
        if (cancellation_token.stop_requested()) {
            event_handler.retrieve_update(retrieve_status_cancelled);
            co_return;
        }
        const auto result = co_await mux.txAsync(addressed_target, COMMS_PACKET_TYPE_EEPROM_EXTERNAL_READ,
                                                 read_request(address, log_page_size), true, read_timeout_ms,
                                                 read_attempts, false)
                                .resume_on(work_);
        // A cancel while the request was out (also the unit's destroy) ends as cancelled, not as
        // a unit that failed to answer.
        if (cancellation_token.stop_requested()) {
            event_handler.retrieve_update(retrieve_status_cancelled);
            co_return;
        }
        // Length 0 stands for a failed request or missing data. A usable reply is a status byte
        // alone or a status byte and a full page, so 0x100-byte pages need 1 or 257 bytes. Passing
        // this check also makes the dereference of result.data below valid.
        const std::size_t reply_length = result.success && result.data ? result.data->size() : 0;
        if (reply_length != 1 && reply_length != std::size_t{log_page_size} + 1) {
            dbg_log_.log("unit_log: no usable answer to a log read: " + unit_display_name_);
            event_handler.retrieve_update(retrieve_status_no_answer);
            co_return;
        }
        const std::vector<std::uint8_t>& reply = *result.data;
        if (reply[0] == memory_status_done) {
            // A bare status 0 carries no page: the unit gave no usable answer.
            if (reply_length != std::size_t{log_page_size} + 1) {
                dbg_log_.log("unit_log: log read answered without data: " + unit_display_name_);
                event_handler.retrieve_update(retrieve_status_no_answer);
                co_return;
            }
            // A full page is requested even at the end, but only what fits is kept: for 1000 bytes
            // in pages of 256, the fourth page contributes 232.
            const std::uint32_t take = std::min<std::uint32_t>(log_page_size, log_size_bytes - retrieved);
            std::copy_n(reply.begin() + 1, take, region.begin() + retrieved);
            address += log_page_size;
            retrieved += take;
            busy_replies = 0;
            // The product is taken in 64 bits because retrieved * 100 passes 32 bits once
            // retrieved exceeds 42,949,672.
            event_handler.retrieve_update(static_cast<std::int32_t>(std::uint64_t{retrieved} * 100U / log_size_bytes));
        } else if (is_busy(reply[0])) {
            event_handler.retrieve_update(retrieve_status_busy);
            // The address has not moved, so the next pass asks for the same page again. A page
            // that arrives resets the count; the 100th busy reply in a row ends the retrieval.
            if (++busy_replies >= max_busy_replies_per_page) {
                dbg_log_.log("unit_log: unit stayed busy during log read: " + unit_display_name_);
                event_handler.retrieve_update(retrieve_status_no_answer);
                co_return;
            }
        } else {
            dbg_log_.log("unit_log: unit failed a log read with status " + std::to_string(reply[0]) + ": " +
                         unit_display_name_);
            event_handler.retrieve_update(retrieve_status_unit_failure);
            co_return;
        }
    }
    // The last page has already reported 100; the report after this scan tells the handler that
    // the records have been added. A region of 0 bytes skips the loop and comes straight here.
    scan_retrieved(region);
    event_handler.retrieve_update(100);
}

completion<bool> unit_log::clear_log(unit_protocol_mux& firing_unit_mux, std::uint16_t unit_address,
                                     std::uint32_t log_base_address, std::uint32_t log_size,
                                     std::uint16_t eeprom_page_size)
{
    const auto self = keep_alive();
    // Ten bytes of parameters (address, page size, log size) precede one page of fill, so a
    // 256-byte page gives a 266-byte payload. The fill equals record_start, so erased bytes only
    // restart the scanner when read back.
    std::vector<std::uint8_t> payload(std::size_t{eeprom_page_size} + 10, clear_fill);
    comms_constants::comms_data_write_u32be(payload, 0, log_base_address);
    comms_constants::comms_data_write_u16be(payload, 4, eeprom_page_size);
    comms_constants::comms_data_write_u32be(payload, 6, log_size);
    // The identical request is repeated until the unit answers done; each busy reply uses up one
    // of the 250 rounds, while any other status or a missing answer ends the attempt at once.
    for (std::int32_t busy_replies = 0; busy_replies < max_busy_replies_while_clearing; ++busy_replies) {
        const auto result = co_await firing_unit_mux
                                .txAsync(unit_address, COMMS_PACKET_TYPE_EEPROM_EXTERNAL_WRITE, payload, true,
                                         clear_timeout_ms, clear_attempts, false)
                                .resume_on(work_);
        if (!result.success || !result.data || result.data->empty()) {
            dbg_log_.log("unit_log: no answer to clearing the log: " + unit_display_name_);
            co_return false;
        }
        const std::uint8_t status = result.data->front();
        if (status == memory_status_done) {
            co_return true;
        }
        if (!is_busy(status)) {
            dbg_log_.log("unit_log: unit failed clearing the log with status " + std::to_string(status) + ": " +
                         unit_display_name_);
            co_return false;
        }
    }
    dbg_log_.log("unit_log: unit stayed busy while clearing the log: " + unit_display_name_);
    co_return false;
}

// Runs both passes under one lock, so a concurrent merge cannot slip its bytes between the end of
// the region and its start.
void unit_log::scan_retrieved(std::span<const std::uint8_t> region)
{
    const std::lock_guard lock(scan_mutex_);
    // Whatever an earlier retrieval or merge left half-read must not join this region's records.
    scan_ = scanner{};
    scan_bytes_locked(region);
    // The scanner is not reset between the passes, which is what lets a record cut off at the end
    // go on here. Records met a second time are dropped by their log number.
    scan_bytes_locked(region.first(std::min(region.size(), wrap_pass_length)));
}

void unit_log::log_data_merge(std::span<const std::uint8_t> data)
{
    const std::lock_guard lock(scan_mutex_);
    // Continues from the scanner's present state, so one record may be split over several calls.
    scan_bytes_locked(data);
}

// Undoes the framing; scan_mutex_ must be held. After 0xFE the stored byte is two higher than the
// real one, modulo 256: FE 00 yields 0xFE and FE 01 yields 0xFF.
void unit_log::scan_bytes_locked(std::span<const std::uint8_t> data)
{
    for (const std::uint8_t b : data) {
        // Tested before the escape state, so a raw 0xFF starts a new record even straight after an
        // escape byte and the scanner finds its place again after damaged data.
        if (b == record_start) {
            log_scan_new_entry_locked();
        } else if (scan_.escaping) {
            scan_.escaping = false;
            log_scan_byte(static_cast<std::uint8_t>(b - 2));
        } else if (b == record_escape) {
            scan_.escaping = true;
        } else {
            log_scan_byte(b);
        }
    }
}

void unit_log::log_scan_new_entry()
{
    const std::lock_guard lock(scan_mutex_);
    log_scan_new_entry_locked();
}

// The number and ticks need no clearing: four 8-bit shifts push out the old value. Old data bytes
// are overwritten as the index climbs from 0.
void unit_log::log_scan_new_entry_locked()
{
    scan_.step = LOG_SCAN_STEP_LN_0;
    scan_.crc = crc16::CRC16_INITIALISE;
    scan_.escaping = false;
    scan_.index = 0;
}

// Takes one unescaped byte, with scan_mutex_ held. The CRC runs over the record's own CRC bytes
// too, so an intact record ends at 0.
void unit_log::log_scan_byte(std::uint8_t b)
{
    scan_.crc = crc16::crc16_update(scan_.crc, b);
    if (scan_.step == LOG_SCAN_STEP_WAIT_NEW) {
        return;
    }
    // Keeps writes inside the 263-byte buffer. With 10 header bytes, the index can account for at
    // most 253 bytes of data and CRC, so a length byte above 251 leaves the record incomplete
    // until the next start byte.
    if (scan_.index < log_scan_data_size) {
        scan_.data[scan_.index++] = b;
    }
    switch (scan_.step) {
    case LOG_SCAN_STEP_LN_0:
    case LOG_SCAN_STEP_LN_1:
    case LOG_SCAN_STEP_LN_2:
    case LOG_SCAN_STEP_LN_3:
        scan_.ln = (scan_.ln << 8) | b;
        break;
    case LOG_SCAN_STEP_TYPE:
        scan_.type = b;
        break;
    case LOG_SCAN_STEP_TICKS_0:
    case LOG_SCAN_STEP_TICKS_1:
    case LOG_SCAN_STEP_TICKS_2:
    case LOG_SCAN_STEP_TICKS_3:
        scan_.ticks = (scan_.ticks << 8) | b;
        break;
    case LOG_SCAN_STEP_LEN:
        // Adds the two CRC bytes to the data length: a length byte of 5 gives 7, and the record
        // completes at index 17. The wider type holds 255 + 2.
        scan_.len = static_cast<std::uint16_t>(b + 2);
        break;
    case LOG_SCAN_STEP_DATA:
        if (scan_.index - record_header_length == scan_.len) {
            log_scan_entry_read();
        }
        // Leaves the step alone: the scanner stays in the data, or in the waiting state that
        // log_scan_entry_read has just set.
        return;
    case LOG_SCAN_STEP_WAIT_NEW:
        return;
    }
    // Relies on the enumerators being consecutive and in the order of the record's bytes.
    scan_.step = static_cast<log_scan_steps>(scan_.step + 1);
}

void unit_log::log_scan_entry_read()
{
    // Set first, so that whichever way this method ends, bytes up to the next start byte are
    // ignored.
    scan_.step = LOG_SCAN_STEP_WAIT_NEW;
    if (scan_.crc != 0) {
        dbg_log_.log("bad crc for ln: " + std::to_string(scan_.ln) + ", type: " + std::to_string(scan_.type) +
                     ", len: " + std::to_string(scan_.len));
        return;
    }
    // Skips the encoding and description of a record already held. This takes entries_mutex_ while
    // scan_mutex_ is held; code taking both must keep that order or risk deadlock.
    if (holds(scan_.ln)) {
        return;
    }
    unit_log_entry entry;
    entry.log_number = scan_.ln;
    entry.system_ticks = scan_.ticks;
    entry.download_date = local_date_time_now();
    // Encodes the unescaped record with its header and CRC, the form log_decode_description
    // expects.
    entry.log_data = base64::encode(std::span<const std::uint8_t>(scan_.data.data(), scan_.index));
    entry.log_description = log_decode_description(entry.log_data);
    add_entry(std::move(entry));
}

bool unit_log::add_entry(unit_log_entry entry)
{
    const std::lock_guard lock(entries_mutex_);
    return log_entries_.add(std::move(entry));
}

bool unit_log::holds(std::uint32_t log_number) const
{
    const std::lock_guard lock(entries_mutex_);
    return log_entries_.contains(log_number);
}

std::vector<unit_log_entry> unit_log::log_entries() const
{
    // The copy is made under the lock, so callers can walk it while a scan adds entries.
    const std::lock_guard lock(entries_mutex_);
    return log_entries_.entries();
}

std::size_t unit_log::log_entry_count() const
{
    const std::lock_guard lock(entries_mutex_);
    return log_entries_.size();
}

}  // namespace Skorvan
