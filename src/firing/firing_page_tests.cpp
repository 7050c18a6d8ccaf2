// Cue and load tests of every listed unit at once: one broadcast start, then each unit's wait for
// its result, side by side on the UI thread.

#include "firing/firing_page.h"

namespace Skorvan {
namespace {

constexpr std::int32_t test_start_attempts = 3;

}  // namespace

void FiringPage::do_cue_test_pressed()
{
    broadcast_test(true);
}

void FiringPage::do_load_test_pressed()
{
    broadcast_test(false);
}

void FiringPage::broadcast_test(bool cue_test)
{
    const char* button = cue_test ? "do_cue_test" : "do_load_test";
    if (view_) {
        view_->set_enabled(button, false);
    }
    std::vector<std::pair<std::shared_ptr<DataModels::firing_unit>, std::uint8_t>> units;
    for (const auto& entry : firing_units_test_data_) {
        const auto& unit = entry->firing_unit_state;
        units.emplace_back(unit, cue_test ? unit->cue_test_counter() : unit->load_test_counter());
    }
    dbg_log.log(std::string(cue_test ? "Cue" : "Load") + " test broadcast to " + std::to_string(units.size()) + " units");
    (void)firing_units_mux.txAsync(comms_constants::COMMS_ADDRESS_BROADCAST,
                                   cue_test ? COMMS_PACKET_TYPE_CUE_TEST_START : COMMS_PACKET_TYPE_LOAD_TEST_START, {}, false,
                                   0, test_start_attempts, false);
    if (units.empty()) {
        if (view_) {
            view_->set_enabled(button, true);
        }
        return;
    }
    // The worker only walks the list and posts: it holds no page, only what outlives one.
    background().execute([&ui = ui_, alive = std::weak_ptr<bool>(alive_), this, cue_test, units = std::move(units)] {
        for (std::size_t i = 0; i < units.size(); ++i) {
            const bool last = i + 1 == units.size();
            ui.post(ui_dispatcher::priority::normal, [alive, this, cue_test, unit = units[i].first, counter = units[i].second, last] {
                const auto live = alive.lock();
                if (live && *live) {
                    run_test(cue_test, unit, counter, last);
                }
            });
        }
    });
}

// On the UI thread: the unit's wait runs beside the others; the last one gives the button back.
void FiringPage::run_test(bool cue_test, std::shared_ptr<DataModels::firing_unit> unit, std::uint8_t counter, bool last)
{
    auto waiting = cue_test ? unit->do_cue_test(counter) : unit->do_load_test(counter);
    if (!last) {
        return;
    }
    waiting.then(ui_, [this, alive = std::weak_ptr<bool>(alive_), cue_test](bool) {
        const auto live = alive.lock();
        if (live && *live && view_) {
            view_->set_enabled(cue_test ? "do_cue_test" : "do_load_test", true);
        }
    });
}

}  // namespace Skorvan
