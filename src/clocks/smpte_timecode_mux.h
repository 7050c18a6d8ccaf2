#pragma once

#include "clocks/smpte_timecode_interface.h"
#include "clocks/timecode_fire_clock.h"

namespace Skorvan {

// The fire clock that follows SMPTE timecode: fire time is the timecode's time minus the
// alignment point, so the show starts when the timecode reaches that point. Every timecode
// interface unit registers itself here; the poller asks each one for its status every 250 ms.
class smpte_timecode_mux final : public timecode_fire_clock {
public:
    // Starts the poller at once; it runs until destroy, shutdown or the clock's end.
    explicit smpte_timecode_mux(const debug_log& dbg_log, const timecode_clock_options& options = {});

    // Stores the three values, forgets the followed snapshot and leaves the clock standing; the
    // pending pause points stay.
    void configure(bool auto_stop, bool auto_resume, double fire_clock_align_to);

    // No duplicate check. The source must stay alive until it is removed.
    void add_smpte_timecode_interface(smpte_timecode_interface& source);
    // Removes the first registration of the source; unknown sources are ignored. When the clock
    // follows this unit's timecode, that timecode counts as lost from now on.
    void remove_smpte_timecode_interface(smpte_timecode_interface& source);
};

}  // namespace Skorvan
