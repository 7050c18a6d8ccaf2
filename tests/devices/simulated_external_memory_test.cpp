// The simulated units' external memory, served through a unit's handlers without a link: the
// firmware update and the log tests rely on what it answers.
#include "support/unit_simulator/simulated_external_memory.h"
#include "support/unit_simulator/simulated_firing_unit.h"

#include "model/crc32.h"

#include <gtest/gtest.h>

namespace Skorvan::testing {
namespace {

sim_frames::unit_frame request(std::uint8_t type, byte_vector payload)
{
    // False marks a request, where a reply carries true. The 5 is the address the fixture gives
    // its unit, and the 1 is the frame id.
    return sim_frames::unit_frame{false, type, 5, 1, std::move(payload)};
}

class SimulatedExternalMemoryTest : public ::testing::Test {
protected:
    simulated_firing_unit unit{5};
    // Must stay below the unit: members are initialised in declaration order, and attach needs a
    // constructed unit.
    std::shared_ptr<simulated_external_memory> memory = simulated_external_memory::attach(unit);

    std::optional<byte_vector> ask(std::uint8_t type, byte_vector payload) { return unit.handle(request(type, std::move(payload))); }
};

TEST_F(SimulatedExternalMemoryTest, CrcOfARegionMatchesTheImageChecksum)
{
    const byte_vector digits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(sim_crc32(digits), 0xD202D277u);
    memory->write(0, digits);
    // The request holds a four-byte address and a four-byte length, high byte first; the reply is
    // status 0 followed by the CRC in the same byte order.
    EXPECT_EQ(ask(sim_packet::eeprom_external_crc_region, {0, 0, 0, 0, 0, 0, 0, 9}),
              (byte_vector{0, 0xD2, 0x02, 0xD2, 0x77}));
    const byte_vector erased(0x300, 0xFF);
    EXPECT_EQ(memory->crc32_of(0x1000, erased.size()), crc32::compute(erased));

    // Corruption moves the CRC by one, so its last byte 0x77 becomes 0x78, while the status stays
    // 0: only comparing the checksum reveals it.
    memory->set_corrupt_crc(true);
    EXPECT_EQ(ask(sim_packet::eeprom_external_crc_region, {0, 0, 0, 0, 0, 0, 0, 9}),
              (byte_vector{0, 0xD2, 0x02, 0xD2, 0x78}));
    // With the length missing the status is 3, and the four CRC bytes are still sent, as zeros.
    EXPECT_EQ(ask(sim_packet::eeprom_external_crc_region, {0, 0, 0, 0}), (byte_vector{3, 0, 0, 0, 0}));
}

TEST_F(SimulatedExternalMemoryTest, WriteErasesFirstThenStoresAndRefusesWhatDoesNotFit)
{
    memory->fill(0x100, 0x10, 0x00);
    std::vector<sim_memory_write> seen;
    memory->on_write([&](const sim_memory_write& write) { seen.push_back(write); });
    // Address 0x100, two bytes, erase 8.
    EXPECT_EQ(ask(sim_packet::eeprom_external_write, {0, 0, 1, 0, 0, 2, 0, 0, 0, 8, 0xAB, 0xCD}), byte_vector{0});
    // The two data bytes, then six erased ones up to the erase length of 8, then two zeros left
    // from the fill, which the erase did not touch.
    EXPECT_EQ(memory->read(0x100, 10), (byte_vector{0xAB, 0xCD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].erase_length, 8u);

    EXPECT_EQ(ask(sim_packet::eeprom_external_write, {0, 0x04, 0, 0, 0, 1, 0, 0, 0, 1, 0xAB}), byte_vector{3});  // past the end
    EXPECT_EQ(ask(sim_packet::eeprom_external_write, {0, 0, 1, 0, 0, 3, 0, 0, 0, 0, 0xAB}), byte_vector{3});     // short data
    // The first byte at 0x3FFFF would fit, but the second falls on 0x40000, the address refused
    // above.
    EXPECT_EQ(ask(sim_packet::eeprom_external_read, {0, 0x03, 0xFF, 0xFF, 0, 2}), byte_vector{3});
    EXPECT_EQ(ask(sim_packet::eeprom_external_read, {0, 0, 1, 0, 0, 2}), (byte_vector{0, 0xAB, 0xCD}));
    // The observer hears accepted writes only, so the two refused ones left no entry.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(SimulatedExternalMemoryTest, ScriptedRepliesComeFirstInOrder)
{
    memory->script(sim_packet::eeprom_external_read, {sim_memory_reply::status(1), sim_memory_reply::silence()});
    EXPECT_EQ(ask(sim_packet::eeprom_external_read, {0, 0, 0, 0, 0, 1}), byte_vector{1});
    // Silence is no reply at all, which differs from a reply with an empty payload.
    EXPECT_EQ(ask(sim_packet::eeprom_external_read, {0, 0, 0, 0, 0, 1}), std::nullopt);
    EXPECT_EQ(ask(sim_packet::eeprom_external_read, {0, 0, 0, 0, 0, 1}), (byte_vector{0, 0xFF}));
    memory->set_persistent_status(sim_packet::eeprom_external_write, 4);
    EXPECT_EQ(ask(sim_packet::eeprom_external_write, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), byte_vector{4});
    // Scripted and silent answers count as requests too.
    EXPECT_EQ(memory->requests(sim_packet::eeprom_external_read), 3u);
    EXPECT_TRUE(memory->writes().empty());
}

}  // namespace
}  // namespace Skorvan::testing
