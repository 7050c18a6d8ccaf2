#pragma once

#include "devices/reprogram.h"
#include "devices/reprogram_relay.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Skorvan {

class debug_log;
class unit_protocol_mux;

// A unit's one place for a firmware update: refuses a second update while one runs, lets the page
// cancel (it still gets the final report) and, on the unit's destroy, stops every report. Safe to
// call from any thread.
class firmware_update_slot {
public:
    firmware_update_slot(const debug_log& dbg_log, std::string unit_name);

    // False while an earlier update still runs. `handler` and `mux` must outlive the update.
    bool start(reprogram_events& handler, unit_protocol_mux& mux, std::uint16_t addressed_target,
               std::vector<std::uint8_t> image);
    void cancel();
    // Cancels and makes sure no report reaches the page any more (the unit's destroy).
    void end();

private:
    const debug_log& dbg_log_;
    const std::string unit_name_;
    std::mutex mutex_;  // guards update_ and relay_
    std::unique_ptr<reprogram> update_;
    std::shared_ptr<reprogram_relay> relay_;
};

}  // namespace Skorvan
