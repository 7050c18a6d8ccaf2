#pragma once

// Carries a device page's reports from background work to the page: firmware stages from the
// update's thread and log progress from the log's task. Each report is posted to the UI thread
// and delivered only while the page has not let go (`detach`, on its destroy).
//
// The unit models keep a plain reference to the handler they were given, so the relay outlives
// every report without relying on the page: it is shared, each log operation's coroutine holds a
// copy until the operation ends, and a started update keeps the relay alive until its final
// report (every started update ends with exactly one REPROGRAM_STAGE_DONE).

#include "devices/reprogram.h"
#include "devices/unit_log.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Skorvan {

class debug_log;
class ui_dispatcher;

class unit_page_relay final : public reprogram_events,
                              public unit_log_retrieve_event_handler,
                              public std::enable_shared_from_this<unit_page_relay> {
public:
    // The page side; called on the UI thread.
    class receiver {
    public:
        virtual ~receiver() = default;
        virtual void firmware_stage_reported(reprogram_stages stage, std::int32_t progress, const std::string& text) = 0;
        virtual void log_status_reported(std::int32_t status) = 0;
    };

    unit_page_relay(const debug_log& dbg_log, std::string diagnostic_prefix, ui_dispatcher& dispatcher, receiver& page);

    // Any thread.
    void stage_update(reprogram_stages stage, std::int32_t progress, const std::string& text) override;
    void retrieve_update(std::int32_t status) override;

    // UI thread: an update is about to start (keeps the relay until its final report), or the
    // unit refused to start it.
    void update_starting();
    void update_refused();
    // True from the reflash's 25 % report (the unit was told to reflash) until the final report.
    bool reflashing() const { return reflashing_.load(); }

    // UI thread: no report reaches the page any more.
    void detach() { page_ = nullptr; }

private:
    const debug_log& dbg_log_;
    const std::string diagnostic_prefix_;
    ui_dispatcher& dispatcher_;
    receiver* page_;  // UI thread only
    std::atomic<bool> reflashing_{false};
    std::mutex keep_alive_mutex_;  // guards running_update_keep_alive_
    std::shared_ptr<unit_page_relay> running_update_keep_alive_;
};

}  // namespace Skorvan
