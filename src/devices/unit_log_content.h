#pragma once

#include "devices/unit_log_entry.h"
#include "model/json_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Skorvan {

// The identity of a saved log: which unit it came from.
struct unit_log_content_header {
    static constexpr std::int32_t current_file_version = 1;

    std::int32_t file_version = current_file_version;  // written as 1, ignored when read
    std::int32_t unit_type = 0;  // the unit type for interface units, the address for firing units
    std::string unit_display_name;
    std::uint32_t unit_serial_number = 0;

    void write_json(json_writer& out) const
    {
        out.field("file_version", file_version)
            .field("unit_type", unit_type)
            .field("unit_display_name", unit_display_name)
            .field("unit_serial_number", unit_serial_number);
    }
    void read_json(json_reader& in)
    {
        in.field("file_version", file_version)
            .field("unit_type", unit_type)
            .field("unit_display_name", unit_display_name)
            .field("unit_serial_number", unit_serial_number);
    }
};

// A unit log file (".skl"): plain JSON text, neither enciphered nor enveloped.
struct unit_log_content : unit_log_content_header {
    std::vector<unit_log_entry> log_entries;  // in the order the log held them

    void write_json(json_writer& out) const
    {
        unit_log_content_header::write_json(out);
        out.field("log_entries", log_entries);
    }
    void read_json(json_reader& in)
    {
        unit_log_content_header::read_json(in);
        in.field("log_entries", log_entries);
    }
};

}  // namespace Skorvan
