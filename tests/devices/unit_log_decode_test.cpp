// Decoding unit log records into their lines, and the scanner that cuts stored bytes into records.
#include "devices/log_types.h"
#include "devices/unit_log.h"
#include "model/base64.h"
#include "model/debug_log.h"

#include "unit_log_test_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Skorvan {
namespace {

using testing::byte_vector;
using testing::hex_bytes;
using testing::log_record_body;
using testing::stored_log_record;

// One record to decode and the exact line it must give. A line begins with the tick count and a
// colon, so ticks 1002 with type 2 gives "1002:Uptime minutes: ...". The log number is no part of
// the line, which is why the rows do not carry one.
struct decode_case {
    // An int, so that rows can also hold numbers past the last known type, such as 45 and 200,
    // which give the "Unhandled log type" line with the bare number. A type may have several rows.
    // For some types the data length picks the layout: type 16 is unhandled with 9 bytes, short
    // with 10 or 11 and long with 12 or 13, while type 42 has one layout for 27 bytes, another for
    // 35, and is unhandled with 30.
    int type;
    std::uint32_t ticks;
    // The data part alone, as hex bytes; an empty text means a record without data. Numbers of
    // several bytes are big-endian: 00 00 30 39 is 12345. The order of the bytes need not be the
    // order in the text: for type 23, "02 27" holds the remaining retries first and the id second,
    // giving id 39 with 2 retries. In type 8 the enabled groups are stored before the assigned
    // ones, though the text names the assigned ones first.
    const char* data_hex;
    // Compared as a whole, so spacing and number format count. Scaled values drop trailing zeros:
    // in type 2 the signed word 00 7B is 123 tenths and prints as 12.3, while FF F6 is -10 tenths
    // and prints as -1, not -1.0. Values in thousandths work alike: 12345 prints as 12.345. A
    // group mask prints one place per bit from the lowest up, 0 to 9 and then A to V, with an
    // underscore for a clear bit: 00 00 00 03 starts with "01" and 80 00 00 00 ends with "V".
    const char* expected;
};

// Every record type with the data length its text needs, then the branches within the texts.
const decode_case decode_cases[] = {
    {0, 1000u, "05", "1000:Logging system dropped: 5 entries"},
    {1, 1001u, "10 35 5A 7F A4 C9 EE 13 38", "1001:Uptime init, unit type: UNKNOWN UNIT TYPE: 16, version: 13658, serial: 2141506030, reset_cause_str: 00001338[Configuration Mismatch Reset][Watchdog timeout]"},
    {2, 1002u, "1B 40 65 8A AF", "1002:Uptime minutes: 6976, ssv: 101, sv: -3003.3"},
    {3, 1003u, "26 4B 70 95 BA DF 04 29 4E 73 98", "1003:UNKNOWN SCHED ENTRY STATE: 223 Manual schedule entry added for cue: 5, occurs at: 693007256 milliseconds, clock_time: 642478229"},
    {4, 1004u, "", "1004:Cue schedule entries were cleared"},
    {5, 1005u, "3C 61 86 AB D0 F5 1A 3F 64 89 AE D3 F8 1D 42 67 8C B1 D6 FB 20 45 6A", "1005:OFF Manual schedule entry was actioned for cue: UNKNOWN CUE NUMBER: 97, ei: 134, is_on: 171, adaptive_limit: 245, adaptive_load: 26, clock_time: 1063553454, adaptive_discretion: 3556252994, entry_time: 1737273814, Cue was turned off: 208, cue states: fb20, av: 1777"},
    {6, 1006u, "47 6C", "1006:Adaptive firing mode now: ENABLED, Capacity: 108"},
    {7, 1007u, "52 77 9C", "1007:Radio did not appear to wake: reset."},
    {8, 1008u, "5D 82 A7 CC F1 16 3B 60 85 AA CF F4 19 3E 63 88 AD D2 F7 1C 41 66 8B B0 D5 FA 1F 44 69 8E B3 D8 FD 22 47 6C 91 B6 DB 00 25 4A 6F", "1008:ON Manual schedule entry was actioned for cue: UNKNOWN CUE NUMBER: 130, ei: 167, is_on: 204, adaptive_limit: 22, adaptive_load: 59, clock_time: 1619372751, sched_orig_time: 673720360, adaptive_discretion: 4095295075, adaptive_discretion_fwd: 2293093111, adapted_time: 474048139, Material Assigned groups: 012___6__9___D__G_IJKLMN___RS_UV, Position Assigned groups: 01_34_67_9A_CD_FG___K__N__QR_TU_, Material Enabled groups: 01234____9_BCDEFG_I_K_MN____ST_V, Position Enabled groups: 01__45_7_9AB___FG__J_LM___Q___U_, Cue was turned on: 241, cue states: 25, av: 1905.5"},
    {9, 1009u, "68 8D B2 D7 FC 21 46 6B 90 B5 DA FF 24 49 6E 93 B8 DD 02 27 4C 71 96 BB E0 05 2A 4F 74 99 BE E3 08 2D", "1009:cue_tests_performed: 104, adsv: 141, sv: -1294468.063, lo: 1181454.517, ho: -620813.239, m_off_t: 1855174.877, m_on_t: 36129.905, m_all_o_s: -1766072.315, csg: 709850.265, lr: -1092417.491"},
    {10, 1010u, "73 98 BD E2", "1010:Script firing started with clock: 1939389922"},
    {11, 1011u, "7E A3 C8 ED 12", "1011:Script firing stopped with clock at: 2747854098, was running: 126"},
    {12, 1012u, "89 AE D3 F8 1D", "1012:became disarmed with clock at: 2933127197, was armed: 137"},
    {13, 1013u, "94 B9 DE 03 28 4D 72 97 BC E1 06 2B 50 75", "1013:Went armed with clock: 3724748877, adaptive firing enabled: 185, adaptive firing capacity: 148, adaptive firing material groups: 0____567__ABCD_FGHI_K__N_P__STU_, adaptive firing position groups: 0_2_456_____C_E_GH_J_L___PQ_____"},
    {14, 1014u, "9F C4 E9 0E 33 58 7D A2 C7 EC 11 36 5B 80 A5 CA EF 14 39 5E 83 A8 CD F2 17 3C 61 86 AB D0 F5 1A 3F", "1014:Load test result, performed: 159, battery amps: -789243.329, vu: -991359.437, vl: 1484628.679, vd: -334416.293, a: -2136618.257, rl: 339304.067, if: -1462898.153, rb: 1013024.427"},
    {15, 1015u, "AA CF F4 19 3E 63 88 AD D2 F7 1C 41 66 8B B0 D5 FA 1F 44 69 8E B3 D8 FD 22 47 6C 91 B6", "1015:cue_tests_performed: 170, cue test result for: 207, m_off: -199672.221, m_on: -2001874.185, cv: 474048.139, vrefv: -1328154.081, it: 1147768.499, if: -654499.257, f: 108, result: Result undetermined, ohms: -2823.4"},
    {16, 1016u, "B5 DA FF 24 49 6E 93 B8 DD 02", "1016:Battery test count: 181, result: UNKNOWN BATTERY RESULT, type: UNKNOWN BATTERY TYPE, adsv: 36, load_test_performed: 73, supply_volts: -1816601.342, load_test_amps: 110"},
    {17, 1017u, "", "1017:Radio chipset initialisation timed out."},
    {18, 1018u, "", "1018:Radio chipset reset."},
    {19, 1019u, "", "1019:Radio chipset: Overflow."},
    {20, 1020u, "", "1020:Radio chipset: Framing error."},
    {21, 1021u, "EC", "1021:Radio chipset: Data overflow"},
    {22, 1022u, "", "1022:Radio chipset: RX idle/clear."},
    {23, 1023u, "02 27", "1023:Radio chipset: TX retry for id: 39, retries remain: 2"},
    {24, 1024u, "0D", "1024:Radio chipset: unexpected tag: 0D"},
    {25, 1025u, "", "1025:Comms: rx bad length"},
    {26, 1026u, "", "1026:Comms: rx bad crc"},
    {27, 1027u, "2E", "1027:Radio chipset: control tx timeout: 46"},
    {28, 1028u, "39", "1028:Radio chipset: control tx nack: 57"},
    {29, 1029u, "", "1029:Radio chipset: Initialisation complete."},
    {30, 1030u, "", "1030:Transmit buffer too large"},
    {31, 1031u, "", "1031:UNIT ARMED REMOTELY"},
    {32, 1032u, "", "1032:UNIT ARMED LOCALLY"},
    {33, 1033u, "", "1033:UNIT DISARMED MANUALLY"},
    {34, 1034u, "", "1034:UNIT DISARMED AUTOMATICALLY"},
    {35, 1035u, "", "1035:Unit JOIN operation begins."},
    {36, 1036u, "91", "1036:UNKNOWN JOIN ABORT REASON CODE"},
    {37, 1037u, "9C", "1037:Unit JOIN result: Unknown code - contact Dornhal: 156"},
    {38, 1038u, "A7 CC", "1038:ARM Unlock Key switch change: UNLOCKED, changes: 204"},
    {39, 1039u, "B2 D7", "1039:Radio security key write, id: 178, result: 215"},
    {40, 1040u, "BD E2 07 2C 51 76 9B C0 E5", "1040:Group update, type: 189, material_assignments: 0___4_6___AB_D__GHI______P___TUV, position_assignments: 0_2__567______EFGH_JK__N_PQ_STU_"},
    {41, 1041u, "C8 ED 12 37 5C 81 A6 CB F0 15 3A", "1041:OLD Manual schedule entry was dropped when going armed for cue: UNKNOWN CUE NUMBER: 237, ei: 18, clock_time: 928809382, adapted_time: 3421508922"},
    {42, 1042u, "D3 F8 1D 42 67 8C B1 D6 FB 20 45 6A 8F B4 D9 FE 23 48 6D 92 B7 DC 01 26 4B 70 95", "1042:Clock updates:54264, cmck: 490891148, sr: 177, sck: 3606782021, csck: 1787802841, cd: 2461522945, ce: 642478229, ad: 4263725165"},
    {43, 1043u, "DE", "1043:Password change attempted, result: Password not changed / existing password mismatch"},
    {44, 1044u, "E9 0E 33", "1044:ARM Unlock setting changed, result: Password mismatch, Before: 14, After: 51"},
    {1, 77u, "01 00 03 00 00 30 39 80 41", "77:Uptime init, unit type: BRANNOCK, version: 3, serial: 12345, reset_cause_str: 00008041[A Trap Conflict Reset has occurred][A software reset was performed][Power cycle]"},  // unit type and reset causes
    {2, 5u, "00 3C 0C 00 7B", "5:Uptime minutes: 60, ssv: 12, sv: 12.3"},  // 1dp positive
    {2, 5u, "00 3C 0C FF F6", "5:Uptime minutes: 60, ssv: 12, sv: -1"},  // 1dp negative
    {2, 5u, "00 3C 0C 00 7B 00", "5:Unhandled log type: LOG_TYPE_UPTIME, update your application."},  // too long
    {3, 9u, "00 00 30 39 01 01 00 00 00 03 E8", "9:ON Manual schedule entry added for cue: 1, occurs at: 1000 milliseconds, clock_time: 12345"},  // manual ON, cue 1
    {3, 9u, "00 00 00 01 00 00 14 00 00 00 01", "9:OFF Script schedule entry added for cue: UNKNOWN CUE NUMBER: 20, occurs at: 1 milliseconds, clock_time: 1"},  // script OFF, unknown cue
    {6, 1u, "00 09", "1:Adaptive firing mode now: DISABLED"},  // disabled
    {6, 1u, "01 09", "1:Adaptive firing mode now: ENABLED, Capacity: 9"},  // enabled
    {8, 3u, "01 02 03 01 01 04 05 00 00 00 07 00 00 05 DC 00 00 00 09 00 00 03 E8 00 00 00 01 80 00 00 00 00 00 00 03 FF FF FF FF 00 0A 00 7B", "3:ON Manual schedule entry was actioned for cue: 3, ei: 3, is_on: 1, adaptive_limit: 4, adaptive_load: 5, clock_time: 7, sched_orig_time: 4294966796, adaptive_discretion: 1500, adaptive_discretion_fwd: 9, adapted_time: 1000, Material Assigned groups: 01______________________________, Position Assigned groups: 0123456789ABCDEFGHIJKLMNOPQRSTUV, Material Enabled groups: 0_______________________________, Position Enabled groups: _______________________________V, Cue was turned on: 1, cue states: a, av: 12.3"},  // sched_orig_time wraps
    {15, 4u, "46 6B 90 B5 DA FF 24 49 6E 93 B8 DD 02 27 4C 71 96 BB E0 05 2A 4F 74 99 BE E3 80 2D 52", "4:cue_tests_performed: 70, cue test result for: 107, m_off: -1867130.113, m_on: 608792.211, cv: -1193475.545, vrefv: 1282512.571, it: -536532.401, if: 1956232.931, f: 128, result: Invalid, ohms: 1160.2"},  // result word 80
    {15, 4u, "46 6B 90 B5 DA FF 24 49 6E 93 B8 DD 02 27 4C 71 96 BB E0 05 2A 4F 74 99 BE E3 87 2D 52", "4:cue_tests_performed: 70, cue test result for: 107, m_off: -1867130.113, m_on: 608792.211, cv: -1193475.545, vrefv: 1282512.571, it: -536532.401, if: 1956232.931, f: 135, result: Invalid, ohms: 1160.2"},  // result word 87
    {15, 4u, "46 6B 90 B5 DA FF 24 49 6E 93 B8 DD 02 27 4C 71 96 BB E0 05 2A 4F 74 99 BE E3 07 2D 52", "4:cue_tests_performed: 70, cue test result for: 107, m_off: -1867130.113, m_on: 608792.211, cv: -1193475.545, vrefv: 1282512.571, it: -536532.401, if: 1956232.931, f: 7, result: SWITCH FAULT, ohms: 1160.2"},  // result word 07
    {15, 4u, "46 6B 90 B5 DA FF 24 49 6E 93 B8 DD 02 27 4C 71 96 BB E0 05 2A 4F 74 99 BE E3 02 2D 52", "4:cue_tests_performed: 70, cue test result for: 107, m_off: -1867130.113, m_on: 608792.211, cv: -1193475.545, vrefv: 1282512.571, it: -536532.401, if: 1956232.931, f: 2, result: High, ohms: 1160.2"},  // result word 02
    {15, 4u, "46 6B 90 B5 DA FF 24 49 6E 93 B8 DD 02 27 4C 71 96 BB E0 05 2A 4F 74 99 BE E3 01 2D 52", "4:cue_tests_performed: 70, cue test result for: 107, m_off: -1867130.113, m_on: 608792.211, cv: -1193475.545, vrefv: 1282512.571, it: -536532.401, if: 1956232.931, f: 1, result: Okay, ohms: 1160.2"},  // result word 01
    {15, 4u, "46 6B 90 B5 DA FF 24 49 6E 93 B8 DD 02 27 4C 71 96 BB E0 05 2A 4F 74 99 BE E3 00 2D 52", "4:cue_tests_performed: 70, cue test result for: 107, m_off: -1867130.113, m_on: 608792.211, cv: -1193475.545, vrefv: 1282512.571, it: -536532.401, if: 1956232.931, f: 0, result: Low, ohms: 1160.2"},  // result word 00
    {15, 4u, "46 6B 90 B5 DA FF 24 49 6E 93 B8 DD 02 27 4C 71 96 BB E0 05 2A 4F 74 99 BE E3 03 2D 52", "4:cue_tests_performed: 70, cue test result for: 107, m_off: -1867130.113, m_on: 608792.211, cv: -1193475.545, vrefv: 1282512.571, it: -536532.401, if: 1956232.931, f: 3, result: Result undetermined, ohms: 1160.2"},  // result word 03
    {15, 4u, "46 6B 90 B5 DA FF 24 49 6E 93 B8 DD 02 27 4C 71 96 BB E0 05 2A 4F 74 99 BE E3 06 2D 52", "4:cue_tests_performed: 70, cue test result for: 107, m_off: -1867130.113, m_on: 608792.211, cv: -1193475.545, vrefv: 1282512.571, it: -536532.401, if: 1956232.931, f: 6, result: Result undetermined, ohms: 1160.2"},  // result word 06
    {16, 6u, "01 03 00 32 01 02 00 00 30 39", "6:Battery test count: 1, result: GOOD, type: 12V SLA, adsv: 50, load_test_performed: 1, supply_volts: 12.345, load_test_amps: 2"},  // short battery
    {16, 6u, "01 03 00 32 01 02 00 00 30 39 09", "6:Battery test count: 1, result: GOOD, type: 12V SLA, adsv: 50, load_test_performed: 1, supply_volts: 12.345, load_test_amps: 2"},  // 11 bytes still short
    {16, 6u, "01 03 00 32 01 02 00 00 30 39 04 02", "6:Battery test count: 1, result: GOOD, type: 12V SLA, adsv: 50, load_test_performed: 1, supply_volts: 12.345, load_test_amps: 2, load_test_result: EXCELLENT, voltage_result: POOR"},  // long battery
    {16, 6u, "01 03 00 32 01 02 00 00 30 39 04 02 07", "6:Battery test count: 1, result: GOOD, type: 12V SLA, adsv: 50, load_test_performed: 1, supply_volts: 12.345, load_test_amps: 2, load_test_result: EXCELLENT, voltage_result: POOR"},  // 13 bytes long
    {16, 6u, "01 03 00 32 01 02 00 00 30", "6:Unhandled log type: LOG_TYPE_BATTERY_TEST_RESULTS, update your application."},  // 9 bytes unhandled
    {21, 1u, "00", "1:Radio chipset: Command overflow"},  // command overflow
    {21, 1u, "01", "1:Radio chipset: Data overflow"},  // data overflow
    {24, 1u, "0A", "1:Radio chipset: unexpected tag: 0A"},  // tag hex
    {36, 1u, "02", "1:Join failed: unable to issue join command"},  // abort reason
    {36, 1u, "09", "1:UNKNOWN JOIN ABORT REASON CODE"},  // unknown abort
    {37, 1u, "03", "1:Unit JOIN result: Successfully shared key and address to unit"},  // join result
    {37, 1u, "41", "1:Unit JOIN result: Join in progress"},  // join in progress
    {38, 1u, "01 04", "1:ARM Unlock Key switch change: UNLOCKED, changes: 4"},  // unlocked
    {38, 1u, "00 04", "1:ARM Unlock Key switch change: LOCKED, changes: 4"},  // locked
    {42, 2u, "D3 F8 1D 42 67 8C B1 D6 FB 20 45 6A 8F B4 D9 FE 23 48 6D 92 B7 DC 01 26 4B 70 95 BA DF 04 29 4E 73 98 BD", "2:Clock updates:54264, mc: 1316198589, cmc: 490891148, ocmt: -1159789527, sr: 177, sc: 3606782021, csc: 1787802841, mcd: 2461522945, rd: 642478229, ad: 4263725165"},  // clock 35
    {42, 2u, "D3 F8 1D 42 67 8C B1 D6 FB 20 45 6A 8F B4 D9 FE 23 48 6D 92 B7 DC 01 26 4B 70 95 BA DF 04", "2:Unhandled log type: LOG_TYPE_CUEFIRE_CLOCK_UPDATE, update your application."},  // clock 30 unhandled
    {43, 1u, "01 05 05", "1:Password change attempted, result: Password not changed / existing password mismatch"},  // mismatch
    {43, 1u, "00", "1:Password change attempted, result: Password changed"},  // changed
    {44, 1u, "01 00 01", "1:ARM Unlock setting changed, result: Password mismatch, Before: 0, After: 1"},  // password mismatch
    {44, 1u, "00 01 00 09", "1:ARM Unlock setting changed, result: Setting changed, Before: 1, After: 0"},  // changed
    {18, 256u, "", "256:Radio chipset reset."},  // worked
    {45, 33u, "01 02", "33:Unhandled log type: 45, update your application."},  // type past the table
    {200, 33u, "", "33:Unhandled log type: 200, update your application."},  // type far past the table
    {7, 1u, "01 02 03 04", "1:Radio did not appear to wake: reset."},  // any length
};

// Runs once per row of decode_cases. Some rows pin values that are worked out and not stored. In
// type 8, sched_orig_time is adapted_time less adaptive_discretion in unsigned 32-bit arithmetic:
// 1000 - 1500 wraps to 4294966796. In type 15 the result word 87 reads Invalid although 07 alone
// reads SWITCH FAULT, so the low bits do not decide once 80 is set. In type 1 the reset word 80 41
// has bits 15, 6 and 0 set and gives three causes, highest bit first.
class UnitLogDecodeTest : public ::testing::TestWithParam<decode_case> {};

TEST_P(UnitLogDecodeTest, GivesTicksColonAndTheTypesText)
{
    const decode_case& c = GetParam();
    const byte_vector data = hex_bytes(c.data_hex);
    // The log number 42 is arbitrary, since the decoded text does not show it. The cast is
    // lossless for the rows as they stand, the highest type being 200; a row above 255 would
    // silently test another type.
    const byte_vector record = log_record_body(42, static_cast<std::uint8_t>(c.type), c.ticks, data);
    // The decoder takes the record as base64, the form in which log entries keep their data. The
    // type is added to the message because the generated test names carry just the row's index.
    EXPECT_EQ(unit_log::log_decode_description(base64::encode(record)), c.expected) << "type " << c.type;
}

// A row added to the table becomes a test of its own without any change here, and a failing row
// does not keep the others from running.
INSTANTIATE_TEST_SUITE_P(AllTypes, UnitLogDecodeTest, ::testing::ValuesIn(decode_cases));

// Guards the table and the enum against drifting apart: a type added to the enum without a row
// above leaves its flag unset and the count falls short.
TEST(UnitLogDecode, EveryTypeHasARowAndANameInOrder)
{
    std::vector<bool> seen(log_type_count, false);
    for (const auto& c : decode_cases) {
        // The rows for types 45 and 200 lie past the table on purpose and must be left out, or
        // they would index beyond the end of seen.
        if (c.type < static_cast<int>(log_type_count)) {
            seen[static_cast<std::size_t>(c.type)] = true;
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(log_type_count));
    // The first, one middle and the last type are checked. A name left out of the list or added
    // twice shifts those after it, so at least the last comparison would fail.
    EXPECT_EQ(log_type_names[LOG_TYPE_DROPPED], "LOG_TYPE_DROPPED");
    EXPECT_EQ(log_type_names[LOG_TYPE_HUMPRO_RESET], "LOG_TYPE_HUMPRO_RESET");
    EXPECT_EQ(log_type_names[LOG_TYPE_APP_ARM_UNLOCK_CHANGED], "LOG_TYPE_APP_ARM_UNLOCK_CHANGED");
    EXPECT_EQ(LOG_TYPE_APP_ARM_UNLOCK_CHANGED, 44);
}

TEST(UnitLogDecode, ShortOrNonBase64InputGivesTheEmptyText)
{
    EXPECT_EQ(unit_log::log_decode_description(""), "");
    // Eleven bytes are one short of the smallest record. The text is empty here, and not the
    // "Unhandled log type" line, because there is no complete record from which to read a type.
    EXPECT_EQ(unit_log::log_decode_description(base64::encode(byte_vector(11, 0))), "");
    EXPECT_EQ(unit_log::log_decode_description("not base64 at all!"), "");
    // Twelve bytes is a record without data: any-length types decode.
    const byte_vector bare = log_record_body(1, LOG_TYPE_HUMPRO_RESET, 5213, {});
    EXPECT_EQ(unit_log::log_decode_description(base64::encode(bare)), "5213:Radio chipset reset.");
}

// Scanner: bytes as stored in the log region, fed through log_data_merge.
class UnitLogScanTest : public ::testing::Test {
protected:
    // Has to come before the log, which is built from it. The log is for unit type 1 with serial
    // number 77; merging stored bytes, unlike merging a file's content, involves no check of
    // either.
    debug_log dbg;
    unit_log log{dbg, 1, "BRANNOCK", 77};

    // Gives the log numbers in the order in which the log holds them, without sorting, so that the
    // tests check the order of arrival as well as the contents.
    std::vector<std::uint32_t> numbers() const
    {
        std::vector<std::uint32_t> out;
        for (const auto& entry : log.log_entries()) {
            out.push_back(entry.log_number);
        }
        return out;
    }
};

TEST_F(UnitLogScanTest, WorkedRecordGivesLogNumberTicksAndText)
{
    // The FF marks the start and is no part of the record. Then come the number 00 00 00 07, the
    // type 12, which is 18 in decimal, and the ticks 00 00 01 00, which is 256. The last three
    // bytes complete the twelve that a record without data takes.
    log.log_data_merge(hex_bytes("FF 00 00 00 07 12 00 00 01 00 00 54 75"));
    const auto entries = log.log_entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].log_number, 7u);
    EXPECT_EQ(entries[0].system_ticks, 256u);
    EXPECT_EQ(entries[0].log_description, "256:Radio chipset reset.");
    // The entry keeps the whole record, trailing bytes included but without the start mark, so
    // that it can be decoded again later.
    EXPECT_EQ(base64::decode(entries[0].log_data), hex_bytes("00 00 00 07 12 00 00 01 00 00 54 75"));
    EXPECT_FALSE(entries[0].download_date.empty());
}

TEST_F(UnitLogScanTest, EscapedBytesAreReadBackAndFeFfStartsANewRecord)
{
    // Data FF FE: stored as FE 01 FE 00; the CRC is over the unescaped bytes.
    const byte_vector data{0xFF, 0xFE};
    // The number 0xFEFF puts both special bytes into the header as well, so escaping is tried
    // outside the data too.
    const byte_vector body = log_record_body(0xFEFF, LOG_TYPE_HUMPRO_TX_RETRY, 9, data);
    const byte_vector stored = stored_log_record(body);
    const byte_vector escaped_ff{0xFE, 0x01};
    const byte_vector escaped_fe{0xFE, 0x00};
    // These two checks are about the test's own input: if the stored bytes held no escapes, the
    // rest would pass without having tried any.
    ASSERT_NE(std::search(stored.begin(), stored.end(), escaped_ff.begin(), escaped_ff.end()), stored.end());
    ASSERT_NE(std::search(stored.begin(), stored.end(), escaped_fe.begin(), escaped_fe.end()), stored.end());
    log.log_data_merge(stored);
    ASSERT_EQ(numbers(), (std::vector<std::uint32_t>{0xFEFF}));
    // The data FF FE reads as 255 retries and id 254. An escape left in place would shift or
    // change these numbers.
    EXPECT_EQ(log.log_entries()[0].log_description, "9:Radio chipset: TX retry for id: 254, retries remain: 255");
    // The kept data is the unescaped record, not the stored bytes, so it equals the body the test
    // started from.
    EXPECT_EQ(base64::decode(log.log_entries()[0].log_data), body);

    // A record cut by FE FF: the escape is dropped and the FF starts the next record.
    byte_vector cut = stored_log_record(1, LOG_TYPE_HUMPRO_RESET, 1);
    // Six bytes are the start mark, the four number bytes and the type, so the record breaks off
    // before its ticks. The lone FE then meets the FF that opens record 2. Record 1 must not
    // appear, and 0xFEFF is still there from the first half of the test.
    cut.resize(6);
    cut.push_back(0xFE);
    const byte_vector next = stored_log_record(2, LOG_TYPE_HUMPRO_RESET, 2);
    cut.insert(cut.end(), next.begin(), next.end());
    log.log_data_merge(cut);
    EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{0xFEFF, 2}));
}

TEST_F(UnitLogScanTest, BadCrcIsDroppedAndTheNextRecordIsTaken)
{
    byte_vector bytes = stored_log_record(3, LOG_TYPE_HUMPRO_RESET, 1);
    // Index 0 is the start mark, 1 to 4 are the number, 5 is the type and 6 is the highest tick
    // byte. Flipping its lowest bit turns 0 into 1, which needs no escaping, so the record keeps
    // its length and only the CRC no longer matches.
    bytes[6] ^= 0x01;  // a tick byte
    const byte_vector good = stored_log_record(4, LOG_TYPE_HUMPRO_OERR, 2);
    bytes.insert(bytes.end(), good.begin(), good.end());
    log.log_data_merge(bytes);
    EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{4}));
}

TEST_F(UnitLogScanTest, RecordTooLongForTheBufferNeverCompletes)
{
    // The two lengths sit on either side of the limit: with the twelve bytes a record has besides
    // its data, 251 makes 263 bytes and is taken, while 252 makes 264 and is not. The value 0x11
    // needs no escaping, so the stored length cannot blur the limit.
    const byte_vector data(252, 0x11);
    byte_vector bytes = stored_log_record(5, LOG_TYPE_CUEFIRE_SCHED_CLEAR, 1, data);
    const byte_vector fits = stored_log_record(6, LOG_TYPE_CUEFIRE_SCHED_CLEAR, 1, byte_vector(251, 0x11));
    bytes.insert(bytes.end(), fits.begin(), fits.end());
    // A start mark with nothing after it opens a further record, which must add no entry.
    bytes.push_back(0xFF);
    log.log_data_merge(bytes);
    EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{6}));
}

TEST_F(UnitLogScanTest, KnownNumbersAreSkippedAndBytesBeforeAStartAreIgnored)
{
    // None of these bytes is FF, so the scanner has not yet seen a start and has to pass over
    // them.
    byte_vector bytes{0x12, 0x34, 0x00};
    // The second 10 is a repeat within one call; merging the same bytes again below makes all of
    // them repeats across calls. The log number alone identifies a record, and the entry that came
    // first stays.
    for (const std::uint32_t n : {10u, 11u, 10u}) {
        const byte_vector record = stored_log_record(n, LOG_TYPE_HUMPRO_RESET, n);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    log.log_data_merge(bytes);
    log.log_data_merge(bytes);
    EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{10, 11}));
}

TEST_F(UnitLogScanTest, RecordSplitAcrossCallsCompletes)
{
    const byte_vector record = stored_log_record(12, LOG_TYPE_UPTIME, 3, hex_bytes("00 3C 0C 00 7B"));
    // The first seven bytes end inside the ticks: the start mark, four number bytes, the type and
    // one tick byte. The scanner has to keep this partial record in the log object between calls,
    // and no entry may show until the rest has arrived.
    log.log_data_merge(std::span(record).first(7));
    EXPECT_TRUE(log.log_entries().empty());
    log.log_data_merge(std::span(record).subspan(7));
    ASSERT_EQ(numbers(), (std::vector<std::uint32_t>{12}));
    EXPECT_EQ(log.log_entries()[0].log_description, "3:Uptime minutes: 60, ssv: 12, sv: 12.3");
}

}  // namespace
}  // namespace Skorvan
