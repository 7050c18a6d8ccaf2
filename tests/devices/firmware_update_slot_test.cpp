// The lifetimes around a unit's firmware update: a page that starts the next update from the final
// report of the last one, a unit that ends (or is destroyed) while its update runs, and a page
// that cancels or ends from the UI thread while the update thread reports to it.

#include "devices/firmware_update_slot.h"

#include "in_process_unit.h"
#include "reprogram_recorder.h"
#include "support/manual_ui_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <vector>

namespace Skorvan {
namespace {

using testing::image_of;
using testing::in_process_unit;
using testing::reprogram_recorder;
using testing::reprogram_report;
using testing::sim_memory_reply;
namespace sim_packet = testing::sim_packet;

const reprogram_report uploading_begins{REPROGRAM_STAGE_UPLOADING, 0, "Uploading firmware"};
const reprogram_report completed{REPROGRAM_STAGE_DONE, 100, "Reflash completed"};
const reprogram_report cancelled{REPROGRAM_STAGE_DONE, 100, "Cancelled"};
const reprogram_report no_image{REPROGRAM_STAGE_DONE, 100, "Uploading FAILED: No firmware image"};

// The unit never answers a write, so an update started on it waits for its first chunk's reply.
void silence_writes(in_process_unit& target)
{
    target.memory->script(sim_packet::eeprom_external_write, std::vector<sim_memory_reply>(10, sim_memory_reply::silence()));
}

TEST(FirmwareUpdateSlotTest, APageMayStartTheNextUpdateFromTheFinalReport)
{
    in_process_unit target;
    firmware_update_slot slot(target.log, "unit");
    reprogram_recorder page;
    // Shared with the hook, which the update thread still holds after telling the test.
    auto restarted = std::make_shared<std::promise<bool>>();
    auto restart_result = restarted->get_future();
    page.on_report([&slot, &target, &page, restarted](const reprogram_report& r) {
        if (r == no_image) {
            restarted->set_value(slot.start(page, target.mux, in_process_unit::address, image_of(600)));
        }
    });

    ASSERT_TRUE(slot.start(page, target.mux, in_process_unit::address, {}));  // ends at once: no image
    ASSERT_TRUE(restart_result.get()) << "the ended update no longer holds the slot";
    ASSERT_TRUE(page.wait_done(2));

    const auto reports = page.reports();
    ASSERT_GE(reports.size(), 3U);
    EXPECT_EQ(reports[1], no_image);
    EXPECT_EQ(reports[2], uploading_begins);
    EXPECT_EQ(reports.back(), completed);
    EXPECT_EQ(target.memory->read(0, 600), image_of(600));
}

// Each update ends at once and its final report starts the next, until the unit ends: every
// update thread has finished with the slot and the multiplexer when the end returns, or the
// sanitizers see it touch them once they are gone.
TEST(FirmwareUpdateSlotTest, AnEndWaitsForUpdatesThatRestartedFromTheirFinalReport)
{
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "slot destroyed without end" : "end");
        auto target = std::make_unique<in_process_unit>();
        auto slot = std::make_unique<firmware_update_slot>(target->log, "unit");
        reprogram_recorder page;
        std::atomic<int> refused{0};
        page.on_report([&, unit = slot.get(), &mux = target->mux](const reprogram_report& r) {
            if (r.stage == REPROGRAM_STAGE_DONE && !unit->start(page, mux, in_process_unit::address, {})) {
                refused.fetch_add(1);
            }
        });
        ASSERT_TRUE(slot->start(page, target->mux, in_process_unit::address, {}));
        ASSERT_TRUE(page.wait_done(20));
        if (destroyed) {
            slot.reset();
        } else {
            slot->end();
        }
        const auto finished = page.done_count();
        target.reset();
        EXPECT_EQ(page.done_count(), finished) << "no update ran on after the end";
        EXPECT_LE(refused.load(), 1) << "only the update that met the end was refused";
        if (!destroyed) {
            slot.reset();
        }
    }
}

// Counts the reports that reach it once its unit has begun to end.
class page_that_ends final : public reprogram_events {
public:
    void stage_update(reprogram_stages stage, std::int32_t progress, const std::string& text) override
    {
        if (ending.load()) {
            late_reports.fetch_add(1);
        }
        seen.stage_update(stage, progress, text);
    }

    std::atomic<bool> ending{false};
    std::atomic<int> late_reports{0};
    reprogram_recorder seen;
};

TEST(FirmwareUpdateSlotTest, NoReportReachesThePageOnceItsUnitBeginsToEnd)
{
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "slot destroyed without end" : "end");
        in_process_unit target;
        silence_writes(target);
        auto slot = std::make_unique<firmware_update_slot>(target.log, "unit");
        page_that_ends page;
        ASSERT_TRUE(slot->start(page, target.mux, in_process_unit::address, image_of(600)));
        target.clock.wait_for_timed_waits(1);  // the update waits for its first chunk's reply

        page.ending = true;
        if (destroyed) {
            slot.reset();
        } else {
            slot->end();
            EXPECT_FALSE(slot->start(page, target.mux, in_process_unit::address, image_of(600)))
                << "an ended unit takes no update";
        }
        EXPECT_EQ(page.late_reports.load(), 0);
        EXPECT_EQ(page.seen.reports(), (std::vector<reprogram_report>{uploading_begins}));
        EXPECT_EQ(target.memory->requests(sim_packet::eeprom_external_write), 1U);
    }
}

// A page as the unit pages are: every report is posted to the UI thread, where it is shown.
class posting_page final : public reprogram_events {
public:
    explicit posting_page(ui_dispatcher& ui) : ui_(ui) {}

    void stage_update(reprogram_stages stage, std::int32_t progress, const std::string& text) override
    {
        ui_.post(ui_dispatcher::priority::normal, [this, report = reprogram_report{stage, progress, text}] {
            shown.push_back(report);
        });
    }

    std::vector<reprogram_report> shown;  // UI thread only

private:
    ui_dispatcher& ui_;
};

// The update thread never waits for the UI thread, so a cancel or an end that waits for the update
// from a UI callback returns, and the final report shows once the UI thread runs again.
TEST(FirmwareUpdateSlotTest, ACancelOrAnEndFromTheUIThreadReturnsWhileTheUpdateReportsToIt)
{
    for (const bool end : {false, true}) {
        SCOPED_TRACE(end ? "end" : "cancel");
        in_process_unit target;
        silence_writes(target);
        testing::manual_wait_clock ui_clock;
        testing::manual_ui_dispatcher ui(ui_clock);
        firmware_update_slot slot(target.log, "unit");
        posting_page page(ui);
        ASSERT_TRUE(slot.start(page, target.mux, in_process_unit::address, image_of(600)));
        target.clock.wait_for_timed_waits(1);

        bool returned = false;
        ui.post(ui_dispatcher::priority::normal, [&] {
            if (end) {
                slot.end();
            } else {
                slot.cancel();
            }
            returned = true;
        });
        ui.run_until_idle();
        EXPECT_TRUE(returned);
        if (end) {
            EXPECT_EQ(page.shown, (std::vector<reprogram_report>{uploading_begins}));
        } else {
            EXPECT_EQ(page.shown, (std::vector<reprogram_report>{uploading_begins, cancelled}));
            EXPECT_TRUE(slot.start(page, target.mux, in_process_unit::address, {})) << "the cancelled update has ended";
            slot.end();
        }
    }
}

}  // namespace
}  // namespace Skorvan
