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
// call from any thread, including from the page's own report: a page may start the next update
// from the final report of the last.
//
// Every update thread the slot starts is waited for before `end` returns, except one that calls
// `end` itself. Update threads never wait for one another: called from a report, `start` and
// `cancel` leave the waiting to a later call from another thread. Nor do they wait for the UI
// thread (replies are handed over on the multiplexer's thread, and pages post what they show from
// their reports), so `cancel` and `end` may wait for an update from UI callbacks.
class firmware_update_slot {
public:
    firmware_update_slot(const debug_log& dbg_log, std::string unit_name);
    // Ends any running update as `end` does, whatever order the owner destroys its members in.
    ~firmware_update_slot();

    firmware_update_slot(const firmware_update_slot&) = delete;
    firmware_update_slot& operator=(const firmware_update_slot&) = delete;

    // False while an earlier update still runs, and once the slot has ended. `handler` must
    // outlive the update or the slot's end, whichever comes first; `mux` must outlive the slot.
    bool start(reprogram_events& handler, unit_protocol_mux& mux, std::uint16_t addressed_target,
               std::vector<std::uint8_t> image);
    // Ends the running update before its next request and returns once it has made its final
    // report; from one of the update's own reports it returns at once.
    void cancel();
    // Stops every report to the page, then cancels: once this returns, no report reaches the page,
    // no update thread of the slot runs, and the slot takes no further update (the unit's destroy).
    void end();

private:
    using update_list = std::vector<std::unique_ptr<reprogram>>;

    const debug_log& dbg_log_;
    const std::string unit_name_;
    std::mutex mutex_;  // guards relay_, update_, retired_ and ended_
    // Shared with the update, which holds it until its last report has returned.
    std::shared_ptr<reprogram_relay> relay_;
    std::unique_ptr<reprogram> update_;
    // Ended or cancelled updates let go of on an update thread (a restart from a final report),
    // not yet waited for: the next start on another thread, or the end, waits for them.
    update_list retired_;
    bool ended_ = false;
};

}  // namespace Skorvan
