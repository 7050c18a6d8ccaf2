// Both firing-unit models end to end: a control interface unit model on a pseudo-terminal relays
// every request to simulated vantor and quellix units behind its radio interface.
#include "devices/quellix.h"
#include "devices/vantor.h"

#include "support/brannock_rig.h"
#include "support/property_change_recorder.h"
#include "support/unit_simulator/simulated_firing_unit_model.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using DataModels::quellix;
using DataModels::radio_firing_unit;
using DataModels::test_wait_limits;
using DataModels::vantor;
using testing::brannock_rig;
using testing::byte_vector;
using testing::sim_firing_unit_kind;
using testing::sim_test_script;
using testing::simulated_firing_unit_model;
namespace sim_fu_packet = testing::sim_fu_packet;
namespace sim_fu_state = testing::sim_fu_state;
namespace sim_interface = testing::sim_interface;
namespace sim_packet = testing::sim_packet;

// The simulated unit and the model under test both use this address, which is how a request finds
// its unit.
constexpr std::uint16_t unit_address = 4;

class FiringUnitLinkTest : public ::testing::Test {
protected:
    void SetUp() override { rig.link_up(); }

    simulated_firing_unit_model& add_sim(const sim_firing_unit_kind& kind, std::uint32_t serial = 0x00A1B2C3)
    {
        // The simulator takes ownership and the caller gets a reference, which must not be used
        // after remove_firing_unit for this address. The cast to a reference throws if the
        // returned object is of another type.
        auto& unit = rig.sim.add_firing_unit(std::make_unique<simulated_firing_unit_model>(unit_address, kind, serial));
        return dynamic_cast<simulated_firing_unit_model&>(unit);
    }

    // The limits are the pause between two polls of a running test and the time after which the
    // wait gives up. With the default pause of 0 ms a test wait can finish without the UI clock
    // being moved.
    template <class Model>
    std::unique_ptr<Model> make_unit(test_wait_limits limits = {0ms, 60s})
    {
        auto unit = std::make_unique<Model>(log, unit_address, firing_mux, rig.ui, rig.ui_clock);
        unit->set_test_wait_limits(limits);
        return unit;
    }

    std::unique_ptr<radio_firing_unit> make_unit_of(const sim_firing_unit_kind& kind)
    {
        // The kind is recognised by its unit type; whatever is not a quellix becomes a vantor.
        if (kind.unit_type == testing::sim_quellix.unit_type) {
            return make_unit<quellix>();
        }
        return make_unit<vantor>();
    }

    // Runs a test wait whose polls pause on the UI clock: each time a poll has been answered and
    // the next pause begun, time moves on by one pause.
    bool run_paced(completion<bool> pending, radio_firing_unit& unit, std::chrono::milliseconds pause)
    {
        // answered counts notifications that leave the indicator at 1, and seen is the count
        // already dealt with. With three polls the loop waits for the first answer, moves the
        // clock, waits for the second, moves it again, and finishes on the third.
        int answered = 0;
        auto hook = unit.PropertyChanged.subscribe([&](const bindable&, std::string_view name) {
            if (name == "comms_activity_indicator" && unit.comms_activity_indicator() == 1) {
                ++answered;
            }
        });
        // Fifty rounds bound the loop, so a wait that keeps polling cannot hold it here forever.
        for (int seen = 0, round = 0; round < 50 && !pending.ready(); ++round) {
            EXPECT_TRUE(rig.ui.run_until([&] { return pending.ready() || answered > seen; }));
            seen = answered;
            // The answer just seen may have been the last one. Moving the clock after that would
            // serve no pause and would shift the time for whatever the test does next.
            if (!pending.ready()) {
                rig.ui.advance(pause);
            }
        }
        return rig.run(pending);
    }

    std::vector<monotonic_time_source::time_point> status_request_times() const
    {
        std::vector<monotonic_time_source::time_point> times;
        for (const auto& [at, frame] : rig.sim.unit_frames(sim_interface::wireless, sim_packet::status_get)) {
            // The filter keeps requests to this unit and leaves out replies, so the number of
            // times returned is the number of polls sent.
            if (!frame.reply && frame.address == unit_address) {
                times.push_back(at);
            }
        }
        return times;
    }

    // Declaration order matters: the multiplexer uses the log and the clock, and the rig uses the
    // multiplexer, so each is destroyed before what it depends on.
    debug_log log;
    testing::manual_wait_clock mux_clock;  // reply time-outs of the firing-unit multiplexer
    unit_protocol_mux firing_mux{log, mux_clock};
    brannock_rig rig{firing_mux};
};

// Neighbouring fields mostly hold different values, so a model that reads a field from the wrong
// place is likely to fail a check.
testing::sim_firing_unit_status full_status()
{
    testing::sim_firing_unit_status s;
    s.app_state = sim_fu_state::disarmed;
    s.arm_lock = 0;
    s.firing_address = 9;
    s.discreet_mode = 1;
    s.logging_mode = 0;
    s.adaptive_firing_mode = 1;
    s.supply_voltage_valid = 1;
    // 0x007B is 123 tenths, which the model reports as 12.3 V.
    s.supply_voltage_tenths = 0x007B;
    s.supply_voltage_percent = 80;
    s.arm_voltage_valid = 1;
    // 0x00C8 is 200 tenths, or 20.0 V.
    s.arm_voltage_tenths = 0x00C8;
    s.arm_voltage_percent = 90;
    s.load_test_counter = 2;
    s.load_test_result = 3;
    s.load_test_amps = 12;
    s.battery_test_counter = 4;
    s.battery_test_result = 4;
    s.cue_test_counter = 6;
    // Flag and resistance in tenths of an ohm: 0x0123 is 291, so cue 3 reads 29.1 ohms. Cue 15 is
    // the last of the sixteen and checks the far end of the table.
    s.cues[3] = {3, 0x0123};
    s.cues[15] = {1, 47};
    s.signal_counter = 5;
    // The byte is signed: 0xB5 is 181, and 181 - 256 gives -75 dBm.
    s.signal_dbm = 0xB5;
    return s;
}

TEST_F(FiringUnitLinkTest, StatusOfEitherModelBecomesItsProperties)
{
    for (const auto* kind : {&testing::sim_vantor, &testing::sim_quellix}) {
        SCOPED_TRACE(kind->name);
        // The address is used again for the next kind, so the unit of the previous pass has to go
        // first.
        rig.sim.remove_firing_unit(unit_address);
        auto& sim = add_sim(*kind);
        sim.set_status(full_status());
        auto unit = make_unit_of(*kind);
        // Comparing addresses is enough, since the loop runs over pointers to these same two
        // objects.
        const bool is_vantor = kind == &testing::sim_vantor;

        ASSERT_TRUE(rig.run(unit->status_update()));
        EXPECT_EQ(unit->comms_activity_indicator(), 1);
        EXPECT_EQ(unit->serial_number(), 0x00A1B2C3U);
        EXPECT_EQ(unit->firmware_version(), 1);
        EXPECT_EQ(unit->app_state(), 7);
        EXPECT_TRUE(unit->arm_lock_state());  // byte 21 zero: arming allowed
        EXPECT_EQ(unit->firing_address(), 9);
        EXPECT_TRUE(unit->discreet_mode());
        EXPECT_FALSE(unit->logging_mode());
        EXPECT_TRUE(unit->adaptive_firing_active());
        EXPECT_TRUE(unit->supply_voltage_valid());
        EXPECT_DOUBLE_EQ(unit->supply_voltage(), 12.3);
        // Only the vantor model takes the percentages from the status; the quellix model leaves
        // them at 0 although the simulated status has them set.
        EXPECT_DOUBLE_EQ(unit->supply_voltage_percent(), is_vantor ? 80.0 : 0.0);
        EXPECT_TRUE(unit->arm_voltage_valid());
        EXPECT_DOUBLE_EQ(unit->arm_voltage(), 20.0);
        EXPECT_DOUBLE_EQ(unit->arm_voltage_percent(), is_vantor ? 90.0 : 0.0);
        EXPECT_EQ(unit->load_test_counter(), 2);
        // The quellix model reports the load test result as unavailable, while the counter and the
        // amps are read for both models.
        EXPECT_EQ(unit->load_test_result(), is_vantor ? COMMS_BATTERY_TEST_RESULT_GOOD : COMMS_BATTERY_TEST_RESULT_UNAVAILABLE);
        EXPECT_EQ(unit->load_test_amps(), 12);
        EXPECT_EQ(unit->battery_test_counter(), 4);
        EXPECT_EQ(unit->battery_test_result(), COMMS_BATTERY_TEST_RESULT_EXCELLENT);
        EXPECT_EQ(unit->cue_test_counter(), 6);
        EXPECT_EQ(unit->cue_test_results()[3]->flags(), CUE_TEST_RESULT_FLAG_HIGH);
        EXPECT_DOUBLE_EQ(unit->cue_test_results()[3]->ohms(), 29.1);
        EXPECT_EQ(unit->cue_test_results()[15]->flags(), CUE_TEST_RESULT_FLAG_OK);
        EXPECT_DOUBLE_EQ(unit->cue_test_results()[15]->ohms(), 4.7);
        EXPECT_EQ(unit->signal_quality_result_get().quality_dbm, -75);
        EXPECT_EQ(unit->comms_quality_get().quality_percent, 100.0);

        // The other way round: locked, a negative supply reading.
        sim.modify_status([](auto& s) {
            s.arm_lock = 1;
            // As a signed 16-bit number 0xFFF6 is 65526 - 65536 = -10 tenths, so the supply must
            // read -1.0 V and not 6552.6 V.
            s.supply_voltage_tenths = 0xFFF6;
        });
        ASSERT_TRUE(rig.run(unit->status_update()));
        EXPECT_FALSE(unit->arm_lock_state());
        EXPECT_DOUBLE_EQ(unit->supply_voltage(), -1.0);
        // Ends this pass's model before the next pass makes another one for the same address.
        unit->destroy();
    }
}

TEST_F(FiringUnitLinkTest, ASignalSampleCountsOncePerNewNonZeroCounter)
{
    auto& sim = add_sim(testing::sim_vantor);
    auto unit = make_unit<vantor>();
    // The rows depend on their order, because one model is polled throughout and keeps its last
    // counter and its average. 0xC9 is -55 dBm, so the fourth row gives (-75 - 55) / 2 = -65. In
    // the last row 0x80 would be -128, but counter 0 keeps it out of the average.
    const struct {
        std::uint8_t counter;
        std::uint8_t dbm;
        std::int32_t average;
    } polls[] = {
        {0, 0xB5, 0},    // counter 0: no sample
        {5, 0xB5, -75},  // first sample
        {5, 0xC9, -75},  // same counter: nothing new
        {6, 0xC9, -65},  // -55 joins -75
        {0, 0x80, -65},
    };
    for (const auto& poll : polls) {
        sim.modify_status([&](auto& s) {
            s.signal_counter = poll.counter;
            s.signal_dbm = poll.dbm;
        });
        ASSERT_TRUE(rig.run(unit->status_update()));
        EXPECT_EQ(unit->signal_quality_result_get().quality_dbm, poll.average) << "counter " << int(poll.counter);
    }
}

TEST_F(FiringUnitLinkTest, AShortStatusChangesNothingAndFails)
{
    for (const auto* kind : {&testing::sim_vantor, &testing::sim_quellix}) {
        SCOPED_TRACE(kind->name);
        rig.sim.remove_firing_unit(unit_address);
        auto& sim = add_sim(*kind);
        sim.set_status(full_status());
        auto unit = make_unit_of(*kind);
        testing::sim_faults faults;
        // One byte less than this kind's full status, the smallest shortfall the model has to
        // refuse.
        faults.short_status = kind->status_length - 1;
        rig.sim.set_faults(faults);
        // Attached after the model is built, so it records only what the poll changes.
        testing::property_change_recorder changes(*unit);

        EXPECT_FALSE(rig.run(unit->status_update()));
        // The single name shows that the length is checked before any field is taken over: the
        // reply is refused as a whole, not read as far as it goes.
        EXPECT_EQ(changes.names, (std::vector<std::string>{"comms_activity_indicator"}));  // 0 -> -1
        EXPECT_EQ(unit->comms_activity_indicator(), -1);
        // These are the values of a model that has not yet had a usable status, so no log has been
        // made either.
        EXPECT_EQ(unit->app_state(), -1);
        EXPECT_EQ(unit->serial_number(), 0xFFFFFFFFU);
        EXPECT_EQ(unit->log(), nullptr);

        // The same model is polled again, to show that a refused reply leaves it able to accept
        // the next one.
        rig.sim.set_faults({});
        EXPECT_TRUE(rig.run(unit->status_update()));
        EXPECT_EQ(unit->app_state(), 7);
        unit->destroy();
    }
}

TEST_F(FiringUnitLinkTest, TheUnitLogIsMadeOnceFromTheFirstStatus)
{
    auto& sim = add_sim(testing::sim_quellix, 0x11111111);
    auto unit = make_unit<quellix>();
    ASSERT_TRUE(rig.run(unit->status_update()));
    // Kept for the comparison below, which must find the same log object after the serial number
    // has changed.
    const auto log_made = unit->log();
    ASSERT_NE(log_made, nullptr);
    EXPECT_EQ(log_made->unit_type(), unit_address);
    EXPECT_EQ(log_made->unit_display_name(), "QUELLIX");
    EXPECT_EQ(log_made->unit_serial_number(), 0x11111111U);

    // Another serial number at the same address looks like a unit that was swapped. The model's
    // serial_number follows it, while the log keeps the number it was made with.
    auto header = sim.header();
    header.serial = 0x22222222;
    sim.set_header(header);
    ASSERT_TRUE(rig.run(unit->status_update()));
    EXPECT_EQ(unit->serial_number(), 0x22222222U);
    EXPECT_EQ(unit->log(), log_made);
    EXPECT_EQ(unit->log()->unit_serial_number(), 0x11111111U);
}

TEST_F(FiringUnitLinkTest, SafetyGroupsGoOutAsEightBytesPerCue)
{
    auto& sim = add_sim(testing::sim_vantor);
    auto unit = make_unit<vantor>();
    testing::property_change_recorder changes(*unit);
    unit->set_cue_safety_groups(0, 0x00000001, 0x80000000);
    unit->set_cue_safety_groups(15, 0x12345678, 0x9ABCDEF0);
    unit->set_cue_safety_groups(15, 0x12345678, 0x00000002);
    // Three calls give five notifications. The third call repeats the material mask of cue 15 and
    // changes its position mask alone, so it announces just the position property.
    EXPECT_EQ(changes.names, (std::vector<std::string>{"material_safety_group_assignments", "position_safety_group_assignments",
                                                       "material_safety_group_assignments", "position_safety_group_assignments",
                                                       "position_safety_group_assignments"}));
    // A cue outside the unit is refused, and the masks it would have touched stay as they are.
    unit->set_cue_safety_groups(16, 0xFF, 0xFF);
    unit->set_cue_safety_groups(-1, 0xFF, 0xFF);
    // Reading outside cues 0 to 15 gives an empty mask. The check on cue 15 below shows that the
    // refused writes did not spill into a neighbouring cue.
    EXPECT_EQ(unit->get_cue_material_safety_groups(16), 0U);
    EXPECT_EQ(unit->get_cue_position_safety_groups(-1), 0U);
    EXPECT_EQ(unit->get_cue_material_safety_groups(15), 0x12345678U);

    ASSERT_TRUE(rig.run(unit->send_safety_groups()));
    EXPECT_EQ(unit->comms_activity_indicator(), 1);
    const auto sent = sim.groups_received();
    ASSERT_EQ(sent.size(), 1U);
    // Sixteen cues of eight bytes make 128. Cue n starts at byte 8n with its material mask,
    // followed by its position mask, each with the high byte first; cue 15 therefore starts at
    // byte 120.
    ASSERT_EQ(sent[0].size(), 128U);
    EXPECT_EQ(byte_vector(sent[0].begin(), sent[0].begin() + 8), (byte_vector{0x00, 0x00, 0x00, 0x01, 0x80, 0x00, 0x00, 0x00}));
    EXPECT_EQ(byte_vector(sent[0].begin() + 120, sent[0].end()),
              (byte_vector{0x12, 0x34, 0x56, 0x78, 0x00, 0x00, 0x00, 0x02}));
    // Bytes 8 to 119 belong to cues 1 to 14, which were given no groups and are sent as zeros.
    EXPECT_TRUE(std::all_of(sent[0].begin() + 8, sent[0].begin() + 120, [](std::uint8_t b) { return b == 0; }));
}

TEST_F(FiringUnitLinkTest, ACueTestIsStartedThenAwaitedWithPausedPolls)
{
    auto& sim = add_sim(testing::sim_quellix);
    sim_test_script script;
    // The unit reports a running test to two polls and the finished test to the third.
    script.testing_polls = 2;
    // Flag 1 with 47 tenths reads as OK at 4.7 ohms, and flag 0 reads as LOW.
    script.cue_results[0] = {1, 47};
    script.cue_results[1] = {0, 2};
    sim.set_cue_test_script(script);
    constexpr auto pause = 100ms;
    auto unit = make_unit<quellix>({pause, 60s});

    EXPECT_TRUE(run_paced(unit->do_cue_test(), *unit, pause));
    EXPECT_EQ(unit->comms_activity_indicator(), 1);
    // The start arrives three times, yet the counter rises by one: the repeated starts do not
    // begin further tests.
    EXPECT_EQ(unit->cue_test_counter(), 1);
    EXPECT_EQ(unit->app_state(), sim_fu_state::disarmed);
    EXPECT_EQ(unit->cue_test_results()[0]->flags(), CUE_TEST_RESULT_FLAG_OK);
    EXPECT_DOUBLE_EQ(unit->cue_test_results()[0]->ohms(), 4.7);
    EXPECT_EQ(unit->cue_test_results()[1]->flags(), CUE_TEST_RESULT_FLAG_LOW);

    // Three start transmissions, all before the first poll; then a poll per pause.
    const auto starts = rig.sim.unit_frames(sim_interface::wireless, sim_fu_packet::cue_test_start);
    ASSERT_EQ(starts.size(), 3U);
    EXPECT_EQ(sim.cue_test_starts(), 3);
    const auto polls = status_request_times();
    ASSERT_EQ(polls.size(), 3U);  // testing, testing, finished
    // Equal times are allowed, because the UI clock stands still between the starts and the first
    // poll.
    EXPECT_LE(starts.back().first, polls.front());
    // The difference can be checked exactly, since run_paced moves the clock by one pause between
    // two polls and nothing else moves it.
    EXPECT_EQ(polls[1] - polls[0], pause);
    EXPECT_EQ(polls[2] - polls[1], pause);
}

TEST_F(FiringUnitLinkTest, ALoadTestIsStartedOnceThenAwaited)
{
    auto& sim = add_sim(testing::sim_vantor);
    sim_test_script script;
    script.testing_polls = 1;
    script.load_test_result = 2;
    script.load_test_amps = 17;
    sim.set_load_test_script(script);
    auto unit = make_unit<vantor>();

    // The pause is 0 ms here, so the polls follow one another and the clock needs no steps as in
    // run_paced.
    EXPECT_TRUE(rig.run(unit->do_load_test()));
    EXPECT_EQ(unit->load_test_counter(), 1);
    EXPECT_EQ(unit->load_test_result(), COMMS_BATTERY_TEST_RESULT_POOR);
    EXPECT_EQ(unit->load_test_amps(), 17);
    // Unlike the cue test, which sends its start three times, the load test sends it once.
    EXPECT_EQ(rig.sim.unit_frames(sim_interface::wireless, sim_fu_packet::load_test_start).size(), 1U);
}

TEST_F(FiringUnitLinkTest, ATestTheUnitNeverStartsEndsFalseAtTheFirstDisarmedPoll)
{
    auto& sim = add_sim(testing::sim_vantor);
    sim_test_script ignored;
    // The unit gets the start but stays disarmed with its old counter, which the first poll
    // reports.
    ignored.ignore_start = true;
    sim.set_cue_test_script(ignored);
    sim.set_load_test_script(ignored);
    auto unit = make_unit<vantor>();

    EXPECT_FALSE(rig.run(unit->do_cue_test()));
    // The indicator shows a failure even though the poll was answered, because the test as a whole
    // did not succeed.
    EXPECT_EQ(unit->comms_activity_indicator(), -1);
    EXPECT_EQ(status_request_times().size(), 1U);

    EXPECT_FALSE(rig.run(unit->do_load_test()));
    EXPECT_EQ(unit->comms_activity_indicator(), -1);
    // The count covers the whole test case: one poll from the cue test and one from the load test.
    EXPECT_EQ(status_request_times().size(), 2U);
}

TEST_F(FiringUnitLinkTest, AWaitForAUnitThatNeverFinishesGivesUpAtItsDeadline)
{
    for (const bool cue_test : {true, false}) {
        SCOPED_TRACE(cue_test ? "cue test" : "load test");
        rig.sim.remove_firing_unit(unit_address);
        auto& sim = add_sim(testing::sim_quellix);
        sim_test_script endless;
        endless.never_finishes = true;
        sim.set_cue_test_script(endless);
        sim.set_load_test_script(endless);
        // Without a pause the polls go on while the UI clock stands still, so the deadline is the
        // one thing that needs time to pass.
        auto unit = make_unit<quellix>({0ms, 60s});

        auto pending = cue_test ? unit->do_cue_test() : unit->do_load_test();
        // Three status replies prove that the wait is well into its polling before the clock
        // jumps. The count belongs to a simulated unit made in this pass, so earlier polls are not
        // in it.
        ASSERT_TRUE(rig.ui.run_until([&] { return sim.status_replies() >= 3; }));
        EXPECT_FALSE(pending.ready());
        rig.ui_clock.advance(60s);
        EXPECT_FALSE(rig.run(pending));
        EXPECT_EQ(unit->comms_activity_indicator(), -1);
        unit->destroy();
    }
}

TEST_F(FiringUnitLinkTest, ACueTestWaitEndsFalseAtTheFirstUnansweredPoll)
{
    auto& sim = add_sim(testing::sim_vantor);
    sim.modify_status([](auto& s) { s.app_state = sim_fu_state::armed; });  // old counter, not disarmed: keeps polling
    auto unit = make_unit<vantor>();

    auto pending = unit->do_cue_test(0);
    // Two replies show that polling is under way, so the removal below hits a running wait and not
    // the start of the test.
    ASSERT_TRUE(rig.ui.run_until([&] { return sim.status_replies() >= 2; }));
    rig.sim.remove_firing_unit(unit_address);
    // A reply wait that begins after one step needs a later step to expire, so multiplexer time
    // moves in up to twenty steps of 500 ms. Between steps the UI gets a moment to handle the
    // time-out and resume the caller.
    for (int i = 0; i < 20 && !pending.ready(); ++i) {
        mux_clock.advance(500ms);
        rig.ui.run_until([&] { return pending.ready(); }, 50ms);
    }
    EXPECT_FALSE(rig.run(pending));
    EXPECT_EQ(unit->comms_activity_indicator(), -1);
}

TEST_F(FiringUnitLinkTest, CalibrationRoundTripsThroughTheUnit)
{
    auto& sim = add_sim(testing::sim_vantor);
    byte_vector stored(90, 0);
    // The last of the 90 bytes holds the low part of the value: 0x2A is 42 thousandths.
    stored[89] = 0x2A;  // batt_ohms 0.042, measured by the unit
    sim.set_calibration(stored);
    auto unit = make_unit<vantor>();

    vantor_calibration_data calib;
    calib.serial_number = 0x01020304;
    calib.load_resistor_adjustment = 1.5;
    calib.supply_volts_adjustment = -0.25;
    calib.arm_volts_adjustment = 0.3;
    calib.test_limiting_resistor_adjustment = -2.0;
    calib.test_cue_gain_adjustment = 0.1;
    for (std::size_t i = 0; i < calib.cue_zero_offset.size(); ++i) {
        // Steps of 0.125 run from -1.0 for cue 0 to 0.875 for cue 15. They are exact both in
        // binary and in thousandths, so they come back unchanged.
        calib.cue_zero_offset[i] = 0.125 * static_cast<double>(i) - 1.0;
    }
    // Thousandths are truncated, and 1.001 is held in binary a hair below 1.001: the writer counts
    // a shortfall that small as representation, not value, so a limit typed as 1.001 reaches the
    // unit as 1001 thousandths and reads back as typed, instead of dropping to 1.000.
    calib.low_ohms_limit = 1.001;
    calib.high_ohms_limit = 25.5;
    calib.batt_ohms = 99.0;  // never written

    ASSERT_TRUE(rig.run(unit->calibration_set(calib)));
    const auto written = sim.calibration();
    EXPECT_EQ(written[6], 0xFF);  // -0.25 V truncates toward zero to -2 tenths
    // As a 16-bit number -2 is 0xFFFE, sent with the high byte first.
    EXPECT_EQ(written[7], 0xFE);
    // The 99.0 set above did not reach the unit: its own measurement is still in place after the
    // write.
    EXPECT_EQ(written[89], 0x2A);

    const auto read = rig.run(unit->calibration_get());
    ASSERT_TRUE(read.has_value());
    // What is read back differs from what was set in two fields: the supply adjustment lost its
    // hundredths, and batt_ohms comes from the unit.
    auto expected = calib;
    expected.supply_volts_adjustment = -0.2;
    expected.batt_ohms = 0.042;
    EXPECT_EQ(read->serial_number, expected.serial_number);
    EXPECT_DOUBLE_EQ(read->supply_volts_adjustment, -0.2);
    EXPECT_DOUBLE_EQ(read->low_ohms_limit, 1.001);
    EXPECT_DOUBLE_EQ(read->cue_zero_offset[15], 0.875);
    EXPECT_DOUBLE_EQ(read->batt_ohms, 0.042);
    // Comparing the wire form covers the fields that have no check of their own, at the precision
    // in which they are sent.
    EXPECT_EQ(read->to_wire(), expected.to_wire());

    // A calibration reply one byte short gives nothing.
    testing::sim_faults faults;
    // The override replaces the reply's content with 89 bytes where 90 are needed.
    faults.reply_override[sim_packet::calibration_get] = byte_vector(89, 0);
    rig.sim.set_faults(faults);
    EXPECT_FALSE(rig.run(unit->calibration_get()).has_value());
}

TEST_F(FiringUnitLinkTest, OnlyRequestsThatExpectAReplyFeedTheLinkMeter)
{
    add_sim(testing::sim_vantor);
    auto unit = make_unit<vantor>();
    ASSERT_TRUE(rig.run(unit->status_update()));
    EXPECT_EQ(unit->comms_quality_get().quality_percent, 100.0);

    // No reply is asked for, so sending alone counts as success. Had the meter taken it for an
    // unanswered request, the quality checked next would have dropped below 100.
    const auto sent = rig.run(unit->send_packet(COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL, {}, false, 0, 3));
    EXPECT_TRUE(sent.success);
    EXPECT_EQ(unit->comms_quality_get().quality_percent, 100.0);

    const auto answered = rig.run(unit->send_packet(COMMS_PACKET_TYPE_STATUS_GET, {}, true, 500, 3));
    EXPECT_TRUE(answered.success);
    ASSERT_TRUE(answered.data.has_value());
    // The caller gets the whole status payload as it arrived; for a vantor that is 92 bytes.
    EXPECT_EQ(answered.data->size(), 92U);
    EXPECT_EQ(unit->comms_quality_get().quality_percent, 100.0);
}

TEST_F(FiringUnitLinkTest, AUnitDroppedWhileItsRequestsAreInFlightResumesItsCallersWithFailure)
{
    add_sim(testing::sim_vantor);
    auto unit = make_unit<vantor>();
    testing::sim_faults held;
    // The requests reach the simulated unit but its replies are kept back, so the operations
    // started below remain unfinished.
    held.hold_replies = true;
    rig.sim.set_faults(held);
    auto poll = unit->status_update();
    auto sent = unit->send_packet(COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL, {}, true, 500, 3);
    auto test = unit->do_cue_test(0);
    // At least two frames have gone out by now, so the model is dropped with requests on the link
    // and not just queued.
    ASSERT_TRUE(rig.sim.wait_until([](const auto& frames) { return frames.size() >= 2; }));
    // The completions belong to the test and outlive the model. After destroy and reset, nothing
    // that resumes later may touch the model's members.
    unit->destroy();
    unit.reset();
    // The late replies now arrive for a model that is gone, which is the case under test. Clearing
    // the faults afterwards lets further replies through.
    rig.sim.release_held_replies();
    rig.sim.set_faults({});
    // Some requests may still be waiting for an answer that will not come. Each round releases
    // replies held in the meantime, moves the multiplexer past one 500 ms time-out and lets the UI
    // resume callers, until all three are ready.
    for (int i = 0; i < 20 && !(poll.ready() && sent.ready() && test.ready()); ++i) {
        rig.sim.release_held_replies();
        mux_clock.advance(500ms);
        rig.ui.run_until([&] { return poll.ready() && sent.ready() && test.ready(); }, 50ms);
    }
    // The status poll fails even if its reply did arrive in the end, because the model that asked
    // for it no longer exists.
    EXPECT_FALSE(rig.run(poll));
    EXPECT_FALSE(rig.run(sent).success);
    EXPECT_FALSE(rig.run(test));
}

}  // namespace
}  // namespace Skorvan
