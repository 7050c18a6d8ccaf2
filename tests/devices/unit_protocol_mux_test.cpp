/*
 * Checks how transactions are queued, sent, retried and matched to replies, using a clock that
 * moves only when a test advances it. A test queues work with txAsync; the multiplexer's worker
 * thread sends it over each registered path, which records the frame in a shared log and may
 * answer through rx. The outcome comes back as a completion holding success, attempts and optional
 * data. Before advancing the clock, tests wait until the worker has entered its timed wait, as
 * time moved earlier would not count towards that wait.
 */
#include "devices/unit_protocol_mux.h"
#include "model/debug_log.h"
#include "support/manual_wait_clock.h"
#include "support/recording_tx_path.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using bytes = std::vector<std::uint8_t>;
using testing::manual_wait_clock;
using testing::recorded_tx;
using testing::recorded_tx_log;
using testing::recording_tx_path;

class unit_protocol_mux_test : public ::testing::Test {
protected:
    // Answers every status request at once with the payload {id}.
    void answer_status_requests(recording_tx_path& path)
    {
        // The reply repeats the frame's address, type and id, since a reply must match on all
        // three. The id as payload lets a test see which transaction was answered.
        path.respond = [](unit_protocol_mux& mux, const recorded_tx& f) {
            if (f.packet_type == COMMS_PACKET_TYPE_STATUS_GET) {
                const bytes reply{f.id};
                mux.rx(true, f.address, f.packet_type, f.id, reply);
            }
        };
    }

    // An ordinary, not urgent, request that expects a reply within 500 ms per attempt.
    completion<unit_protocol_tx_response> status_request(std::int32_t attempts = 3, std::uint16_t address = 5)
    {
        return mux.txAsync(address, COMMS_PACKET_TYPE_STATUS_GET, {}, true, 500, attempts, false);
    }

    debug_log log;
    manual_wait_clock clock;
    // Atomic because the test changes it while the multiplexer, running its own thread, may read
    // it through the lambda.
    std::atomic<bool> debugger{false};
    recorded_tx_log sends{clock};
    recording_tx_path path{sends, 1};
    unit_protocol_mux mux{log, clock, [this] { return debugger.load(); }};  // last: stopped first
};

TEST_F(unit_protocol_mux_test, a_silent_unit_costs_every_attempt_and_time_out)
{
    for (const bool attached : {false, true}) {
        SCOPED_TRACE(attached ? "debugger attached" : "no debugger");
        debugger = attached;
        // An attached debugger stretches each wait fivefold, so three attempts take 7500 ms
        // instead of 1500 ms.
        const auto period = attached ? 2500ms : 500ms;
        mux.add_tx_interface(path);
        const auto start = clock.now();
        // The clock's count of waits runs on across both passes, so each pass counts from its own
        // baseline.
        const auto waits_before = clock.timed_waits();
        auto result = status_request();
        for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
            clock.wait_for_timed_waits(waits_before + attempt);
            EXPECT_FALSE(result.ready());
            clock.advance(period);
        }
        EXPECT_EQ(result.wait(), (unit_protocol_tx_response{false, 3, std::nullopt}));
        const auto frames = sends.frames();
        // The second pass finds the first pass's frames still in the log, three and then six in
        // total, so only the last three are checked. They go out at 0, 1 and 2 periods after the
        // start.
        ASSERT_EQ(frames.size() % 3, 0U);
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& f = frames[frames.size() - 3 + i];
            EXPECT_EQ(f.at - start, i * period);
            EXPECT_EQ(f.address, 5);
        }
        // Registering the same path again without removing it would send each attempt twice in the
        // second pass.
        mux.remove_tx_interface(path);
    }
}

TEST_F(unit_protocol_mux_test, a_reply_to_the_second_attempt_completes_with_two_attempts)
{
    int calls = 0;  // touched only on the worker thread until the result is in
    path.respond = [&calls](unit_protocol_mux& m, const recorded_tx& f) {
        if (++calls == 2) {
            m.rx(true, f.address, f.packet_type, f.id, bytes{0x12, 0x34});
        }
    };
    mux.add_tx_interface(path);
    auto result = status_request();
    // Only the first attempt has to time out; the second is answered without moving the clock
    // again.
    clock.wait_for_timed_waits(1);
    clock.advance(500ms);
    EXPECT_EQ(result.wait(), (unit_protocol_tx_response{true, 2, bytes{0x12, 0x34}}));
    EXPECT_EQ(sends.frames().size(), 2U);
}

TEST_F(unit_protocol_mux_test, an_empty_reply_is_a_success_with_empty_data)
{
    path.respond = [](unit_protocol_mux& m, const recorded_tx& f) { m.rx(true, f.address, f.packet_type, f.id, {}); };
    mux.add_tx_interface(path);
    // An empty reply gives present but empty data, whereas no reply gives nullopt. Callers can
    // tell the two apart.
    EXPECT_EQ(status_request().wait(), (unit_protocol_tx_response{true, 1, bytes{}}));
}

TEST_F(unit_protocol_mux_test, urgent_transactions_overtake_between_attempts_and_the_handler_runs_at_each_take_up)
{
    mux.add_tx_interface(path);
    int take_ups = 0;
    // The handler rewrites the payload each time the transaction is taken up, so the payload shows
    // which attempt a frame belongs to: 1 for the first, 2 for the retry.
    mux.txAsync(7, COMMS_PACKET_TYPE_GROUPS, true, 500, 3,
                [&take_ups](unit_protocol_mux&, tx_state& ts) { ts.payload = {static_cast<std::uint8_t>(++take_ups)}; },
                {}, false);
    clock.wait_for_timed_waits(1);
    auto disarm = mux.txAsync(comms_constants::COMMS_ADDRESS_BROADCAST, COMMS_PACKET_TYPE_DISARM, {}, false, 0, 1, true);
    EXPECT_EQ(disarm.wait(), (unit_protocol_tx_response{true, 0, std::nullopt}));
    clock.advance(500ms);  // the ordinary one's first wait ends; the urgent one goes before its next attempt
    // The disarm expects no reply and so adds no timed wait; the second wait is that of the
    // repeated groups request.
    clock.wait_for_timed_waits(2);
    const auto frames = sends.wait_for(3);
    ASSERT_EQ(frames.size(), 3U);
    EXPECT_EQ(frames[0].packet_type, COMMS_PACKET_TYPE_GROUPS);
    EXPECT_EQ(frames[0].payload, bytes{1});
    EXPECT_EQ(frames[1].packet_type, COMMS_PACKET_TYPE_DISARM);
    EXPECT_EQ(frames[1].id, 1);
    EXPECT_EQ(frames[2].packet_type, COMMS_PACKET_TYPE_GROUPS);
    // A retry keeps its id, so a reply to any attempt still matches. The disarm sent in between
    // took the next id, 1.
    EXPECT_EQ(frames[2].id, frames[0].id);
    EXPECT_EQ(frames[2].payload, bytes{2});

    mux.rx(true, 7, COMMS_PACKET_TYPE_GROUPS, frames[0].id, {});
    answer_status_requests(path);
    EXPECT_TRUE(status_request().wait().success);
    EXPECT_EQ(sends.frames().size(), 4U);  // the answered one was not sent a third time
}

TEST_F(unit_protocol_mux_test, urgent_and_ordinary_transactions_each_keep_their_order)
{
    mux.add_tx_interface(path);
    auto first = status_request(1, 1);
    // The worker is now held in the first request's wait, so all four sends below are queued
    // before any is chosen. Without this the order would depend on timing.
    clock.wait_for_timed_waits(1);
    const auto send = [&](std::uint16_t address, bool urgent) {
        mux.txAsync(address, COMMS_PACKET_TYPE_SCHEDULE_ADD, {}, false, 0, 1, urgent);
    };
    send(10, false);
    send(20, true);
    send(11, false);
    send(21, true);
    const auto first_id = sends.frames()[0].id;
    // Answering the first request frees the worker without moving the clock.
    mux.rx(true, 1, COMMS_PACKET_TYPE_STATUS_GET, first_id, {});
    EXPECT_TRUE(first.wait().success);
    const auto frames = sends.wait_for(5);
    std::vector<std::uint16_t> order;
    for (const auto& f : frames) {
        order.push_back(f.address);
    }
    EXPECT_EQ(order, (std::vector<std::uint16_t>{1, 20, 21, 10, 11}));
}

TEST_F(unit_protocol_mux_test, ids_run_from_0_to_255_and_wrap)
{
    answer_status_requests(path);
    mux.add_tx_interface(path);
    for (int i = 0; i < 257; ++i) {
        mux.txAsync(3, COMMS_PACKET_TYPE_SCHEDULE_ADD, {}, false, 0, 1, false);
    }
    // Queued behind the 257 sends with the same priority, so its reply proves they have all gone
    // out and the frames can be counted at once. Its index is 257, and 257 - 256 gives id 1.
    const auto last = status_request(1);
    EXPECT_EQ(last.wait(), (unit_protocol_tx_response{true, 1, bytes{1}}));  // the 258th id is 1
    const auto frames = sends.frames();
    ASSERT_EQ(frames.size(), 258U);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].id, static_cast<std::uint8_t>(i));
    }
}

TEST_F(unit_protocol_mux_test, late_duplicate_and_foreign_replies_are_dropped)
{
    // Two interface units relay the same reply: the second copy finds nothing waiting.
    path.respond = [](unit_protocol_mux& m, const recorded_tx& f) {
        m.rx(true, f.address, f.packet_type, f.id, bytes{1});
        m.rx(true, f.address, f.packet_type, f.id, bytes{2});
    };
    mux.add_tx_interface(path);
    EXPECT_EQ(status_request(1).wait(), (unit_protocol_tx_response{true, 1, bytes{1}}));

    path.respond = nullptr;
    // Taken as a baseline because the counts below must not depend on whether the answered request
    // above entered a timed wait.
    const auto waits = clock.timed_waits();
    auto timed_out = status_request(1);  // id 1
    clock.wait_for_timed_waits(waits + 1);
    clock.advance(500ms);
    EXPECT_FALSE(timed_out.wait().success);

    auto next = status_request(1, 6);  // id 2
    clock.wait_for_timed_waits(waits + 2);
    mux.rx(true, 5, COMMS_PACKET_TYPE_STATUS_GET, 1, bytes{9});    // late reply to id 1
    mux.rx(true, 6, COMMS_PACKET_TYPE_GROUPS, 2, bytes{9});        // right id, wrong type
    mux.rx(true, 7, COMMS_PACKET_TYPE_STATUS_GET, 2, bytes{9});    // right id, wrong address
    mux.rx(false, 6, COMMS_PACKET_TYPE_STATUS_GET, 2, bytes{9});   // a request, not a reply
    // Four near misses, each differing from the awaited reply in at least one respect, leave the
    // transaction waiting, and the right reply is still accepted afterwards.
    EXPECT_FALSE(next.ready());
    mux.rx(true, 6, COMMS_PACKET_TYPE_STATUS_GET, 2, bytes{3});
    EXPECT_EQ(next.wait(), (unit_protocol_tx_response{true, 1, bytes{3}}));
}

TEST_F(unit_protocol_mux_test, every_path_carries_every_attempt_in_registration_order)
{
    recording_tx_path second(sends, 2);
    mux.add_tx_interface(path);
    mux.add_tx_interface(second);
    // Registrations are not merged: a path added twice carries each attempt twice. Two attempts
    // over three registrations give six frames.
    mux.add_tx_interface(path);
    EXPECT_TRUE(mux.txAsync(9, COMMS_PACKET_TYPE_CUE_TEST_START, {}, false, 0, 2, false).wait().success);
    // A command without a reply reports success before it is sent, so the frames have to be waited
    // for.
    const auto frames = sends.wait_for(6);
    std::vector<int> order;
    for (const auto& f : frames) {
        order.push_back(f.path);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 1, 2, 1}));

    mux.remove_tx_interface(path);  // the first occurrence only
    answer_status_requests(second);
    EXPECT_TRUE(status_request(1).wait().success);
    // Removing the first entry leaves the second path and then the first one, so one more attempt
    // adds two frames to the six.
    EXPECT_EQ(sends.frames().size(), 8U);
    // This path is a local and is destroyed before the multiplexer, so it must be unregistered
    // here.
    mux.remove_tx_interface(second);
}

TEST_F(unit_protocol_mux_test, zero_attempts_send_nothing)
{
    mux.add_tx_interface(path);
    // With no attempts allowed, a request expecting a reply fails at once, while a command without
    // one still counts as a success.
    EXPECT_EQ(status_request(0).wait(), (unit_protocol_tx_response{false, 0, std::nullopt}));
    EXPECT_EQ(mux.txAsync(1, COMMS_PACKET_TYPE_DISARM, {}, false, 0, 0, true).wait(),
              (unit_protocol_tx_response{true, 0, std::nullopt}));
    answer_status_requests(path);
    EXPECT_TRUE(status_request(1).wait().success);
    // The last request is the only frame, so neither of the two before it was sent.
    EXPECT_EQ(sends.frames().size(), 1U);
}

TEST_F(unit_protocol_mux_test, a_no_reply_result_comes_before_its_transmissions)
{
    mux.add_tx_interface(path);
    // Keeps the worker occupied, so the command's result can be seen while its frames are still
    // queued.
    auto busy = status_request(1);
    clock.wait_for_timed_waits(1);
    auto fire = mux.txAsync(comms_constants::COMMS_ADDRESS_BROADCAST, COMMS_PACKET_TYPE_SCHEDULE_ADD, {1, 2}, false, 0, 3, false);
    ASSERT_TRUE(fire.ready());
    EXPECT_EQ(fire.wait(), (unit_protocol_tx_response{true, 0, std::nullopt}));
    EXPECT_EQ(sends.frames().size(), 1U);
    // Ends the only attempt of the blocking request, after which the command's three frames follow
    // at the same clock time.
    clock.advance(500ms);
    EXPECT_FALSE(busy.wait().success);
    const auto frames = sends.wait_for(4);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(frames[i].payload, (bytes{1, 2}));
        EXPECT_EQ(frames[i].at, frames[1].at);  // back to back, no pause
    }
}

TEST_F(unit_protocol_mux_test, without_a_path_a_no_reply_command_fails_and_never_goes_out_later)
{
    // With nowhere to send, the command fails immediately instead of staying queued, where a path
    // added later would carry it out late.
    EXPECT_EQ(mux.txAsync(1, COMMS_PACKET_TYPE_SCHEDULE_ADD, {}, false, 0, 3, true).wait(),
              (unit_protocol_tx_response{false, 0, std::nullopt}));
    int handler_runs = 0;
    mux.txAsync(1, COMMS_PACKET_TYPE_ARM, false, 0, 1, [&](unit_protocol_mux&, tx_state&) { ++handler_runs; }, {}, true);

    auto unanswered = status_request(2);  // a reply-expected one still waits out its attempts
    clock.wait_for_timed_waits(1);
    clock.advance(500ms);
    clock.wait_for_timed_waits(2);
    clock.advance(500ms);
    EXPECT_EQ(unanswered.wait(), (unit_protocol_tx_response{false, 2, std::nullopt}));

    mux.add_tx_interface(path);
    answer_status_requests(path);
    EXPECT_TRUE(status_request(1).wait().success);
    // An urgent command left in the queue would have gone out ahead of the status request, so a
    // single status frame shows that none was kept.
    const auto frames = sends.frames();
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_EQ(frames[0].packet_type, COMMS_PACKET_TYPE_STATUS_GET);
    EXPECT_EQ(handler_runs, 0);
}

TEST_F(unit_protocol_mux_test, a_throwing_path_or_handler_fails_only_its_transaction)
{
    path.fail = [] { throw std::runtime_error("port gone"); };
    mux.add_tx_interface(path);
    // Completes without the clock moving: an attempt whose send throws does not wait for a reply
    // that cannot come.
    EXPECT_EQ(status_request().wait(), (unit_protocol_tx_response{false, 3, std::nullopt}));

    path.fail = nullptr;
    // Here the handler throws before anything is sent, so no arm frame is recorded and the worker
    // goes on to the next request.
    mux.txAsync(2, COMMS_PACKET_TYPE_ARM, true, 500, 1,
                [](unit_protocol_mux&, tx_state&) { throw std::runtime_error("no clock"); }, {}, true);
    answer_status_requests(path);
    EXPECT_TRUE(status_request(1).wait().success);
    const auto frames = sends.frames();
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_EQ(frames[0].packet_type, COMMS_PACKET_TYPE_STATUS_GET);
}

TEST_F(unit_protocol_mux_test, the_arm_handler_payload_is_what_is_sent)
{
    mux.add_tx_interface(path);
    std::uint32_t clock_ms = 1000;
    for (int i = 0; i < 2; ++i) {
        mux.txAsync(comms_constants::COMMS_ADDRESS_BROADCAST, COMMS_PACKET_TYPE_ARM, false, 0, 1,
                    [&clock_ms](unit_protocol_mux&, tx_state& ts) {
                        ts.payload.assign(21, 0);
                        comms_constants::comms_data_write_u32be(ts.payload, 0, clock_ms);
                        clock_ms += 100;
                    },
                    {}, true);
    }
    // Waiting for both frames also means both handlers have finished with the local clock_ms
    // before the test ends.
    const auto frames = sends.wait_for(2);
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_EQ(frames[0].address, comms_constants::COMMS_ADDRESS_BROADCAST);
    EXPECT_EQ(comms_constants::comms_data_read_u32be(frames[0].payload, 0), 1000U);
    EXPECT_EQ(comms_constants::comms_data_read_u32be(frames[1].payload, 0), 1100U);
    EXPECT_EQ(frames[1].payload.size(), 21U);
}

TEST_F(unit_protocol_mux_test, stop_fails_waiting_and_queued_transactions_and_refuses_new_ones)
{
    mux.add_tx_interface(path);
    auto waiting = status_request(3, 1);
    clock.wait_for_timed_waits(1);
    auto queued = status_request(3, 2);
    mux.stop();
    // A failed result reports the attempts asked for, not those made: this one was sent once and
    // the queued one never, yet both say 3.
    EXPECT_EQ(waiting.wait(), (unit_protocol_tx_response{false, 3, std::nullopt}));
    EXPECT_EQ(queued.wait(), (unit_protocol_tx_response{false, 3, std::nullopt}));
    EXPECT_FALSE(status_request(1).wait().success);
    EXPECT_FALSE(mux.txAsync(1, COMMS_PACKET_TYPE_DISARM, {}, false, 0, 1, true).wait().success);
    EXPECT_EQ(sends.frames().size(), 1U);
}

TEST_F(unit_protocol_mux_test, addresses_are_kept_to_ten_bits)
{
    answer_status_requests(path);
    mux.add_tx_interface(path);
    // 0xFC05 keeps only its low ten bits, 0x005. The reply comes from that reduced address and
    // still matches, so matching uses it too.
    EXPECT_TRUE(status_request(1, 0xFC05).wait().success);
    EXPECT_EQ(sends.frames()[0].address, 0x005);
}

}  // namespace
}  // namespace Skorvan
