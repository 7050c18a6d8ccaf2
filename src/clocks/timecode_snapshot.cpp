/*
 * Copies snapshots through a base pointer without slicing them and formats their interpolated
 * time, each kind in its own way.
 */
#include "clocks/timecode_snapshot.h"

#include "clocks/timecode_utils.h"
#include "model/show_time_text.h"

namespace Skorvan {

std::unique_ptr<timecode_snapshot> timecode_snapshot::copy() const
{
    // Plain new, because the copy constructor is protected and std::make_unique could not reach
    // it.
    return std::unique_ptr<timecode_snapshot>(new timecode_snapshot(*this));
}

std::string timecode_snapshot::to_string() const
{
    return DataModels::show_time_text(time_interpolated);
}

std::unique_ptr<timecode_snapshot> smpte_timecode_snapshot::copy() const
{
    return std::make_unique<smpte_timecode_snapshot>(*this);
}

std::string smpte_timecode_snapshot::to_string() const
{
    return timecode_utils::seconds_to_hhmmssnnn(time_interpolated, drop_frame);
}

}  // namespace Skorvan
