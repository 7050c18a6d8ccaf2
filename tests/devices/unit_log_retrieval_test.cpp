// Log retrieval and clearing end to end over a pseudo-terminal: through the control interface
// unit's own entry points, and for a firing unit behind its radio relay, against the simulated
// units' external memory with busy replies and faults.
#include "devices/unit_log.h"

#include "support/brannock_rig.h"
#include "support/unit_simulator/simulated_external_memory.h"
#include "support/unit_simulator/simulated_firing_unit.h"
#include "unit_log_test_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <stop_token>

namespace Skorvan {
namespace {

using testing::brannock_rig;
using testing::byte_vector;
using testing::hex_bytes;
using testing::log_record_body;
using testing::sim_memory_reply;
using testing::simulated_external_memory;
using testing::simulated_firing_unit;
using testing::stored_log_record;
namespace sim_memory_map = testing::sim_memory_map;
namespace sim_packet = testing::sim_packet;

constexpr std::uint16_t firing_address = 5;
constexpr std::uint32_t small_region = 0x400;  // four pages keep the fault cases quick

// Collects every status a retrieval reports, in order of arrival, so a test can compare the whole
// sequence. Retrievals take the handler by reference, so it has to outlive the run it is passed
// to.
class recording_handler final : public unit_log_retrieve_event_handler {
public:
    // Set it before the retrieval starts: retrieve_update reads it without taking the mutex.
    std::function<void(std::int32_t)> also;  // runs on the retrieval's thread

    void retrieve_update(std::int32_t status) override
    {
        {
            // The inner scope releases the lock before the extra callback runs, so that callback
            // may call statuses() without locking the same non-recursive mutex twice.
            const std::lock_guard lock(mutex_);
            statuses_.push_back(status);
        }
        if (also) {
            also(status);
        }
    }
    std::vector<std::int32_t> statuses() const
    {
        // Returns a copy made under the lock, so the caller's list no longer changes if another
        // report comes in.
        const std::lock_guard lock(mutex_);
        return statuses_;
    }

private:
    mutable std::mutex mutex_;  // guards statuses_: reports come from the retrieval's thread
    std::vector<std::int32_t> statuses_;
};

// Keeps the log's own order and does not sort, so comparisons also check the order in which
// records were found.
std::vector<std::uint32_t> numbers_of(const unit_log& log)
{
    std::vector<std::uint32_t> out;
    for (const auto& entry : log.log_entries()) {
        out.push_back(entry.log_number);
    }
    return out;
}

std::size_t count_of(const std::vector<std::int32_t>& statuses, std::int32_t status)
{
    return static_cast<std::size_t>(std::count(statuses.begin(), statuses.end(), status));
}

// Condition for wait_until: true once the simulator has received a request, not a reply, to read
// external memory. One received frame can carry several unit frames, hence the nested search.
bool a_log_read_arrived(const std::vector<testing::sim_received_frame>& frames)
{
    return std::any_of(frames.begin(), frames.end(), [](const testing::sim_received_frame& frame) {
        return std::any_of(frame.units.begin(), frame.units.end(), [](const auto& unit_frame) {
            return !unit_frame.reply && unit_frame.packet_type == sim_packet::eeprom_external_read;
        });
    });
}

// With replies held, a request reaches the simulator but its answer stays back until
// release_held_replies(), which leaves a read outstanding for as long as a test needs.
testing::sim_faults holding_replies()
{
    testing::sim_faults faults;
    faults.hold_replies = true;
    return faults;
}

// Declaration order matters: the multiplexer is built on dbg and the rig on the multiplexer, and
// destruction runs the other way round.
class UnitLogRetrievalTest : public ::testing::Test {
protected:
    debug_log dbg;
    unit_protocol_mux firing_mux{dbg};
    brannock_rig rig{firing_mux};
};

TEST_F(UnitLogRetrievalTest, ControlUnitLogIsReadOnceWithItsWrappedRecordAndThenCleared)
{
    const auto memory = simulated_external_memory::attach(rig.sim_unit());
    // Newest records first in the ring; record 9 runs past the end of the region into its start.
    const byte_vector wrapped = stored_log_record(9, 18, 900);
    // The first five bytes fill the end of the region and the rest continue at its start, so the
    // next free ring offset is the record's stored size minus 5. Sizes are taken from the stored
    // form because escaping can lengthen a record.
    memory->write_log_ring(sim_memory_map::log_size - 5, wrapped);
    std::uint32_t offset = static_cast<std::uint32_t>(wrapped.size() - 5);
    for (const std::uint32_t n : {10u, 11u}) {
        const byte_vector record = stored_log_record(n, 31, n * 100);
        memory->write_log_ring(offset, record);
        offset += static_cast<std::uint32_t>(record.size());
    }
    // The older records sit halfway into the region, apart from the newer ones, so number order
    // and memory order differ.
    offset = 0x8000;
    for (const std::uint32_t n : {5u, 6u, 7u, 8u}) {
        const byte_vector record = stored_log_record(n, 2, n * 100, hex_bytes("00 3C 0C 00 7B"));
        memory->write_log_ring(offset, record);
        offset += static_cast<std::uint32_t>(record.size());
    }

    rig.link_up();
    ASSERT_TRUE(rig.run(rig.unit->status_update()));
    recording_handler progress;
    rig.run(rig.unit->retrieve_log(progress));
    EXPECT_FALSE(rig.unit->log_retrieval_running());

    const auto statuses = progress.statuses();
    // The region is 256 pages, so 1 + 256 + 1 reports are due. Index k holds the progress after k
    // pages: index 128 gives 128 * 100 / 256 = 50. The last page and the end both report 100.
    ASSERT_EQ(statuses.size(), 258u);  // start, one per page, end
    EXPECT_EQ(statuses.front(), 0);
    EXPECT_EQ(statuses[128], 50);
    EXPECT_EQ(statuses.back(), 100);
    EXPECT_TRUE(std::is_sorted(statuses.begin(), statuses.end()));
    const unit_log& log = *rig.unit->log();
    // Entries follow the scan from the start of the region, not their numbers. Record 9 comes last
    // because its tail lies at the start of the region and can only be joined on after the final
    // page.
    EXPECT_EQ(numbers_of(log), (std::vector<std::uint32_t>{10, 11, 5, 6, 7, 8, 9}));
    EXPECT_EQ(log.log_entries()[0].log_description, "1000:UNIT ARMED REMOTELY");
    EXPECT_EQ(log.log_entries()[6].log_description, "900:Radio chipset reset.");
    // Exactly one read per page: completing the wrapped record costs no second request for the
    // first page.
    EXPECT_EQ(memory->requests(sim_packet::eeprom_external_read), 256u);

    // Records are recognised by number, so reading the same region again leaves the count at
    // seven.
    rig.run(rig.unit->retrieve_log(progress));  // every number is known by now
    EXPECT_EQ(log.log_entry_count(), 7u);

    // Two busy answers and then a served one make three requests, but only the served one changes
    // memory. That single write erases the whole region and carries one page of 0xFF, so clearing
    // does not go page by page.
    memory->script_busy(sim_packet::eeprom_external_write, 2);
    EXPECT_TRUE(rig.run(rig.unit->clear_log()));
    EXPECT_EQ(memory->requests(sim_packet::eeprom_external_write), 3u);
    const auto writes = memory->writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].address, sim_memory_map::log_base);
    EXPECT_EQ(writes[0].erase_length, sim_memory_map::log_size);
    EXPECT_EQ(writes[0].data, byte_vector(sim_memory_map::page_size, 0xFF));
    EXPECT_EQ(memory->read(sim_memory_map::log_base, sim_memory_map::log_size), byte_vector(sim_memory_map::log_size, 0xFF));
    EXPECT_EQ(log.log_entry_count(), 7u);  // clearing the unit keeps the computer's copy
}

TEST_F(UnitLogRetrievalTest, ControlUnitRetrievalCancelledThroughTheModelLeavesNothingRunning)
{
    simulated_external_memory::attach(rig.sim_unit());
    rig.link_up();
    ASSERT_TRUE(rig.run(rig.unit->status_update()));
    // Set only after the link is up and the status update is done, since their replies would be
    // held as well.
    rig.sim.set_faults(holding_replies());
    recording_handler progress;
    auto pending = rig.unit->retrieve_log(progress);
    EXPECT_TRUE(rig.unit->log_retrieval_running());
    // Cancelling only after the read has arrived pins the case down: the request is already out
    // and its reply still pending.
    ASSERT_TRUE(rig.sim.wait_until(a_log_read_arrived));
    rig.unit->log_retrieval_cancel();
    // Holding is switched off before the release, so later replies flow normally and the pending
    // retrieval can finish.
    rig.sim.set_faults({});
    rig.sim.release_held_replies();
    rig.run(pending);
    EXPECT_EQ(progress.statuses(), (std::vector<std::int32_t>{0, -4}));
    EXPECT_FALSE(rig.unit->log_retrieval_running());
    EXPECT_EQ(rig.unit->log()->log_entry_count(), 0u);
}

// A vantor behind the radio relay, read directly through the shared firing-unit multiplexer.
class FiringUnitLogTest : public UnitLogRetrievalTest {
protected:
    void SetUp() override
    {
        rig.link_up();
        auto& unit = rig.sim.add_firing_unit(std::make_unique<simulated_firing_unit>(firing_address));
        memory = simulated_external_memory::attach(unit);
        // With 0x100-byte pages, record 1 lies in the first page and record 2, at 0x180, in the
        // second. The fault cases rely on this: replacing the first page's reply hides record 1
        // only.
        memory->write_log_ring(0x10, stored_log_record(1, 18, 1));
        memory->write_log_ring(0x180, stored_log_record(2, 18, 2));
    }

    // Blocks until the retrieval has ended, so the handler and anything its callback captures may
    // be locals of the test.
    void retrieve(recording_handler& handler, std::stop_token token = {})
    {
        log.retrieve_log(handler, token, firing_mux, firing_address, sim_memory_map::log_base, small_region,
                         sim_memory_map::page_size)
            .wait();
    }

    std::shared_ptr<simulated_external_memory> memory;
    unit_log log{dbg, firing_address, "VANTOR", 0x1005};
};

// One scripted fault: the answers given to the first reads, then the exact reports and record
// numbers expected. Reads beyond the scripted answers are served from the simulated memory.
struct read_fault_case {
    const char* name;
    std::vector<sim_memory_reply> replies;  // the first reads' answers
    std::vector<std::int32_t> statuses;
    std::vector<std::uint32_t> numbers;
};

TEST_F(FiringUnitLogTest, ReadFaultsEndAsTheUnitAnsweredAndOnlyACompleteReadAddsRecords)
{
    // A good reply is one status byte followed by a full page, hence the extra byte.
    byte_vector erased_page(sim_memory_map::page_size + 1, 0xFF);
    erased_page[0] = 0;  // status 0, then a page with no record in it
    // Statuses 1 and 2 mean busy and report -2 before the page is asked for again; 3 and 7 end the
    // run with -3; a malformed reply ends it with -1. Each of the four pages adds 25, and the
    // closing report repeats 100.
    const std::vector<read_fault_case> cases{
        {"busy twice, then served",
         {sim_memory_reply::status(1), sim_memory_reply::status(2)},
         {0, -2, -2, 25, 50, 75, 100, 100},
         {1, 2}},
        {"busy on the second page", {{erased_page}, sim_memory_reply::status(1)}, {0, 25, -2, 50, 75, 100, 100}, {2}},
        {"unit failure", {sim_memory_reply::status(3)}, {0, -3}, {}},
        {"failure after a page", {{erased_page}, sim_memory_reply::status(7)}, {0, 25, -3}, {}},
        {"reply of the wrong length", {{byte_vector(5, 0)}}, {0, -1}, {}},
        {"status 0 without data", {sim_memory_reply::status(0)}, {0, -1}, {}},
        {"empty reply", {{byte_vector{}}}, {0, -1}, {}},
    };
    for (const auto& c : cases) {
        // A new log for each case, because records found by an earlier case would otherwise still
        // be in the list.
        unit_log fresh(dbg, firing_address, "VANTOR", 0x1005);
        memory->script(sim_packet::eeprom_external_read, c.replies);
        recording_handler handler;
        fresh.retrieve_log(handler, {}, firing_mux, firing_address, sim_memory_map::log_base, small_region,
                           sim_memory_map::page_size)
            .wait();
        EXPECT_EQ(handler.statuses(), c.statuses) << c.name;
        EXPECT_EQ(numbers_of(fresh), c.numbers) << c.name;
    }
}

TEST_F(FiringUnitLogTest, AUnitThatStaysBusyIsGivenUpOn)
{
    memory->set_persistent_status(sim_packet::eeprom_external_read, 1);
    recording_handler handler;
    retrieve(handler);
    const auto statuses = handler.statuses();
    // The limit counts busy replies, and the run ends with -1 on reaching it: there are as many
    // requests as busy reports, with no further try after the last.
    EXPECT_EQ(count_of(statuses, -2), static_cast<std::size_t>(unit_log::max_busy_replies_per_page));
    EXPECT_EQ(statuses.back(), -1);
    EXPECT_EQ(memory->requests(sim_packet::eeprom_external_read),
              static_cast<std::size_t>(unit_log::max_busy_replies_per_page));
    EXPECT_TRUE(log.log_entries().empty());
}

TEST_F(FiringUnitLogTest, CancellingDuringBusyRepliesEndsBeforeTheNextRequest)
{
    memory->set_persistent_status(sim_packet::eeprom_external_read, 1);
    std::stop_source cancel;
    recording_handler handler;
    // The stop is requested from inside the busy report, on the retrieval's own thread, so it is
    // in place before the next request could go out. That makes the single request below certain
    // rather than a matter of timing.
    handler.also = [&](std::int32_t status) {
        if (status == unit_log::retrieve_status_busy) {
            cancel.request_stop();
        }
    };
    retrieve(handler, cancel.get_token());
    EXPECT_EQ(handler.statuses(), (std::vector<std::int32_t>{0, -2, -4}));
    EXPECT_EQ(memory->requests(sim_packet::eeprom_external_read), 1u);
}

TEST_F(FiringUnitLogTest, CancellingWhileAReadIsOutEndsAsCancelledAndScansNothing)
{
    rig.sim.set_faults(holding_replies());
    std::stop_source cancel;
    recording_handler handler;
    auto pending = log.retrieve_log(handler, cancel.get_token(), firing_mux, firing_address, sim_memory_map::log_base,
                                    small_region, sim_memory_map::page_size);
    ASSERT_TRUE(rig.sim.wait_until(a_log_read_arrived));
    cancel.request_stop();
    rig.sim.set_faults({});
    rig.sim.release_held_replies();
    pending.wait();
    EXPECT_EQ(handler.statuses(), (std::vector<std::int32_t>{0, -4}));
    // The released reply covers the page holding record 1, yet nothing is added: data arriving
    // after the cancel is not scanned.
    EXPECT_TRUE(log.log_entries().empty());
}

TEST_F(FiringUnitLogTest, EachRetrievalStartsTheScannerAfresh)
{
    // A record half fed earlier must not be completed by the first bytes of the region.
    const byte_vector body = log_record_body(99, 18, 1, {});
    // Start byte plus the body without its two CRC bytes. None of the bytes fed here needs
    // escaping, so they match the stored form.
    byte_vector head{0xFF};
    head.insert(head.end(), body.begin(), body.end() - 2);
    log.log_data_merge(head);
    // The missing CRC goes at the very start of the region, ahead of record 1 at 0x10. A scanner
    // that kept its state would complete record 99 from these two bytes.
    memory->write(sim_memory_map::log_base, std::span(body).last(2));

    recording_handler handler;
    retrieve(handler);
    EXPECT_EQ(handler.statuses().back(), 100);
    EXPECT_EQ(numbers_of(log), (std::vector<std::uint32_t>{1, 2}));
    retrieve(handler);
    EXPECT_EQ(numbers_of(log), (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(FiringUnitLogTest, ClearingEndsFalseOnFailureAndOnAUnitThatStaysBusy)
{
    // Each call sends to the same unit and blocks for the result. Request counts add up across the
    // calls, so the later expectation includes the two earlier failures.
    const auto clear = [&] {
        return log.clear_log(firing_mux, firing_address, sim_memory_map::log_base, sim_memory_map::log_size,
                             sim_memory_map::page_size)
            .wait();
    };
    memory->script(sim_packet::eeprom_external_write, {sim_memory_reply::status(3)});
    EXPECT_FALSE(clear());
    // A failure status is final: unlike busy, it is not tried again.
    EXPECT_EQ(memory->requests(sim_packet::eeprom_external_write), 1u);

    memory->script(sim_packet::eeprom_external_write, {{byte_vector{}}});
    EXPECT_FALSE(clear());

    memory->set_persistent_status(sim_packet::eeprom_external_write, 2);
    EXPECT_FALSE(clear());
    EXPECT_EQ(memory->requests(sim_packet::eeprom_external_write),
              2u + static_cast<std::size_t>(unit_log::max_busy_replies_while_clearing));

    // Removing the lasting busy status lets the same log object clear successfully, so earlier
    // failures leave nothing behind that blocks it.
    memory->set_persistent_status(sim_packet::eeprom_external_write, std::nullopt);
    EXPECT_TRUE(clear());
    // Offset 0x10 is where record 1 was stored.
    EXPECT_EQ(memory->read(sim_memory_map::log_base + 0x10, 8), byte_vector(8, 0xFF));
}

}  // namespace
}  // namespace Skorvan
