/*
 * Folds repeated requests into one posted call through a shared flag.
 */
#include "platform/coalesced_ui_work.h"

#include <utility>

namespace Skorvan {

coalesced_ui_work::coalesced_ui_work(ui_dispatcher& ui, std::function<void()> work) : ui_(ui), work_(std::move(work)) {}

void coalesced_ui_work::request()
{
    if (std::exchange(*pending_, true)) {
        return;
    }
    ui_.post(ui_dispatcher::priority::normal, [this, pending = std::weak_ptr<bool>(pending_)] {
        const auto still = pending.lock();
        // Cleared before work_() runs, so a request made during the work posts a new turn.
        if (still && std::exchange(*still, false)) {
            work_();
        }
    });
}

}  // namespace Skorvan
