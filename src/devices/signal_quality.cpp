/*
 * Keeps a moving average of signal strength in a ring buffer and turns it into a verdict. Adding a
 * sample updates a running sum, so the cost does not grow with the window. Reading copies the
 * average under the same lock, then picks a band outside it.
 */
#include "devices/signal_quality.h"

#include "devices/comms_quality.h"

#include <algorithm>

namespace Skorvan {

namespace {

struct signal_band {
    std::int32_t at_least_dbm;
    const char* text;
    std::int32_t index;
    std::uint32_t colour;
};

// First band whose floor the average reaches; below the last floor is index 0.
constexpr signal_band signal_bands[] = {
    {-50, "Excellent", 4, comms_quality::green_brush},
    {-70, "Good", 3, comms_quality::green_brush},
    {-85, "Fair", 2, comms_quality::green_brush},
    {-90, "Low", 1, signal_quality::orange_brush},
};

// At least one slot is needed: the ring position is taken modulo the buffer's size, which must not
// be zero.
std::size_t window_of(const debug_log& dbg_log, std::int32_t n)
{
    if (n < 1) {
        dbg_log.log("signal_quality: window of " + std::to_string(n) + " samples raised to 1");
        return 1;
    }
    return static_cast<std::size_t>(n);
}

}  // namespace

signal_quality::signal_quality(const debug_log& dbg_log, std::int32_t n)
    : dbg_log_(dbg_log), quality_history_(window_of(dbg_log, n), 0)
{
}

void signal_quality::add_signal_quality(std::int32_t dbm)
{
    std::lock_guard lock(quality_history_lock_);
    // The replaced sample leaves the sum before its slot is overwritten; slots not yet used hold 0
    // and take nothing away.
    quality_sum_ += static_cast<std::int64_t>(dbm) - quality_history_[quality_pos_];
    quality_history_[quality_pos_] = dbm;
    quality_items_ = std::min(quality_items_ + 1, quality_history_.size());
    quality_pos_ = (quality_pos_ + 1) % quality_history_.size();
    // Integer division truncates toward zero: an average of -70.5 dBm reads -70.
    current_quality_ = static_cast<std::int32_t>(quality_sum_ / static_cast<std::int64_t>(quality_items_));
}

signal_quality::signal_quality_result signal_quality::get_quality() const
{
    std::size_t items = 0;
    std::int32_t dbm = 0;
    {
        std::lock_guard lock(quality_history_lock_);
        items = quality_items_;
        dbm = current_quality_;
    }
    signal_quality_result result{"Check signal quality", 0, dbm, comms_quality::red_brush};
    // Relies on the bands running from highest floor to lowest: -72 misses -50 and -70, then meets
    // -85 and reads "Fair", 2.
    for (const auto& band : signal_bands) {
        if (dbm >= band.at_least_dbm) {
            result = {band.text, band.index, dbm, band.colour};
            break;
        }
    }
    // Until the window is full only the text and colour are replaced; level and average still
    // reflect the samples so far.
    if (items < quality_history_.size()) {
        result.quality_string = "Gathering statistics...";
        result.severity_colour = comms_quality::black_brush;
    }
    return result;
}

}  // namespace Skorvan
