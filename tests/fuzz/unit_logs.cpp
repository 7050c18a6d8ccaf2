// Unit logs: the record scanner and every record decoder over bytes as read from a unit's log
// region, and the log file reader. The first byte picks the reader. Region bytes are a script of
// pieces, raw or records the target builds with a good CRC; every built record whose log number
// is new must be kept, decoded. A log file that reads is saved again and must read back the same.
#include "devices/unit_log.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "model/base64.h"
#include "model/crc16.h"
#include "model/debug_log.h"

#include <algorithm>
#include <vector>

namespace Skorvan::fuzzing {
namespace {

using bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t record_start = 0xFF;
constexpr std::uint8_t record_escape = 0xFE;
constexpr std::size_t record_data_most = 251;  // what the scanner's record buffer holds beside header and CRC

// Log number, type, ticks, length, data, CRC; escaped behind a start byte as the unit stores it.
bytes stored_record(std::uint32_t log_number, std::uint8_t type, std::uint32_t ticks, std::span<const std::uint8_t> data)
{
    bytes body;
    for (int shift = 24; shift >= 0; shift -= 8) {
        body.push_back(static_cast<std::uint8_t>(log_number >> shift));
    }
    body.push_back(type);
    for (int shift = 24; shift >= 0; shift -= 8) {
        body.push_back(static_cast<std::uint8_t>(ticks >> shift));
    }
    body.push_back(static_cast<std::uint8_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    std::uint16_t crc = crc16::CRC16_INITIALISE;
    for (const std::uint8_t b : body) {
        crc = crc16::crc16_update(crc, b);
    }
    body.push_back(static_cast<std::uint8_t>(crc >> 8));
    body.push_back(static_cast<std::uint8_t>(crc));

    bytes stored{record_start};
    for (const std::uint8_t b : body) {
        if (b == record_escape || b == record_start) {
            stored.push_back(record_escape);
            stored.push_back(static_cast<std::uint8_t>(b + 2));
        } else {
            stored.push_back(b);
        }
    }
    return stored;
}

bool holds(const unit_log& log, std::uint32_t log_number)
{
    const auto entries = log.log_entries();
    return std::any_of(entries.begin(), entries.end(), [&](const unit_log_entry& e) { return e.log_number == log_number; });
}

void scan_region(const debug_log& dbg, fuzz_input& in)
{
    auto log = std::make_shared<unit_log>(dbg, 3, "VANTOR", 6, run_here());
    while (!in.empty()) {
        const std::uint8_t piece = in.byte();
        if ((piece & 1) != 0) {
            log->log_data_merge(in.bytes(piece >> 1));
            continue;
        }
        const std::uint32_t log_number = (static_cast<std::uint32_t>(in.u16()) << 16) | in.u16();
        const std::uint8_t type = in.byte();
        const std::uint32_t ticks = (static_cast<std::uint32_t>(in.u16()) << 16) | in.u16();
        const auto data = in.bytes(in.byte() % (record_data_most + 1));
        log->log_data_merge(stored_record(log_number, type, ticks, data));
        check(holds(*log, log_number), "a stored record with a good CRC is kept");
    }
    log->log_html_page_get(nullptr);
}

void read_file(const debug_log& dbg, std::span<const std::uint8_t> file_bytes)
{
    const auto file = write_input_file("unit.skl", file_bytes);
    const auto content = unit_log::load_log_file_content(file, nullptr, run_here()).wait();
    if (!content) {
        return;
    }
    auto log = std::make_shared<unit_log>(dbg, content->unit_type, content->unit_display_name,
                                          content->unit_serial_number, run_here());
    log->log_content_merge(*content, nullptr).wait();
    log->log_html_page_get(nullptr);
    const auto saved = fuzz_folder() / "saved.skl";
    check(log->save_log(saved).wait() == 0, "a log read from a file saves");
    const auto again = unit_log::load_log_file_content(saved, nullptr, run_here()).wait();
    check(again && again->log_entries == log->log_entries(), "a saved log reads back the same");
}

}  // namespace
}  // namespace Skorvan::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Skorvan;
    using namespace Skorvan::fuzzing;
    static const debug_log dbg;
    fuzz_input in(data, size);
    switch (in.byte() % 3) {
    case 0:
        scan_region(dbg, in);
        break;
    case 1: {
        // One record as a log file keeps it, decoded on its own.
        const auto record = in.rest();
        unit_log::log_decode_description(base64::encode(record));
        break;
    }
    default:
        read_file(dbg, in.rest());
        break;
    }
    return 0;
}
