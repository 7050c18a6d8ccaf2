// The scripted firing and interface units the arming tables stand on answer as scripted, in
// order, and record what they were asked.
#include "support/scripted_firing_unit.h"
#include "support/scripted_interface_unit.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

using testing::scripted_firing_unit;
using testing::scripted_interface_unit;

// Each script_ call queues an answer ahead of the default, which is success: a single scripted
// failure is used up by the first matching call, and the next call succeeds.
TEST(scripted_firing_unit_test, answers_as_scripted_then_succeeds)
{
    scripted_firing_unit unit(2, 4, true);
    EXPECT_EQ(unit.unit_address(), 2);
    EXPECT_EQ(unit.firing_address(), 4);
    EXPECT_TRUE(unit.supports_switch_operations());
    EXPECT_EQ(unit.get_cue_count(), 16);

    unit.script_status(false);
    EXPECT_FALSE(unit.status_update().wait());
    EXPECT_EQ(unit.comms_activity_indicator(), -1);
    EXPECT_TRUE(unit.status_update().wait());
    EXPECT_EQ(unit.status_polls(), 2);

    unit.script_send(COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL, {false, 3, std::nullopt});
    // The add goes out while a failure is queued for the clear and still succeeds: scripted
    // answers are held per packet type, so the first clear takes this one.
    EXPECT_TRUE(unit.send_packet(COMMS_PACKET_TYPE_SCHEDULE_ADD, {1, 2}, true, 500, 3).wait().success);
    EXPECT_FALSE(unit.send_packet(COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL, {}, true, 500, 3).wait().success);
    EXPECT_TRUE(unit.send_packet(COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL, {}, true, 500, 3).wait().success);
    ASSERT_EQ(unit.sent().size(), 3U);
    EXPECT_EQ(unit.sent()[0], (scripted_firing_unit::sent_packet{COMMS_PACKET_TYPE_SCHEDULE_ADD, {1, 2}, true, 500, 3}));

    unit.set_cue_safety_groups(5, 0x10, 0x20);
    unit.set_cue_safety_groups(16, 0xFF, 0xFF);  // no such cue
    unit.script_safety_groups(false);
    EXPECT_FALSE(unit.send_safety_groups().wait());
    EXPECT_TRUE(unit.send_safety_groups().wait());
    // The refused send is recorded as well as the accepted one, hence two entries; the ASSERT ends
    // the test before [0] could index an empty record.
    ASSERT_EQ(unit.safety_groups_sent().size(), 2U);
    EXPECT_EQ(unit.safety_groups_sent()[0][5], (std::pair<std::uint32_t, std::uint32_t>{0x10, 0x20}));
    // With 16 cues the valid indexes are 0 to 15, so setting cue 16 changes nothing and reading it
    // gives 0, not 0xFF.
    EXPECT_EQ(unit.get_cue_material_safety_groups(16), 0U);
}

TEST(scripted_interface_unit_test, answers_as_scripted_and_locks_as_told)
{
    scripted_interface_unit unit;
    EXPECT_EQ(unit.get_display_name(), "TERROWIN");
    // The lock is on from construction until it is switched off below.
    EXPECT_TRUE(unit.get_arm_lock_state());
    unit.script_status(false);
    EXPECT_FALSE(unit.status_update().wait());
    EXPECT_TRUE(unit.status_update().wait());
    EXPECT_EQ(unit.status_polls(), 2);
    unit.set_arm_lock_state(false);
    EXPECT_FALSE(unit.get_arm_lock_state());
}

}  // namespace
}  // namespace Skorvan
