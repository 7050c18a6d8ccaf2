#pragma once

#include "materials/finale3d_result.h"
#include "model/csv_reader.h"
#include "model/time_source.h"

#include <cstdint>
#include <string_view>

namespace Skorvan {

// Import of shows exported by Finale 3D in its generic CSV format: rows before a
// "FIRING_HEADER_ROW" header are skipped, "FIRING_DATA_ROW" rows become cues, rows sharing a
// module and pin merge when chained, lockout identifiers become material safety groups and track
// identifiers pause points.
class finale3d {
public:
    finale3d() = delete;

    // Reads `reader` from its position. Never throws: every failure, including a malformed CSV
    // record, is in the result. `clock` gives the show date.
    static finale3d_result generic_csv_to_firing_file(csv_reader& reader, double firing_pulse, std::uint16_t ff_id,
                                                      const wall_time_source& clock = wall_time_source::system());

    // Millimetres from "75mm", "3\"" (inches), "NA" or "" (0). Throws std::invalid_argument for
    // anything else, a number without a unit included.
    static double calibre_string_to_double(std::string_view text);
};

}  // namespace Skorvan
