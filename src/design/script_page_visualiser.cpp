#include "design/script_page.h"

#include "model/sequence.h"
#include "platform/logic_dialog_service.h"

#include <string>

#include <utility>

namespace Skorvan {

// The form is validated as apply does, but what it would add (a new material or position) stays
// uncommitted: a preview changes nothing of the script or the database.
void script_page::sequence_visualise_pressed()
{
    if (destroyed_) {
        return;
    }
    if (auto result = sequence_validate()) {
        (void)sequence_visualiser_show(std::move(result->s));
    }
}

completion<void> script_page::sequence_visualiser_show(std::shared_ptr<DataModels::sequence> s)
{
    if (destroyed_ || !s || open_visualiser_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    std::vector<std::shared_ptr<DataModels::cue>> cues;
    try {
        cues = s->visualise_cues();
    } catch (const DataModels::sequence_generation_error& error) {
        dbg_log_.log(std::string("Sequence ") + std::to_string(s->sequence_number()) + ": " + error.what());
        show_error_mark("sequence_positions_err_image", error.what());
        co_return;
    }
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
