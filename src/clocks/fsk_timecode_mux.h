#pragma once

#include "clocks/fsk_timecode_interface.h"
#include "clocks/timecode_fire_clock.h"

#include <cstdint>

namespace Skorvan {

// The fire clock that follows the system's FSK timecode: fire time is the FSK time itself, taken
// only from timecode that carries the clock's fire-file id. Every timecode interface unit
// registers itself here; the poller asks each one for its status every 250 ms.
class fsk_timecode_mux final : public timecode_fire_clock {
public:
    // Starts the poller at once; it runs until destroy, shutdown or the clock's end.
    explicit fsk_timecode_mux(const debug_log& dbg_log, const timecode_clock_options& options = {});

    // Stores the three values, forgets the followed snapshot and leaves the clock standing; the
    // pending pause points stay.
    void configure(bool auto_stop, bool auto_resume, std::uint16_t ff_id);
    void set_ff_id(std::uint16_t ff_id);

    // No duplicate check. The source must stay alive until it is removed.
    void add_fsk_timecode_interface(fsk_timecode_interface& source);
    // Removes the first registration of the source; unknown sources are ignored. When the clock
    // follows this unit's timecode, that timecode counts as lost from now on.
    void remove_fsk_timecode_interface(fsk_timecode_interface& source);
};

}  // namespace Skorvan
