/*
 * Turns recent request outcomes into a link verdict: add_quality overwrites the oldest slot of a
 * fixed ring and refreshes the average, and get_quality maps that average to a text and colour.
 * Until the ring has filled once, the percentage comes back without a verdict. One mutex guards
 * the state the two share.
 */
#include "devices/comms_quality.h"

#include <algorithm>
#include <numeric>

namespace Skorvan {

namespace {

constexpr double excellent_percent = 80.0;
constexpr double good_percent = 60.0;
constexpr double fair_percent = 50.0;

std::size_t window_of(const debug_log& dbg_log, std::int32_t n)
{
    // An empty window would leave add_quality no slot to write and a modulo by zero.
    if (n < 1) {
        dbg_log.log("comms_quality: window of " + std::to_string(n) + " samples raised to 1");
        return 1;
    }
    return static_cast<std::size_t>(n);
}

}  // namespace

comms_quality::comms_quality(const debug_log& dbg_log, std::int32_t n)
    : dbg_log_(dbg_log), quality_history_(window_of(dbg_log, n), 0.0)
{
}

void comms_quality::add_quality(bool success, std::int32_t attempts)
{
    const double sample = success && attempts > 0 ? 1.0 / attempts : 0.0;
    std::lock_guard lock(quality_history_lock_);
    quality_history_[quality_pos_] = sample;
    // Summed afresh from the window (at most a few dozen values) rather than kept as a running
    // difference, so rounding cannot creep in over a long session and move a verdict boundary.
    quality_sum_ = std::accumulate(quality_history_.begin(), quality_history_.end(), 0.0);
    quality_items_ = std::min(quality_items_ + 1, quality_history_.size());
    quality_pos_ = (quality_pos_ + 1) % quality_history_.size();
    // Slots not yet written hold 0.0 and add nothing to the sum, so dividing by the filled count
    // gives a true mean: samples 1.0 and 0.5 give 1.5 / 2 = 75 percent.
    current_quality_ = quality_sum_ / static_cast<double>(quality_items_) * 100.0;
}

comms_quality::comms_quality_result comms_quality::get_quality() const
{
    std::size_t items = 0;
    double percent = 0.0;
    {
        std::lock_guard lock(quality_history_lock_);
        items = quality_items_;
        percent = current_quality_;
    }
    if (items < quality_history_.size()) {
        return {"Gathering statistics...", percent, black_brush};
    }
    if (percent >= excellent_percent) {
        return {"Excellent", percent, green_brush};
    }
    if (percent >= good_percent) {
        return {"Good", percent, green_brush};
    }
    if (percent >= fair_percent) {
        return {"Fair", percent, green_brush};
    }
    return {"Check link quality", percent, red_brush};
}

}  // namespace Skorvan
