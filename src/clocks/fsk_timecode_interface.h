#pragma once

#include "clocks/timecode_snapshot.h"

#include <cstdint>
#include <memory>

namespace Skorvan {

// A source of FSK timecode, polled by the FSK fire clock (a timecode interface unit, or
// a fake in tests). The clock calls all three with its own mutex held, from its poller thread and
// from whichever thread reads the clock, so none of them may wait for the unit, take a lock that
// is held while calling into the clock, or call back into the clock.
//
// Lifetime: the clock keeps a plain reference from add_fsk_timecode_interface until
// remove_fsk_timecode_interface returns; after that it never touches the source again. A source
// must remove itself before it is destroyed.
class fsk_timecode_interface {
public:
    // The unit's serial number; stable while the source is registered.
    virtual std::uint32_t get_tiu_serial() const = 0;

    // Asks the unit for a fresh status and returns at once, without waiting for the reply.
    virtual void fsk_update() = 0;

    // A private copy of the latest FSK snapshot, already carried forward to now
    // (timecode_utils::update_time). Never null: before the first report it is an all-zero
    // snapshot stamped with the source's creation time.
    virtual std::unique_ptr<timecode_snapshot> fsk_snapshot_get() = 0;

protected:
    ~fsk_timecode_interface() = default;
};

}  // namespace Skorvan
