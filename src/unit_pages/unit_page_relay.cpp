/*
 * Hands firmware and log reports from the thread that makes them to the page on the UI thread.
 * Each posted task holds a reference to the relay and looks at page_ when it runs, not when it is
 * posted, so a detach in between drops the report. A starting update pins the relay through a
 * reference to itself, released by the final stage or by update_refused.
 */
#include "unit_pages/unit_page_relay.h"

#include "model/debug_log.h"
#include "platform/ui_dispatcher.h"

namespace Skorvan {

namespace {
// The reflash report at which the unit has been told to reflash itself.
constexpr std::int32_t reflash_commanded_progress = 25;
}  // namespace

unit_page_relay::unit_page_relay(const debug_log& dbg_log, std::string diagnostic_prefix, ui_dispatcher& dispatcher,
                                 receiver& page)
    : dbg_log_(dbg_log), diagnostic_prefix_(std::move(diagnostic_prefix)), dispatcher_(dispatcher), page_(&page)
{
}

void unit_page_relay::stage_update(reprogram_stages stage, std::int32_t progress, const std::string& text)
{
    dbg_log_.log(diagnostic_prefix_ + ": stage_update: stage: " + std::to_string(stage) +
                 ", progress: " + std::to_string(progress) + ", text: " + text);
    // The flag changes before the post, so the page already sees the new value when the report
    // arrives.
    if (stage == REPROGRAM_STAGE_INITIATING && progress >= reflash_commanded_progress) {
        reflashing_.store(true);
    }
    if (stage == REPROGRAM_STAGE_DONE) {
        reflashing_.store(false);
    }
    dispatcher_.post(ui_dispatcher::priority::normal, [self = shared_from_this(), stage, progress, text] {
        if (self->page_ != nullptr) {
            self->page_->firmware_stage_reported(stage, progress, text);
        }
    });
    if (stage == REPROGRAM_STAGE_DONE) {
        // Let go last: this may be the final reference, and nothing of the relay is touched after.
        std::shared_ptr<unit_page_relay> ended;
        // The lock is declared after `ended` and so released before it; otherwise the relay could
        // be freed with its own mutex still held.
        const std::lock_guard lock(keep_alive_mutex_);
        ended = std::move(running_update_keep_alive_);
    }
}

void unit_page_relay::retrieve_update(std::int32_t status)
{
    dispatcher_.post(ui_dispatcher::priority::normal, [self = shared_from_this(), status] {
        if (self->page_ != nullptr) {
            self->page_->log_status_reported(status);
        }
    });
}

void unit_page_relay::update_starting()
{
    const std::lock_guard lock(keep_alive_mutex_);
    // Throws std::bad_weak_ptr unless a shared_ptr already owns the relay.
    running_update_keep_alive_ = shared_from_this();
}

void unit_page_relay::update_refused()
{
    std::shared_ptr<unit_page_relay> ended;
    const std::lock_guard lock(keep_alive_mutex_);
    ended = std::move(running_update_keep_alive_);
}

}  // namespace Skorvan
