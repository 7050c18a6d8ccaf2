/*
 * Pins the two checksum functions to known results, so that a change to a table, a starting value
 * or the byte order shows up. A parameterized test feeds each input to both functions, and two
 * further tests cover only the 16-bit one: its first table entries and how a message checks
 * itself.
 */
#include "model/crc16.h"
#include "model/crc32.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

struct check_value {
    std::string_view name;
    std::string_view input;
    std::uint16_t crc16;
    std::uint32_t crc32;
};

class ChecksumCheckValues : public ::testing::TestWithParam<check_value> {};

TEST_P(ChecksumCheckValues, MatchPublishedValues)
{
    const auto input = bytes_of(GetParam().input);
    EXPECT_EQ(crc16::compute(input), GetParam().crc16);
    EXPECT_EQ(crc32::compute(input), GetParam().crc32);
}

INSTANTIATE_TEST_SUITE_P(Table, ChecksumCheckValues,
                         ::testing::Values(check_value{"digits_1_to_9", "123456789", 0x374B, 0xD202D277},
                                           check_value{"abc", "abc", 0x4957, 0x359A672F},
                                           check_value{"empty", "", 0xFFFF, 0xFFFFFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

// The usual Modbus entry 1 is 0xC0C1; here its bytes are exchanged, giving 0xC1C0.
TEST(Crc16, TableIsByteSwappedModbus)
{
    EXPECT_EQ(crc16::crc16_table[0], 0x0000);
    EXPECT_EQ(crc16::crc16_table[1], 0xC1C0);
    EXPECT_EQ(crc16::crc16_table[2], 0x81C1);
}

// For "123456789" the register is 0x374B, so 0x37 and then 0x4B are appended.
TEST(Crc16, DataFollowedByItsRegisterHighThenLowGivesZero)
{
    for (const auto text : {"123456789", "abc", "x", "\x55\x01\x02"}) {
        auto data = bytes_of(text);
        const std::uint16_t reg = crc16::compute(data);
        data.push_back(static_cast<std::uint8_t>(reg >> 8));
        data.push_back(static_cast<std::uint8_t>(reg & 0xFF));
        EXPECT_EQ(crc16::compute(data), 0) << text;
    }
}

}  // namespace
}  // namespace Skorvan
