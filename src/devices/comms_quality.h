#pragma once

#include "model/debug_log.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

// The link meter of a unit model: each finished request that expected a reply adds one sample
// (1 / attempts when answered, 0 when not); the verdict is the window's average in percent.
class comms_quality {
public:
    struct comms_quality_result {
        std::string quality_string;
        double quality_percent = 0.0;
        std::uint32_t severity_colour = 0;  // ARGB of a solid brush
    };

    // Solid brushes of the verdicts, ARGB.
    static constexpr std::uint32_t red_brush = 0xFFFF0000;
    static constexpr std::uint32_t black_brush = 0xFF000000;
    static constexpr std::uint32_t green_brush = 0xFF006400;  // dark green
    // The activity lamps the device pages show.
    static constexpr std::string_view comms_lamp_grey_image = "Assets/grey_200_200.png";
    static constexpr std::string_view comms_lamp_red_image = "Assets/red_200_200.png";
    static constexpr std::string_view comms_lamp_green_image = "Assets/green_200_200.png";

    comms_quality(const debug_log& dbg_log, std::int32_t n);

    void add_quality(bool success, std::int32_t attempts);
    comms_quality_result get_quality() const;

private:
    const debug_log& dbg_log_;
    mutable std::mutex quality_history_lock_;  // guards every field below
    std::vector<double> quality_history_;
    double quality_sum_ = 0.0;
    std::size_t quality_pos_ = 0;
    std::size_t quality_items_ = 0;
    double current_quality_ = 0.0;
};

using comms_quality_result = comms_quality::comms_quality_result;

}  // namespace Skorvan
