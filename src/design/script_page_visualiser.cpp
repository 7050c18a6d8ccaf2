#include "design/script_page.h"

#include "platform/logic_dialog_service.h"

#include <utility>

namespace Skorvan {

completion<void> script_page::sequence_visualiser_show(std::shared_ptr<DataModels::sequence> s)
{
    if (destroyed_ || !s || open_visualiser_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    auto cues = s->visualise_cues();
    auto shown = std::make_shared<sequence_visualiser>(dbg_log_, std::move(s), std::move(cues),
                                                       services_.pages.dispatcher, services_.monotonic);
    open_visualiser_ = shown;
    auto showing = services_.pages.logic_dialogs.show_async(*shown);
    co_await showing;
    // However it closed, its clock and tick end with it.
    shown->dismissed();
    if (!alive.expired() && open_visualiser_ == shown) {
        open_visualiser_.reset();
    }
}

// The page goes with a visualiser open: it stops, and the dialog is taken off the screen.
void script_page::visualiser_stop()
{
    if (auto shown = open_visualiser_) {
        shown->dismissed();
        open_visualiser_.reset();
        services_.pages.logic_dialogs.dismiss(*shown);
    }
}

}  // namespace Skorvan
