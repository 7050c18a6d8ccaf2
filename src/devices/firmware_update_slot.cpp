#include "devices/firmware_update_slot.h"

#include "devices/eeprom_external_layout.h"
#include "model/debug_log.h"

namespace Skorvan {

firmware_update_slot::firmware_update_slot(const debug_log& dbg_log, std::string unit_name)
    : dbg_log_(dbg_log), unit_name_(std::move(unit_name))
{
}

bool firmware_update_slot::start(reprogram_events& handler, unit_protocol_mux& mux, std::uint16_t addressed_target,
                                 std::vector<std::uint8_t> image)
{
    std::shared_ptr<reprogram_relay> relay;
    std::shared_ptr<reprogram_relay> ended_relay;
    std::unique_ptr<reprogram> ended_update;
    {
        const std::lock_guard lock(mutex_);
        if (relay_ && relay_->running()) {
            dbg_log_.log(unit_name_ + ": firmware update refused: one is already running");
            return false;
        }
        ended_relay = std::move(relay_);
        ended_update = std::move(update_);
        relay = std::make_shared<reprogram_relay>(handler);
        relay_ = relay;
    }
    // The ended update may still be leaving its final report: its thread ends before the relay
    // it reports through goes.
    ended_update.reset();
    ended_relay.reset();
    // Started outside the lock: an update may report its end before its constructor returns, and
    // the page's handler may call back into the unit.
    auto update = std::make_unique<reprogram>(dbg_log_, *relay, mux, addressed_target, std::move(image),
                                              eeprom_external_layout::EXTERNAL_EEPROM_ERASE_PAGE_SIZE);
    const std::lock_guard lock(mutex_);
    update_ = std::move(update);
    return true;
}

void firmware_update_slot::cancel()
{
    // Cancelled outside the lock, since the final report may come at once.
    std::unique_ptr<reprogram> update;
    {
        const std::lock_guard lock(mutex_);
        update = std::move(update_);
    }
    if (update) {
        update->cancel();
    }
}

void firmware_update_slot::end()
{
    cancel();
    std::shared_ptr<reprogram_relay> relay;
    {
        const std::lock_guard lock(mutex_);
        relay = relay_;
    }
    if (relay) {
        relay->detach();
    }
}

}  // namespace Skorvan
