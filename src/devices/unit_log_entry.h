#pragma once

#include "model/json_record.h"

#include <cstdint>
#include <string>

namespace Skorvan {

// One record of a unit's event log as the computer holds it, and as a log file stores it.
struct unit_log_entry {
    std::uint32_t log_number = 0;
    std::uint32_t system_ticks = 0;
    std::string download_date;    // local date and time of the retrieval
    std::string log_description;  // decoded from log_data
    std::string log_data;         // Base64 of the unescaped record, log number to CRC

    bool operator==(const unit_log_entry&) const = default;

    void write_json(json_writer& out) const
    {
        out.field("log_number", log_number)
            .field("system_ticks", system_ticks)
            .field("download_date", download_date)
            .field("log_description", log_description)
            .field("log_data", log_data);
    }
    void read_json(json_reader& in)
    {
        in.field("log_number", log_number)
            .field("system_ticks", system_ticks)
            .field("download_date", download_date)
            .field("log_description", log_description)
            .field("log_data", log_data);
    }
};

}  // namespace Skorvan
