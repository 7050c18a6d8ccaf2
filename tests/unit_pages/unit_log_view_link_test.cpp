// A unit log read from a simulated control interface unit over a pseudo-terminal, saved through
// its model and opened in a viewer, as the settings page opens it: no unit is live while it shows.
#include "unit_pages/unit_log_view_page.h"

#include "devices/unit_log_test_records.h"
#include "platform/thread_pool.h"
#include "support/brannock_rig.h"
#include "support/temporary_folder.h"
#include "support/unit_simulator/simulated_external_memory.h"
#include "unit_pages/recording_unit_log_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::simulated_external_memory;
using testing::stored_log_record;
namespace sim_memory_map = testing::sim_memory_map;

// Record types whose decoded texts the tests look for: 18 gives "Radio chipset reset." and 31
// gives "UNIT ARMED REMOTELY".
constexpr std::uint8_t radio_chipset_reset = 18;
constexpr std::uint8_t armed_remotely = 31;
// The unit's own multiplexer tries a log read this often before it gives up.
constexpr int read_attempts = 5;

// Keeps just the newest report, so a test sees how a retrieval ended and not its steps. It reads 0
// until the first report.
class last_status final : public unit_log_retrieve_event_handler {
public:
    void retrieve_update(std::int32_t status) override
    {
        const std::lock_guard lock(mutex_);
        last_ = status;
    }
    std::int32_t get() const
    {
        const std::lock_guard lock(mutex_);
        return last_;
    }

private:
    mutable std::mutex mutex_;  // guards last_: reports come from the retrieval's thread
    std::int32_t last_ = 0;
};

// Ignores the close request, so a viewer's lifetime rests with the pointer that open_viewer()
// returns.
class nothing_closes final : public unit_log_view_page_events {
public:
    void unit_log_view_page_close(unit_log_view_page&) override {}
};

class UnitLogViewLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        memory = simulated_external_memory::attach(rig.sim_unit());
        // The arguments show up again in the page: record number 4, then its type, then 400 ticks.
        // As the numbering starts at 4, the viewer has to report 0 to 3 as dropped.
        memory->write_log_ring(0x100, stored_log_record(4, radio_chipset_reset, 400));
        memory->write_log_ring(0x200, stored_log_record(5, armed_remotely, 500));
        rig.link_up();
        // A fatal failure in SetUp keeps the test body from running against a unit that never
        // answered.
        ASSERT_TRUE(rig.run(rig.unit->status_update()));
    }

    std::int32_t retrieve()
    {
        // The retrieval reports into this local, so it has to be over before the function returns.
        last_status progress;
        rig.run(rig.unit->retrieve_log(progress));
        return progress.get();
    }

    std::filesystem::path saved_log()
    {
        const auto file = folder / (rig.unit->log()->default_log_file_name_get() + ".skl");
        EXPECT_EQ(rig.unit->log()->save_log(file).wait(), 0);  // finishes on the pool, posts nothing
        return file;
    }

    // Opens the file as the settings page does and runs the viewer to its end.
    std::shared_ptr<unit_log_view_page> open_viewer(const std::filesystem::path& file)
    {
        auto content = unit_log::load_log_file_content(file, nullptr).wait();
        // ASSERT_* cannot be used in a function that returns a value, so a failed load is recorded
        // here and handed back as null.
        EXPECT_TRUE(content.has_value());
        if (!content) {
            return nullptr;
        }
        auto page = unit_log_view_page::create(rig.log, std::move(*content), host, view, rig.ui, thread_pool::shared());
        // The view keeps its statuses, so a second call in one test would find the earlier "Done."
        // and return at once.
        EXPECT_TRUE(rig.ui.run_until([&] { return !view.statuses.empty() && view.statuses.back() == "Done."; }));
        return page;
    }

    // Order matters: firing_mux takes dbg, and rig takes firing_mux and unit_clock, so they are
    // built before their users and destroyed after them.
    debug_log dbg;
    testing::manual_wait_clock unit_clock;
    unit_protocol_mux firing_mux{dbg};
    testing::brannock_rig rig{firing_mux, testing::brannock_rig::unit_waits_on{unit_clock}};
    std::shared_ptr<simulated_external_memory> memory;
    testing::temporary_folder folder;
    nothing_closes host;
    testing::recording_unit_log_view view;
};

TEST_F(UnitLogViewLinkTest, ARetrievedLogSavedThroughItsModelOpensInAViewerTitledByTheUnit)
{
    ASSERT_EQ(retrieve(), 100);
    const auto page = open_viewer(saved_log());
    ASSERT_NE(page, nullptr);

    EXPECT_EQ(page->get_display_name(), "BRANNOCK (" + std::to_string(rig.unit->serial_number()) + ")");
    ASSERT_EQ(view.shown_html.size(), 1u);
    EXPECT_THAT(view.shown_html[0], HasSubstr("{0 - 3 dropped}"));
    EXPECT_THAT(view.shown_html[0], HasSubstr("400:Radio chipset reset."));
    EXPECT_THAT(view.shown_html[0], HasSubstr("500:UNIT ARMED REMOTELY"));
}

TEST_F(UnitLogViewLinkTest, AUnitThatStoppedAnsweringLeavesAFileWithTheEarlierRecords)
{
    ASSERT_EQ(retrieve(), 100);
    // Written after the first retrieval. If 600 turned up in the saved file, the failed retrieval
    // would have delivered it.
    memory->write_log_ring(0x300, stored_log_record(6, armed_remotely, 600));

    testing::sim_faults silent;
    // Far more requests than this test sends, so the unit stays silent to the end.
    silent.drop_first_requests = 1'000'000;
    rig.sim.set_faults(silent);
    last_status progress;
    // Read before the retrieval starts, so that its first timed wait is the one after this count.
    const std::size_t waits_before = unit_clock.timed_waits();
    auto pending = rig.unit->retrieve_log(progress);
    for (int attempt = 1; attempt <= read_attempts; ++attempt) {
        // The clock moves only once this attempt is waiting, so the two seconds count against its
        // own timeout. Five attempts pass ten simulated seconds without a real sleep.
        unit_clock.wait_for_timed_waits(waits_before + static_cast<std::size_t>(attempt));
        unit_clock.advance(std::chrono::seconds(2));
    }
    rig.run(pending);
    EXPECT_EQ(progress.get(), unit_log::retrieve_status_no_answer);

    const auto page = open_viewer(saved_log());
    ASSERT_EQ(view.shown_html.size(), 1u);
    EXPECT_THAT(view.shown_html[0], HasSubstr("500:UNIT ARMED REMOTELY"));
    EXPECT_THAT(view.shown_html[0], Not(HasSubstr("600:")));
}

}  // namespace
}  // namespace Skorvan
