#pragma once

#include "model/fire_file_pause_reasons.h"

#include <chrono>
#include <optional>
#include <string>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// A point of the show time at which the show clock stops.
struct fire_file_pause_point {
    std::optional<std::string> hint;
    // Show time, seconds.
    double pause_point = 0.0;
    fire_file_pause_reasons pause_type = fire_file_pause_reason_script;
    // Not stored: when an automatic start resumes the show.
    std::optional<std::chrono::system_clock::time_point> auto_start_time;

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);

    // The pause point with at least four integer digits and three decimals: 12.5 -> "0012.500".
    std::string pause_point_str() const;
};

}  // namespace Skorvan::DataModels
