#pragma once

// A unit's event log as the computer holds it. The unit keeps its log as a ring of framed,
// CRC-protected records in its external memory; retrieval reads the whole region page by page,
// cuts the bytes into records and keeps each good record whose log number is new, with a one-line
// description. The same log saves to and loads from a ".skl" file and renders as an HTML page.
//
//     auto log = std::make_shared<unit_log>(dbg_log, COMMS_UNIT_TYPE_BRANNOCK, "BRANNOCK", serial);
//     co_await log->retrieve_log(handler, token, mux, COMMS_ADDRESS_CIU, 0x2C000, 0x10000, 0x100)
//         .resume_on(dispatcher);
//     const std::string page = log->log_html_page_get(nullptr);
//
// Retrieval, clearing and the file operations continue on the log's executor (the shared thread
// pool unless another is given), so handlers are called there and post their display work to the
// UI thread. A log held by a shared_ptr keeps itself alive while its operations run; any other
// owner must keep it alive until they finish. Entries are locked, so a page may render while an
// operation adds.

#include "devices/log_entry_collection.h"
#include "devices/unit_log_content.h"
#include "devices/unit_log_entry.h"
#include "platform/completion.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

class debug_log;
class executor;
class unit_protocol_mux;

// Progress of a retrieval or a file load: 0 to 100 percent, or a negative status (see unit_log).
// Called on the thread that runs the operation.
class unit_log_retrieve_event_handler {
public:
    virtual ~unit_log_retrieve_event_handler() = default;
    virtual void retrieve_update(std::int32_t status) = 0;
};

// Progress of rendering the HTML page, in percent; called on the rendering thread.
class unit_log_html_get_event_handler {
public:
    virtual ~unit_log_html_get_event_handler() = default;
    virtual void html_get_update(std::int32_t percent) = 0;
};

enum log_scan_steps : std::int32_t {
    LOG_SCAN_STEP_WAIT_NEW = 0,
    LOG_SCAN_STEP_LN_0 = 1,
    LOG_SCAN_STEP_LN_1 = 2,
    LOG_SCAN_STEP_LN_2 = 3,
    LOG_SCAN_STEP_LN_3 = 4,
    LOG_SCAN_STEP_TYPE = 5,
    LOG_SCAN_STEP_TICKS_0 = 6,
    LOG_SCAN_STEP_TICKS_1 = 7,
    LOG_SCAN_STEP_TICKS_2 = 8,
    LOG_SCAN_STEP_TICKS_3 = 9,
    LOG_SCAN_STEP_LEN = 10,
    LOG_SCAN_STEP_DATA = 11,
};

class unit_log : public std::enable_shared_from_this<unit_log> {
public:
    // retrieve_update statuses below 0.
    static constexpr std::int32_t retrieve_status_no_answer = -1;
    static constexpr std::int32_t retrieve_status_busy = -2;
    static constexpr std::int32_t retrieve_status_unit_failure = -3;
    static constexpr std::int32_t retrieve_status_cancelled = -4;
    static constexpr std::int32_t retrieve_status_file_unreadable = -5;
    static constexpr std::int32_t retrieve_status_other_unit_type = -6;
    static constexpr std::int32_t retrieve_status_other_serial = -7;

    // Results of saving (0 or save_failed) and of loading (records added, or one of the others).
    static constexpr std::int32_t save_failed = -1;
    static constexpr std::int32_t load_unreadable = -1;
    static constexpr std::int32_t load_other_unit_type = -2;
    static constexpr std::int32_t load_other_serial = -3;

    static constexpr std::size_t log_scan_data_size = 263;

    // A unit that keeps answering busy is given up on after this many busy replies in a row.
    static constexpr std::int32_t max_busy_replies_per_page = 100;
    static constexpr std::int32_t max_busy_replies_while_clearing = 250;

    unit_log(const debug_log& dbg_log, std::int32_t unit_type, std::string unit_display_name,
             std::uint32_t unit_serial_number);
    unit_log(const debug_log& dbg_log, std::int32_t unit_type, std::string unit_display_name,
             std::uint32_t unit_serial_number, executor& work);

    std::int32_t unit_type() const { return unit_type_; }
    const std::string& unit_display_name() const { return unit_display_name_; }
    std::uint32_t unit_serial_number() const { return unit_serial_number_; }

    // Reads the region and adds its new records. Ends with 100, or with -1 (no usable answer,
    // also after too many busy replies), -3 (the unit failed) or -4 (cancelled); -2 for each busy
    // reply. Only a complete retrieval adds records.
    completion<void> retrieve_log(unit_log_retrieve_event_handler& event_handler, std::stop_token cancellation_token,
                                  unit_protocol_mux& mux, std::uint16_t addressed_target, std::uint32_t log_base_address,
                                  std::uint32_t log_size_bytes, std::uint16_t log_page_size);
    // True when the unit reports the region erased. The entries held are kept.
    completion<bool> clear_log(unit_protocol_mux& firing_unit_mux, std::uint16_t unit_address, std::uint32_t log_base_address,
                               std::uint32_t log_size, std::uint16_t eeprom_page_size);

    // Feeds stored bytes to the record scanner; completed records are added.
    void log_data_merge(std::span<const std::uint8_t> data);
    // Puts the scanner at the start of a record.
    void log_scan_new_entry();

    // "ticks:text" for one record given as the Base64 of its bytes; empty when it is too short.
    static std::string log_decode_description(std::string_view base64_data);

    // A copy of the records held, in the order they were added.
    std::vector<unit_log_entry> log_entries() const;
    std::size_t log_entry_count() const;

    // Files: see unit_log_file.cpp.
    completion<std::int32_t> save_log(std::filesystem::path file) const;
    std::string default_log_file_name_get() const;
    static completion<std::optional<unit_log_content>> load_log_file_content(std::filesystem::path file,
                                                                             unit_log_retrieve_event_handler* event_handler);
    static completion<std::optional<unit_log_content>> load_log_file_content(std::filesystem::path file,
                                                                             unit_log_retrieve_event_handler* event_handler,
                                                                             executor& work);
    completion<std::int32_t> load_log_file(std::filesystem::path file, unit_log_retrieve_event_handler* event_handler);
    completion<std::int32_t> log_content_merge(unit_log_content log_content, unit_log_retrieve_event_handler* event_handler);
    std::string log_html_page_get(unit_log_html_get_event_handler* handler) const;

private:
    struct scanner {
        log_scan_steps step = LOG_SCAN_STEP_WAIT_NEW;
        bool escaping = false;
        std::uint16_t crc = 0;
        std::uint32_t ln = 0;
        std::uint32_t ticks = 0;
        std::uint8_t type = 0;
        std::uint16_t len = 0;
        std::uint16_t index = 0;
        std::array<std::uint8_t, log_scan_data_size> data{};
    };

    void scan_retrieved(std::span<const std::uint8_t> region);
    void scan_bytes_locked(std::span<const std::uint8_t> data);
    void log_scan_new_entry_locked();
    void log_scan_byte(std::uint8_t b);
    void log_scan_entry_read();
    bool add_entry(unit_log_entry entry);
    bool holds(std::uint32_t log_number) const;
    std::int32_t merge_now(const unit_log_content& content, unit_log_retrieve_event_handler* event_handler);
    std::int32_t identity_mismatch(const unit_log_content_header& header, unit_log_retrieve_event_handler* event_handler) const;
    std::shared_ptr<const unit_log> keep_alive() const;

    const debug_log& dbg_log_;
    const std::int32_t unit_type_;
    const std::string unit_display_name_;
    const std::uint32_t unit_serial_number_;
    executor& work_;

    std::mutex scan_mutex_;  // guards scan_
    scanner scan_;

    mutable std::mutex entries_mutex_;  // guards log_entries_
    log_entry_collection log_entries_;
};

}  // namespace Skorvan
