// The control interface unit end to end: model, both frame layers, the multiplexers and the serial
// port against a simulated unit on a pseudo-terminal.
#include "devices/brannock.h"

#include "support/brannock_rig.h"
#include "support/property_change_recorder.h"
#include "support/unit_simulator/simulated_firing_unit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <numeric>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using DataModels::brannock;
using testing::brannock_rig;
using testing::byte_vector;
using testing::property_change_recorder;
using testing::sim_brannock_status;
using testing::sim_faults;
namespace sim_interface = testing::sim_interface;
namespace sim_packet = testing::sim_packet;

// Shared fixture for the tests below. A test sets the simulated unit's status or its faults, runs
// one operation of the model to completion through rig.run, then compares three things: the
// model's properties, the change notifications, and the frames the simulator received.
class BrannockTest : public ::testing::Test {
protected:
    // Requests the model sent to the simulated unit, of one packet type.
    std::vector<testing::sim_frames::unit_frame> sent(std::uint8_t packet_type, brannock_rig& on)
    {
        // unit_frames yields pairs of arrival time and frame, and the time is dropped here.
        // Filtering on the unit_comms interface keeps relayed radio traffic out of the counts.
        std::vector<testing::sim_frames::unit_frame> frames;
        for (auto& [at, frame] : on.sim.unit_frames(sim_interface::unit_comms, packet_type)) {
            frames.push_back(frame);
        }
        return frames;
    }

    // The declaration order matters: firing_mux takes a reference to log, and rig takes one to
    // firing_mux. Members are destroyed in reverse order, so the rig goes first while both are
    // still alive.
    debug_log log;
    unit_protocol_mux firing_mux{log};
    brannock_rig rig{firing_mux};
};

TEST_F(BrannockTest, AFreshUnitKnowsNothingYet)
{
    // Before the first status, serial number and firmware version hold all-ones values as
    // "unknown", while the activity indicator rests at 0. Later tests compare against these same
    // values to show that a failed poll stored nothing.
    EXPECT_EQ(rig.unit->serial_number(), 0xFFFFFFFFU);
    EXPECT_EQ(rig.unit->firmware_version(), 0xFFFF);
    EXPECT_EQ(rig.unit->comms_activity_indicator(), 0);
    EXPECT_FALSE(rig.unit->get_arm_lock_state());
    EXPECT_EQ(rig.unit->get_display_name(), "BRANNOCK");
    EXPECT_EQ(rig.unit->comms_quality_get().quality_string, "Gathering statistics...");
    EXPECT_EQ(rig.unit->log(), nullptr);
}

// One row of the status table: the status the simulator reports, followed by the values the model
// should show after one poll. Expected values differ from the reported ones where the layout or a
// presence flag makes the model skip or clear a field.
struct status_case {
    const char* name;
    sim_brannock_status status;
    double boost_volts;
    std::uint8_t boost_state;
    double supply_volts;
    std::uint8_t supply_state;
    // False when the firmware's layout ends before the extension fields. The test then also
    // demands that no change was announced for them.
    bool ext_fields_read;
    double ext_volts;
    std::uint8_t ext_state;
};

sim_brannock_status full_status(std::uint16_t firmware)
{
    sim_brannock_status s;
    s.header.firmware_version = firmware;
    s.header.serial = 0x00ABCDEF;
    s.arm_lock = 1;
    s.ext_connection_state = 4;
    s.ext_boost_power_state = 2;
    s.boost_volts_present = 1;
    s.boost_volts_tenths = 0xFF9C;  // -10.0 V
    s.supply_volts_present = 1;
    s.power_supply_state = 3;
    s.supply_volts_tenths = 0x007B;  // 12.3 V
    s.radio_ready = 1;
    s.radio_join_result = 6;
    s.ext_boost_ext_power_state = 5;
    s.ext_boost_ext_volts_present = 1;
    s.ext_boost_ext_volts_tenths = 0x00F0;  // 24.0 V
    return s;
}

// Clears just the presence flags and leaves the tenths and the state bytes as they were. A model
// that ignored the flags would therefore still show -10.0 V and state 2 instead of zeros.
sim_brannock_status without_volts(sim_brannock_status s)
{
    s.boost_volts_present = 0;
    s.supply_volts_present = 0;
    s.ext_boost_ext_volts_present = 0;
    return s;
}

class BrannockStatusLayout : public BrannockTest, public ::testing::WithParamInterface<status_case> {};

TEST_P(BrannockStatusLayout, SetsThePropertiesTheLayoutNames)
{
    const auto& c = GetParam();
    rig.link_up();
    rig.sim_unit().set_status(c.status);
    // Attached after the link is up and before the poll, so that the counts below cover this one
    // status.
    property_change_recorder changes(*rig.unit);

    ASSERT_TRUE(rig.run(rig.unit->status_update()));

    const auto& u = *rig.unit;
    // 1 is the indicator's value after a successful exchange; a failed one gives -1.
    EXPECT_EQ(u.comms_activity_indicator(), 1);
    EXPECT_EQ(u.firmware_version(), c.status.header.firmware_version);
    EXPECT_EQ(u.serial_number(), 0x00ABCDEFU);
    EXPECT_TRUE(u.get_arm_lock_state());
    EXPECT_EQ(u.ext_connection_state(), 4);
    EXPECT_DOUBLE_EQ(u.ext_boost_power_volts(), c.boost_volts);
    EXPECT_EQ(u.ext_boost_power_state(), c.boost_state);
    EXPECT_DOUBLE_EQ(u.power_supply_volts(), c.supply_volts);
    EXPECT_EQ(u.power_supply_state(), c.supply_state);
    EXPECT_TRUE(u.radio_ready());
    EXPECT_EQ(u.radio_join_result(), 6);
    EXPECT_DOUBLE_EQ(u.ext_boost_ext_power_volts(), c.ext_volts);
    EXPECT_EQ(u.ext_boost_ext_power_state(), c.ext_state);
    // A zero value alone cannot tell "never read" from "read as zero". The absence of
    // notifications does: with firmware 2 the simulated status still holds state 5 and 24.0 V, and
    // the model must not touch either property.
    if (!c.ext_fields_read) {
        EXPECT_EQ(changes.count("ext_boost_ext_power_state"), 0U);
        EXPECT_EQ(changes.count("ext_boost_ext_power_volts"), 0U);
    }
}

// The first two rows send the same field values and differ only in firmware version, which selects
// the layout. The third keeps the firmware 3 layout but marks the voltages absent, which must zero
// the three states (2, 3 and 5) along with the volts.
INSTANTIATE_TEST_SUITE_P(
    Table, BrannockStatusLayout,
    ::testing::Values(
        status_case{"Firmware3ReadsAll38Bytes", full_status(3), -10.0, 2, 12.3, 3, true, 24.0, 5},
        status_case{"Firmware2LeavesTheExtensionFields", full_status(2), -10.0, 2, 12.3, 3, false, 0.0, 0},
        status_case{"AbsentVoltsClearVoltsAndStates", without_volts(full_status(3)), 0.0, 0, 0.0, 0, true, 0.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The final state is 0, the same as before the poll, so only the recorder can show that listeners
// saw the state go up and come back. Changing the order in which the model applies state and
// voltage would alter this count.
TEST_F(BrannockTest, AnAbsentBoostVoltageAnnouncesTheStateAndThenClearsIt)
{
    rig.link_up();
    auto status = full_status(2);
    status.boost_volts_present = 0;
    status.ext_boost_power_state = 2;
    rig.sim_unit().set_status(status);
    property_change_recorder changes(*rig.unit);
    ASSERT_TRUE(rig.run(rig.unit->status_update()));

    EXPECT_EQ(changes.count("ext_boost_power_state"), 2U);  // 0 -> 2, then 2 -> 0
    EXPECT_EQ(rig.unit->ext_boost_power_state(), 0);
    EXPECT_EQ(rig.unit->ext_boost_power_volts(), 0.0);
}

// The log is created once and keeps the serial it was created with. A later status with serial 77
// updates the unit's own property, but the log must stay the same object and still carry
// 0x00ABCDEF.
TEST_F(BrannockTest, TheFirstGoodStatusCreatesTheLogWithItsSerial)
{
    rig.link_up();
    auto status = full_status(2);
    rig.sim_unit().set_status(status);
    ASSERT_TRUE(rig.run(rig.unit->status_update()));
    const auto first_log = rig.unit->log();
    ASSERT_NE(first_log, nullptr);
    EXPECT_EQ(first_log->unit_serial_number(), 0x00ABCDEFU);
    EXPECT_EQ(first_log->unit_type(), comms_constants::COMMS_UNIT_TYPE_BRANNOCK);
    EXPECT_EQ(first_log->unit_display_name(), "BRANNOCK");

    status.header.serial = 77;
    rig.sim_unit().set_status(status);
    ASSERT_TRUE(rig.run(rig.unit->status_update()));
    EXPECT_EQ(rig.unit->serial_number(), 77U);
    EXPECT_EQ(rig.unit->log(), first_log);
    EXPECT_EQ(rig.unit->log()->unit_serial_number(), 0x00ABCDEFU);
}

TEST_F(BrannockTest, AShortOrMissingStatusChangesNothing)
{
    rig.link_up();
    struct {
        std::uint16_t firmware;
        // The required length depends on the firmware version inside the status itself. 37 bytes
        // is one short of the 38 that firmware 3 needs, 34 bytes is also too few for firmware 3,
        // 33 is too few for firmware 2, and 0 is an empty reply.
        std::size_t cut_to;
    } const cuts[] = {{2, 33}, {3, 37}, {3, 34}, {2, 0}};
    for (const auto& cut : cuts) {
        rig.sim_unit().set_status(full_status(cut.firmware));
        sim_faults faults;
        faults.short_status = cut.cut_to;
        rig.sim.set_faults(faults);
        property_change_recorder changes(*rig.unit);
        EXPECT_FALSE(rig.run(rig.unit->status_update())) << cut.cut_to;
        EXPECT_EQ(rig.unit->comms_activity_indicator(), -1);
        EXPECT_EQ(rig.unit->firmware_version(), 0xFFFF);
        EXPECT_EQ(rig.unit->serial_number(), 0xFFFFFFFFU);
        EXPECT_EQ(rig.unit->log(), nullptr);
        // Only the activity indicator may change on a rejected status. An empty list passes too,
        // since the indicator may already stand at -1 from the previous round.
        for (const auto& name : changes.names) {
            EXPECT_EQ(name, "comms_activity_indicator");
        }
    }

    sim_faults silent;
    // One dropped request is enough to make the poll fail, so a status request is sent once and
    // not repeated. The join test below has to drop three.
    silent.drop_first_requests = 1;
    rig.sim.set_faults(silent);
    EXPECT_FALSE(rig.run(rig.unit->status_update()));
    EXPECT_EQ(rig.unit->comms_activity_indicator(), -1);
}

TEST_F(BrannockTest, RepliesWithAForeignIdTypeAddressOrCrcDoNotCount)
{
    rig.link_up();
    // Each round starts from default faults and sets one flag through a pointer to member, so the
    // failure can be put down to that flag alone. The poll must end in a failure because the reply
    // is not accepted as its answer.
    for (auto fault : {&sim_faults::wrong_id, &sim_faults::wrong_type, &sim_faults::wrong_address, &sim_faults::bad_crc}) {
        sim_faults faults;
        faults.*fault = true;
        rig.sim.set_faults(faults);
        EXPECT_FALSE(rig.run(rig.unit->status_update()));
    }
    // The counterpart to the faults above: the reply is correct but arrives in pieces or joined to
    // other frames. The receiver has to reassemble it and still accept it.
    sim_faults awkward;
    awkward.split_writes = true;
    awkward.split_unit_frames = true;
    awkward.glue_frames = true;
    rig.sim.set_faults(awkward);
    EXPECT_TRUE(rig.run(rig.unit->status_update()));
}

// Both requests have the same type and address, so matching on those two would let the old reply
// complete the new request. The serials tell the replies apart: a wrong match would leave 111 in
// the model instead of 222.
TEST_F(BrannockTest, ALateReplyIsNotTakenForTheNextRequest)
{
    rig.link_up();
    auto status = full_status(2);
    status.header.serial = 111;
    rig.sim_unit().set_status(status);
    sim_faults held;
    held.hold_replies = true;
    rig.sim.set_faults(held);
    EXPECT_FALSE(rig.run(rig.unit->status_update()));  // times out after 500 ms

    // Holding is switched off first so that the next request is answered at once, while the reply
    // already held stays queued until it is released below.
    rig.sim.set_faults({});
    status.header.serial = 222;
    rig.sim_unit().set_status(status);
    EXPECT_EQ(rig.sim.release_held_replies(), 1U);  // the old answer, serial 111, arrives now
    EXPECT_TRUE(rig.run(rig.unit->status_update()));
    EXPECT_EQ(rig.unit->serial_number(), 222U);
}

// One row of the password table, used for both commands. It gives the input, the expected result
// code, and whether a frame may reach the unit at all.
struct password_case {
    const char* name;
    std::uint16_t firmware;
    const char* existing;
    const char* replacement;  // nullptr: an arm-unlock command with `setting`
    comms_arm_unlocked_settings setting;
    std::optional<byte_vector> reply;  // none: the unit's own verdict; set: this reply instead
    std::int32_t code;
    bool sent;
};

class BrannockPasswordCodes : public BrannockTest, public ::testing::WithParamInterface<password_case> {};

// Rules the model can check itself must fail without sending anything; the remaining codes depend
// on the unit's reply. The test therefore checks the code, the number of frames sent and the
// activity indicator together.
TEST_P(BrannockPasswordCodes, GivesTheCodeOfTheFirstRuleThatFails)
{
    const auto& c = GetParam();
    rig.link_up();
    rig.poll_with_firmware(c.firmware);
    rig.sim_unit().set_password("Secret42");
    const std::uint8_t packet = c.replacement ? sim_packet::password_set : sim_packet::arm_unlock_set;
    if (c.reply) {
        sim_faults faults;
        faults.reply_override[packet] = *c.reply;
        rig.sim.set_faults(faults);
    }
    // Sampled after the poll, so the comparison below covers the password command alone.
    const auto indicator_before = rig.unit->comms_activity_indicator();

    const std::int32_t code = c.replacement ? rig.run(rig.unit->password_set(c.existing, c.replacement))
                                            : rig.run(rig.unit->arm_unlock_set(c.existing, c.setting));

    EXPECT_EQ(code, c.code);
    EXPECT_EQ(sent(packet, rig).size(), c.sent ? 1U : 0U);
    // A locally rejected command must leave the indicator alone, because no exchange took place.
    // Once a frame has gone out, only code 0 counts as success: a well-formed refusal (-4) sets -1
    // just as an empty reply (-3) does.
    if (!c.sent) {
        EXPECT_EQ(rig.unit->comms_activity_indicator(), indicator_before);
    } else {
        EXPECT_EQ(rig.unit->comms_activity_indicator(), c.code == 0 ? 1 : -1);
    }
}

// Rows that change a password also carry this value, but merely to fill the setting field; the
// test passes the setting on only when replacement is null.
constexpr auto persistent = ARM_UNLOCKED_UNLOCKED_PERSISTENT;

// Codes: -1 length of the existing password, -2 length of the new one, -3 empty reply, -4 refused
// by the unit, -5 firmware 9, -6 and -7 a forbidden character in the existing or new password.
// "a-" breaks both the length and the character rule and must give -1, which fixes their order.
INSTANTIATE_TEST_SUITE_P(
    Table, BrannockPasswordCodes,
    ::testing::Values(
        password_case{"Accepted", 10, "Secret42", "NewPass1", persistent, std::nullopt, 0, true},
        password_case{"WrongPassword", 10, "Wrong123", "NewPass1", persistent, std::nullopt, -4, true},
        password_case{"EmptyReply", 10, "Secret42", "NewPass1", persistent, byte_vector{}, -3, true},
        password_case{"ExistingTooShort", 10, "abc", "NewPass1", persistent, std::nullopt, -1, false},
        password_case{"ExistingTooLong", 10, "abcdefghijklmnopq", "NewPass1", persistent, std::nullopt, -1, false},
        password_case{"NewTooShort", 10, "Secret42", "abc", persistent, std::nullopt, -2, false},
        password_case{"ExistingPunctuation", 10, "Secret-2", "NewPass1", persistent, std::nullopt, -6, false},
        password_case{"NewPunctuation", 10, "Secret42", "New.Pass", persistent, std::nullopt, -7, false},
        password_case{"FirmwareNine", 9, "Secret42", "NewPass1", persistent, std::nullopt, -5, false},
        password_case{"LengthBeforeCharacters", 10, "a-", "NewPass1", persistent, std::nullopt, -1, false},
        password_case{"ArmUnlockAccepted", 10, "Secret42", nullptr, persistent, std::nullopt, 0, true},
        password_case{"ArmUnlockRefused", 10, "Secret42", nullptr, persistent, byte_vector{0x01}, -4, true},
        password_case{"ArmUnlockEmptyReply", 10, "Secret42", nullptr, persistent, byte_vector{}, -3, true},
        password_case{"ArmUnlockShortPassword", 10, "abc", nullptr, persistent, std::nullopt, -1, false},
        password_case{"ArmUnlockPunctuation", 10, "Secret!2", nullptr, persistent, std::nullopt, -6, false},
        password_case{"ArmUnlockFirmwareNine", 9, "Secret42", nullptr, persistent, std::nullopt, -5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrannockTest, PasswordFieldsAreSeventeenBytesZeroPadded)
{
    rig.link_up();
    rig.poll_with_firmware(10);
    // Four characters is accepted here while three is refused in the table above; sixteen is
    // accepted while seventeen is refused. The test thus runs both ends of the permitted length
    // through the wire format.
    rig.sim_unit().set_password("abcd");
    EXPECT_EQ(rig.run(rig.unit->password_set("abcd", "ABCDEFGHIJKLMNOP")), 0);
    EXPECT_EQ(rig.sim_unit().password(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(rig.run(rig.unit->arm_unlock_set("ABCDEFGHIJKLMNOP", ARM_UNLOCKED_UNLOCKED_PERSISTENT)), 0);

    const auto passwords = sent(sim_packet::password_set, rig);
    ASSERT_EQ(passwords.size(), 1U);
    byte_vector expected{'a', 'b', 'c', 'd'};
    // "abcd" is followed by 13 zeros to fill its 17-byte field. The 16-character password leaves
    // room for exactly one zero, so the payload is 34 bytes and the longest password is still
    // terminated.
    expected.resize(17, 0);
    const std::string sixteen = "ABCDEFGHIJKLMNOP";
    expected.insert(expected.end(), sixteen.begin(), sixteen.end());
    expected.push_back(0);
    EXPECT_EQ(passwords[0].payload, expected);

    const auto unlocks = sent(sim_packet::arm_unlock_set, rig);
    ASSERT_EQ(unlocks.size(), 1U);
    byte_vector unlock(sixteen.begin(), sixteen.end());
    unlock.push_back(0);
    // The setting follows the password field as a single byte, which makes this payload 18 bytes
    // long.
    unlock.push_back(0x02);
    EXPECT_EQ(unlocks[0].payload, unlock);

    // The unit reports the new setting through its next status.
    EXPECT_TRUE(rig.run(rig.unit->status_update()));
    EXPECT_TRUE(rig.unit->get_arm_lock_state());
}

TEST_F(BrannockTest, CalibrationTravelsAsTenBytesAndTouchesNeitherLampNorMeter)
{
    rig.link_up();
    const brannock_calibration_data written{1234, 1.26, 0.5, -0.25};
    EXPECT_TRUE(rig.run(rig.unit->calibration_set(written)));
    const auto sets = sent(sim_packet::calibration_set, rig);
    ASSERT_EQ(sets.size(), 1U);
    // The payload is big-endian: serial 1234 is 0x000004D2, then boost, extension boost and supply
    // adjustment in signed tenths. Fractions are cut toward zero: 0.5 becomes 5, -0.25 becomes -2
    // (0xFFFE), and 1.26 becomes 12 (0x000C). That is why -0.2 and 1.2 come back below.
    EXPECT_EQ(sets[0].payload, (byte_vector{0x00, 0x00, 0x04, 0xD2, 0x00, 0x05, 0xFF, 0xFE, 0x00, 0x0C}));

    const auto read = rig.run(rig.unit->calibration_get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->serial_number, 1234U);
    EXPECT_DOUBLE_EQ(read->boost_output_vots_adjustment, 0.5);
    EXPECT_DOUBLE_EQ(read->boost_ext_output_vots_adjustment, -0.2);
    EXPECT_DOUBLE_EQ(read->supply_volts_adjustment, 1.2);
    EXPECT_EQ(rig.unit->comms_activity_indicator(), 0);

    // Nine bytes is one short of a full record, so the read must give no value. The quality still
    // reads 0.0 afterwards, since calibration requests are not counted.
    rig.sim_unit().set_calibration(byte_vector(9, 0));
    EXPECT_FALSE(rig.run(rig.unit->calibration_get()));
    EXPECT_EQ(rig.unit->comms_quality_get().quality_percent, 0.0);
}

TEST_F(BrannockTest, SetKeyIsTrueOnlyForAnExactSixteenByteEcho)
{
    rig.link_up();
    byte_vector key(16);
    // The bytes run from 0x50 to 0x5F. The reserved values among them must pass through the
    // framing unchanged in both directions, or the echo would not match.
    std::iota(key.begin(), key.end(), std::uint8_t{0x50});  // includes the reserved bytes 0x53 to 0x55
    EXPECT_TRUE(rig.run(rig.unit->set_key(key)));
    EXPECT_EQ(rig.unit->comms_activity_indicator(), 1);
    EXPECT_EQ(rig.run(rig.unit->get_key()), std::optional<byte_vector>(key));

    struct {
        const char* name;
        sim_faults faults;
    } refusals[] = {{"fifteen bytes", {}}, {"other bytes", {}}, {"seventeen bytes", {}}};
    refusals[0].faults.short_key_echo = 15;
    refusals[1].faults.reply_override[sim_packet::set_key] = byte_vector(16, 0x11);
    refusals[2].faults.reply_override[sim_packet::set_key] = [&] {
        auto longer = key;
        // This reply begins with the correct sixteen bytes, so comparing only the key's length
        // would wrongly accept it.
        longer.push_back(0);
        return longer;
    }();
    for (const auto& refusal : refusals) {
        rig.sim.set_faults(refusal.faults);
        EXPECT_FALSE(rig.run(rig.unit->set_key(key))) << refusal.name;
        EXPECT_EQ(rig.unit->comms_activity_indicator(), -1) << refusal.name;
    }

    // Reading the key applies the same strict length: fifteen bytes gives no value rather than a
    // partial key.
    sim_faults short_key;
    short_key.reply_override[sim_packet::get_key] = byte_vector(15, 0x22);
    rig.sim.set_faults(short_key);
    EXPECT_EQ(rig.run(rig.unit->get_key()), std::nullopt);
}

TEST_F(BrannockTest, JoinIsAcceptedWhenTheUnitAnswers)
{
    rig.link_up();
    EXPECT_TRUE(rig.run(rig.unit->join_begin()));
    EXPECT_EQ(rig.unit->comms_activity_indicator(), 1);
    // The reply to the join only says that the unit accepted the command. The join result reaches
    // the model with the next status.
    EXPECT_TRUE(rig.run(rig.unit->status_update()));
    EXPECT_EQ(rig.unit->radio_join_result(), 0x41);

    sim_faults silent;
    // A join is tried three times, so three requests must be lost before it fails. With two
    // dropped, the last attempt would still be answered.
    silent.drop_first_requests = 3;
    rig.sim.set_faults(silent);
    EXPECT_FALSE(rig.run(rig.unit->join_begin()));
    EXPECT_EQ(sent(sim_packet::join, rig).size(), 4U);  // one answered, then three attempts
}

TEST_F(BrannockTest, TheLinkMeterFollowsTheRequests)
{
    rig.link_up();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(rig.run(rig.unit->status_update()));
    }
    EXPECT_EQ(rig.unit->comms_quality_get().quality_string, "Excellent");
    EXPECT_EQ(rig.unit->comms_quality_get().quality_percent, 100.0);
    sim_faults silent;
    silent.drop_first_requests = 1;
    rig.sim.set_faults(silent);
    EXPECT_FALSE(rig.run(rig.unit->status_update()));
    // The meter covers the latest 20 requests. The lost one pushes out the oldest success, leaving
    // 19 of 20, or 95 percent; counting all 21 would give about 95.2.
    EXPECT_DOUBLE_EQ(rig.unit->comms_quality_get().quality_percent, 95.0);
}

}  // namespace
}  // namespace Skorvan
