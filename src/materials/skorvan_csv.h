#pragma once

#include "materials/skorvan_csv_result.h"
#include "model/csv_reader.h"
#include "model/time_source.h"

#include <string_view>

namespace Skorvan {

// Import of shows written in the system's own CSV format: records typed by their first field
// ("comment", "info_fields", "cue_fields", "pause_point_fields", "info", "cue", "pause_point"),
// header records naming the columns of the data records that follow them.
class skorvan_csv {
public:
    skorvan_csv() = delete;

    // Reads `reader` from its position to the end and builds the show. Never throws: every
    // failure, including a malformed CSV record, is in the result with its line number.
    // `clock` gives the show date when the file names none.
    static skorvan_csv_result skorvan_csv_to_firing_file(csv_reader& reader,
                                                         const wall_time_source& clock = wall_time_source::system());

    // Millimetres from "75mm", "3\"" (inches), "75" (millimetres), "NA" or "" (0). Throws
    // std::invalid_argument for a text without digits.
    static double calibre_string_to_double(std::string_view text);
};

}  // namespace Skorvan
