/*
 * Checks that requests made before the dispatcher's next turn are merged into one run of the work.
 * Each test counts runs on a hand-driven dispatcher, so nothing happens until run_until_idle is
 * called.
 */
#include "platform/coalesced_ui_work.h"

#include "support/manual_ui_dispatcher.h"

#include <gtest/gtest.h>

#include <memory>

namespace Skorvan {
namespace {

struct coalesced_work_bench {
    // Declared before the dispatcher, which is constructed from it.
    testing::manual_wait_clock clock;
    testing::manual_ui_dispatcher ui{clock};
    int runs = 0;
};

TEST(coalesced_ui_work, many_requests_in_one_turn_run_the_work_once_and_a_later_request_again)
{
    coalesced_work_bench bench;
    coalesced_ui_work work(bench.ui, [&] { ++bench.runs; });
    for (int i = 0; i < 256; ++i) {
        work.request();
    }
    EXPECT_EQ(bench.runs, 0) << "nothing before the next turn";
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.runs, 1);
    work.request();
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.runs, 2);
}

TEST(coalesced_ui_work, work_done_another_way_or_an_owner_gone_leaves_the_turn_empty)
{
    coalesced_work_bench bench;
    coalesced_ui_work settled(bench.ui, [&] { ++bench.runs; });
    settled.request();
    // Settling withdraws the pending request, so the turn already asked for finds nothing to do.
    settled.settle();
    auto gone = std::make_unique<coalesced_ui_work>(bench.ui, [&] { ++bench.runs; });
    gone->request();
    // The owner is destroyed between its request and the turn, so the turn must not reach into the
    // destroyed object.
    gone.reset();
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.runs, 0);
}

}  // namespace
}  // namespace Skorvan
