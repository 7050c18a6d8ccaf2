#pragma once

#include "model/debug_log.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Skorvan {

// The radio meter of a firing unit: the average of the last n received-signal-strength samples
// (dBm) that its status reports, with a verdict, a level from 0 to 4 and a colour.
class signal_quality {
public:
    struct signal_quality_result {
        std::string quality_string;
        std::int32_t quality_index = 0;
        std::int32_t quality_dbm = 0;
        std::uint32_t severity_colour = 0;  // ARGB of a solid brush
    };

    static constexpr std::uint32_t orange_brush = 0xFFFFA500;

    signal_quality(const debug_log& dbg_log, std::int32_t n);

    void add_signal_quality(std::int32_t dbm);
    signal_quality_result get_quality() const;

private:
    const debug_log& dbg_log_;
    mutable std::mutex quality_history_lock_;  // guards every field below
    std::vector<std::int32_t> quality_history_;
    std::int64_t quality_sum_ = 0;
    std::size_t quality_pos_ = 0;
    std::size_t quality_items_ = 0;
    std::int32_t current_quality_ = 0;
};

using signal_quality_result = signal_quality::signal_quality_result;

// Implemented by the firing-unit models; the firing page reads a unit's radio summary through it.
class signal_quality_state_interface {
public:
    virtual ~signal_quality_state_interface() = default;
    virtual signal_quality_result signal_quality_result_get() = 0;
};

}  // namespace Skorvan
