#include "devices/firmware_update_slot.h"

#include "devices/eeprom_external_layout.h"
#include "model/debug_log.h"

namespace Skorvan {

firmware_update_slot::firmware_update_slot(const debug_log& dbg_log, std::string unit_name)
    : dbg_log_(dbg_log), unit_name_(std::move(unit_name))
{
}

firmware_update_slot::~firmware_update_slot() { end(); }

bool firmware_update_slot::start(reprogram_events& handler, unit_protocol_mux& mux, std::uint16_t addressed_target,
                                 std::vector<std::uint8_t> image)
{
    update_list ended_updates;
    {
        const std::lock_guard lock(mutex_);
        if (ended_) {
            dbg_log_.log(unit_name_ + ": firmware update refused: the unit has been destroyed");
            return false;
        }
        if (relay_ && relay_->running()) {
            dbg_log_.log(unit_name_ + ": firmware update refused: one is already running");
            return false;
        }
        // The ended update may still be returning from its final report (this may be that report).
        if (update_) {
            retired_.push_back(std::move(update_));
        }
        if (!reprogram::on_an_update_thread()) {
            ended_updates = std::move(retired_);
        }
        // Made under the lock, so the slot holds the update before any report of it can call back
        // into the unit; the constructor only starts the update's thread.
        relay_ = std::make_shared<reprogram_relay>(handler);
        update_ = std::make_unique<reprogram>(dbg_log_, relay_, mux, addressed_target, std::move(image),
                                              eeprom_external_layout::EXTERNAL_EEPROM_ERASE_PAGE_SIZE);
    }
    ended_updates.clear();  // waits for them to return from their final reports
    return true;
}

void firmware_update_slot::cancel()
{
    std::unique_ptr<reprogram> update;
    {
        const std::lock_guard lock(mutex_);
        if (!update_) {
            return;
        }
        if (reprogram::on_an_update_thread()) {
            update_->cancel();  // it ends by itself; the slot waits for it later
            return;
        }
        update = std::move(update_);
    }
    update.reset();  // cancels, and waits for the final report
}

void firmware_update_slot::end()
{
    std::shared_ptr<reprogram_relay> relay;
    std::unique_ptr<reprogram> update;
    update_list ended_updates;
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        relay = relay_;
        update = std::move(update_);
        ended_updates = std::move(retired_);
    }
    // The page is let go first, so the cancelled update's final report no longer reaches it.
    if (relay) {
        relay->detach();
    }
    update.reset();
    ended_updates.clear();
}

}  // namespace Skorvan
