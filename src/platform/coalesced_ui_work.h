#pragma once

// Work that many changes in one turn of the UI thread ask for, done once at the next turn: a poll
// of every unit recounts the statistics once, and finding 256 units lays their tiles out once,
// not once per change. Use on the UI thread.
//
//     coalesced_ui_work recount{ui, [this] { update_statistics(); }};
//     recount.request();   // any number of times in this turn: one recount at the next
//
// A turn asked for by an owner that is gone by then does nothing.

#include "platform/ui_dispatcher.h"

#include <functional>
#include <memory>

namespace Skorvan {

class coalesced_ui_work {
public:
    coalesced_ui_work(ui_dispatcher& ui, std::function<void()> work);
    coalesced_ui_work(const coalesced_ui_work&) = delete;
    coalesced_ui_work& operator=(const coalesced_ui_work&) = delete;

    // Asks for the work at the next turn; asking again before then adds nothing.
    void request();
    // The work was just done another way: the turn asked for does nothing.
    void settle() { *pending_ = false; }

private:
    ui_dispatcher& ui_;
    std::function<void()> work_;
    std::shared_ptr<bool> pending_ = std::make_shared<bool>(false);
};

}  // namespace Skorvan
