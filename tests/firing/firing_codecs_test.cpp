// The bytes every firing frame carries: wire milliseconds, schedule entries, the ARM payload and
// the master overrides.
#include "firing/comms_arm_payload.h"
#include "firing/comms_cuefire_sched_entry.h"
#include "firing/comms_master_overrides_payload.h"
#include "devices/wire_milliseconds.h"

#include "wire_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace Skorvan {
namespace {

using DataModels::fire_timer_pause_point;
using DataModels::fire_timer_state;
using testing::arm_payload_fields;
using testing::sched_entry_fields;
using testing::wire_fields;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Truncating alone would lose a millisecond to binary fractions: 10.01 - 0.5 - 0.05 is slightly
// below 9.46 and would give 9459. Rounded to 9,460,000 microseconds first, it gives 9460. Real
// fractions are still cut, so 12.3456 s becomes 12345, and negative times become 0.
TEST(wire_milliseconds_test, rounds_to_the_microsecond_then_truncates)
{
    struct row {
        double seconds;
        std::uint32_t ms;
    };
    const row rows[] = {
        {10.01 - 0.5 - 0.05, 9460},  // 9.4599999... as a double
        {1.005, 1005},                // 1.00499999... as a double
        {12.3456, 12345},
        {0.0009994, 0},
        {0.0009996, 1},               // rounds up to 1000 us
        {-3.0, 0},
        {-0.0, 0},
        {wire_time_max_seconds, 4294967295U},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.seconds);
        EXPECT_EQ(wire_milliseconds(r.seconds), r.ms);
        EXPECT_TRUE(is_wire_time(r.seconds));
    }
}

TEST(wire_milliseconds_test, refuses_what_32_bits_of_milliseconds_cannot_carry)
{
    // 4294967.296 s is 2^32 ms, one more than fits. 4294967.2951 would fit after truncation but is
    // refused as well, so the limit applies to the seconds before they are cut.
    for (const double seconds : {nan, infinity, -infinity, 4294967.296, 4294967.2951, 1e300}) {
        SCOPED_TRACE(seconds);
        EXPECT_THROW(wire_milliseconds(seconds), std::out_of_range);
        EXPECT_FALSE(is_wire_time(seconds));
    }
}

TEST(wire_milliseconds_test, a_firing_pulse_is_1_to_65535_ms)
{
    EXPECT_EQ(wire_firing_pulse_milliseconds(0.05), 50);
    EXPECT_EQ(wire_firing_pulse_milliseconds(0.001), 1);
    EXPECT_EQ(wire_firing_pulse_milliseconds(65.535), 65535);
    // 65.536 s is one millisecond too many for 16 bits, and 0.0004 s comes to 0 ms. Unlike a time,
    // a negative pulse is refused and not raised to 0.
    for (const double seconds : {65.536, 0.0, 0.0004, -0.05, nan, infinity}) {
        SCOPED_TRACE(seconds);
        EXPECT_THROW(wire_firing_pulse_milliseconds(seconds), std::out_of_range);
        EXPECT_FALSE(is_wire_firing_pulse(seconds));
    }
}

TEST(comms_cuefire_sched_entry_test, byte_table)
{
    struct row {
        const char* name;
        comms_cuefire_sched_entry entry;
        const char* bytes;
    };
    // The first row's time is 0.3 - 0.5 - 0.05 = -0.25 s, sent as 0, with the pulse of 50 ms as
    // 0x0032 at the end; cue 2 is bit 2, so the mask is 0x0004. 12.5 s is 12500 ms, 0x30D4. The
    // two switch entries leave the pulse at 0. In the broadcast row the time 0x01020304 has four
    // different bytes, which would show a wrong byte order.
    const row rows[] = {
        {"fa 4 cue 2; cue 0.3, lift 0.5, pulse 0.05: fires at 0",
         comms_cuefire_sched_entry::fire(4, 1 << 2, 0.3 - 0.5 - 0.05, 0.05), "00 0004 0004 00000000 00 0000 0032"},
        {"switch ON at 12.5 s", comms_cuefire_sched_entry::switch_on(4, 1 << 2, 12.5), "00 0004 0004 000030D4 01 0000 0000"},
        {"switch OFF at 12.5 + 4 s", comms_cuefire_sched_entry::switch_off(4, 1 << 2, 16.5),
         "00 0004 0004 00004074 02 0000 0000"},
        {"manual broadcast, every cue", {1, 0x3FF, 0xFFFF, 0x01020304, CUEFIRE_ACTION_OFF, 0, 0},
         "01 03FF FFFF 01020304 02 0000 0000"},
        {"high bits of every field", {1, 0xFFFF, 0x8000, 0xFFFFFFFF, CUEFIRE_ACTION_FIRE, 0xABCD, 0xFFFF},
         "01 FFFF 8000 FFFFFFFF 00 ABCD FFFF"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto bytes = r.entry.encode();
        EXPECT_EQ(wire_fields(bytes, sched_entry_fields), r.bytes);
        // The byte already in the vector shows that append_to adds behind existing content, which
        // the offset of 1 below relies on.
        std::vector<std::uint8_t> appended{0xEE};
        r.entry.append_to(appended);
        // Must stop the test on a mismatch, because the comparison below reads as many appended
        // bytes as encode returned.
        ASSERT_EQ(appended.size(), 1 + comms_cuefire_sched_entry::size);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), appended.begin() + 1));
    }
}

TEST(comms_cuefire_sched_entry_test, refuses_what_it_cannot_send)
{
    comms_cuefire_sched_entry nothing_to_do;
    nothing_to_do.action = CUEFIRE_ACTION_NONE;
    EXPECT_THROW(nothing_to_do.encode(), std::invalid_argument);
    // A value past the three actions in the table above, fire 0, on 1 and off 2. Actions are
    // checked when encoding, while the times and pulses below are already refused when the entry
    // is made.
    nothing_to_do.action = static_cast<comms_cuefire_actions>(3);
    EXPECT_THROW(nothing_to_do.encode(), std::invalid_argument);
    EXPECT_THROW(comms_cuefire_sched_entry::fire(0, 1, 1.0, 65.536), std::out_of_range);
    EXPECT_THROW(comms_cuefire_sched_entry::fire(0, 1, 1.0, 0.0), std::out_of_range);
    EXPECT_THROW(comms_cuefire_sched_entry::switch_on(0, 1, nan), std::out_of_range);
    EXPECT_THROW(comms_cuefire_sched_entry::switch_off(0, 1, 4294967.296), std::out_of_range);
}

// Makes a running clock reading at the given time, with its pause points in the order listed.
fire_timer_state reading(double time, std::initializer_list<double> pauses)
{
    fire_timer_state state;
    state.rate = 1.0;
    state.time = time;
    for (const double at : pauses) {
        state.pause_points.push_back(
            std::make_shared<fire_timer_pause_point>("", at, DataModels::fire_timer_pause_reason_script_manual_resume));
    }
    return state;
}

TEST(comms_arm_payload_test, byte_table)
{
    // The rows hold pointers to these readings, so they are named variables that outlive the
    // table.
    const auto pauses_at_30_and_60 = reading(10.5, {30.0, 60.0});
    const auto running_without_pauses = reading(2.0009996, {});
    const auto before_its_start = reading(-1.5, {0.0});
    struct row {
        const char* name;
        double manual;
        std::uint32_t material;
        std::uint32_t position;
        const fire_timer_state* script;
        const char* bytes;
    };
    // In the first row 12.345 s is 0x3039, the clock's 10.5 s is 0x2904 and the pause at 30 s is
    // 0x7530; the later pause at 60 is not sent. The flag byte is 03 with a pause point, 01
    // without one and 00 with no script. 2.0009996 s rounds up to 2001 ms, 0x07D1, and the clock
    // at -1.5 s is sent as 0.
    const row rows[] = {
        {"manual 12.345, all groups, pauses at 30 and 60, at 10.5", 12.345, 0xFFFFFFFF, 0xFFFFFFFF, &pauses_at_30_and_60,
         "00003039 FFFFFFFF FFFFFFFF 03 00002904 00007530"},
        {"script not set up: bytes 12 to 20 zero", 12.345, 0x00000005, 0x80000000, nullptr,
         "00003039 00000005 80000000 00 00000000 00000000"},
        {"script running, no pause point", 0.0, 0, 0, &running_without_pauses,
         "00000000 00000000 00000000 01 000007D1 00000000"},
        {"show clock before its start", 1.0, 1, 2, &before_its_start, "000003E8 00000001 00000002 03 00000000 00000000"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto bytes = comms_arm_payload::build(r.manual, r.material, r.position, r.script).encode();
        EXPECT_EQ(wire_fields(bytes, arm_payload_fields), r.bytes);
    }
}

TEST(comms_arm_payload_test, a_clock_the_wire_cannot_carry_is_refused)
{
    const auto beyond = reading(4294967.296, {});
    EXPECT_THROW(comms_arm_payload::build(1.0, 0, 0, &beyond), std::out_of_range);
    // The manual time is checked even when there is no script reading.
    EXPECT_THROW(comms_arm_payload::build(nan, 0, 0, nullptr), std::out_of_range);
}

TEST(comms_master_overrides_payload_test, starts_at_1_and_steps_1_2_0)
{
    comms_master_overrides_payload modes;
    std::vector<std::string> sent;
    for (int press = 0; press < 4; ++press) {
        // Encoding comes before the step, so the first entry is the starting state and the fourth
        // is back at 1.
        const auto bytes = modes.encode();
        sent.push_back(wire_fields(bytes, {1}));
        modes.master_discreet_mode = comms_master_overrides_payload::next_mode(modes.master_discreet_mode);
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"01 01 01", "01 02 01", "01 00 01", "01 01 01"}));
    // The fourth press left the discreet mode at 2. With logging at 2 and adaptive at 0, the
    // encoded bytes show their order.
    modes.master_logging_mode = 2;
    modes.master_adaptive_mode = 0;
    EXPECT_EQ(wire_fields(modes.encode(), {1}), "02 02 00");  // logging, discreet (pressed four times), adaptive
    // A mode outside 0 to 2 goes to 0 and is not counted up further.
    EXPECT_EQ(comms_master_overrides_payload::next_mode(7), 0);
}

}  // namespace
}  // namespace Skorvan
