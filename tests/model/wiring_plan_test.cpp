/*
 * Tests how a wiring connection is compared with a cue, how it announces and restores its values,
 * and how a firing unit hands out its terminals. The fixture builds a cue and copies each compared
 * value into a connection, so the two match until a test changes one side. The firing-unit tests
 * then follow the cycle of finding a free terminal, using it and releasing it, and check that the
 * free count and the per-terminal states agree.
 */
#include "model/cue.h"
#include "model/wiring_connection.h"
#include "model/wiring_firing_unit_quellix.h"

#include "support/property_change_recorder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using Skorvan::testing::property_change_recorder;
using texts = std::vector<std::string>;

// A wired cue and a connection made from it.
class WiringMatch : public ::testing::Test {
protected:
    // The cue is set up first, because the connection is filled from the values the cue, position
    // and material report. Any value left out of the second half could make the starting match
    // fail.
    WiringMatch()
    {
        where->set_position_name("Left");
        where->set_wiring_group_custom("Rack A");
        material->set_guid("g-1");
        material->set_part_number("PN-1");
        material->set_calibre(75.0);
        material->set_shots(1.0);
        material->set_type("Shell");
        material->set_description("Red peony");
        material->set_label_description(std::nullopt);
        wired.set_material(material);
        wired.set_position(where);
        wired.set_angle(72.5);

        connection.set_wiring_group(where->wiring_group());
        connection.set_position_name(where->position_name());
        connection.set_angle(wired.angle());
        connection.set_material_guid(material->guid());
        connection.set_material_part_number(material->part_number());
        connection.set_material_calibre(material->calibre());
        connection.set_material_shots(material->shots());
        connection.set_material_type(material->type());
        connection.set_material_description(material->description());
        connection.set_material_label_description(material->label_description());
    }

    // Position and material are shared with the cue, so a test that changes them here changes what
    // the cue reports without assigning them again.
    std::shared_ptr<position> where = std::make_shared<position>();
    std::shared_ptr<material_item> material = std::make_shared<material_item>();
    cue wired;
    wiring_connection connection;
};

TEST_F(WiringMatch, MatchesTheCueItWasMadeFor)
{
    EXPECT_TRUE(connection.matches(wired));
}

TEST_F(WiringMatch, AnyDifferenceBreaksTheMatch)
{
    // Angles are compared without a tolerance: a difference of 0.0001 is enough to break the
    // match.
    wired.set_angle(72.5001);
    EXPECT_FALSE(connection.matches(wired));
    // Each change is undone before the next one, so every failed match has a single cause.
    wired.set_angle(72.5);

    where->set_wiring_group_custom("Rack B");
    EXPECT_FALSE(connection.matches(wired));
    where->set_wiring_group_custom("Rack A");

    material->set_label_description(std::string());  // absent and empty differ
    EXPECT_FALSE(connection.matches(wired));
    material->set_label_description(std::nullopt);

    // Text is compared with regard to case.
    material->set_description("red peony");
    EXPECT_FALSE(connection.matches(wired));
    material->set_description("Red peony");
    // With all values restored the match must return, which shows that none of the earlier
    // failures came from a change left behind.
    EXPECT_TRUE(connection.matches(wired));

    // A cue with no position or material assigned is a valid argument and simply does not match.
    EXPECT_FALSE(connection.matches(cue()));
}

TEST(WiringConnection, DisplaysAreOneBased)
{
    wiring_connection c;
    c.set_firing_address(0);
    c.set_cue_terminal(15);
    EXPECT_EQ(c.firing_address_display(), 1);
    EXPECT_EQ(c.cue_terminal_display(), 16);
    c.set_firing_address(std::numeric_limits<std::uint16_t>::max());
    EXPECT_EQ(c.firing_address_display(), 0);  // 16-bit arithmetic
    EXPECT_EQ(c.printed_state(), "NO");
    c.set_printed(true);
    EXPECT_EQ(c.printed_state(), "YES");
}

TEST(WiringConnection, SettersAnnounceTheirDerivedNames)
{
    wiring_connection c;
    c.set_angle(120.0);
    // With descriptive angles off, the text is the plain number.
    EXPECT_EQ(c.descriptive_angle(), "120");
    property_change_recorder changes(c);
    c.set_using_descriptive_angles(true);
    c.set_using_descriptive_angles(true);
    c.set_firing_address(3);
    c.set_cue_terminal(2);
    c.set_angle(120.0);
    c.set_printed(true);
    // Each setter announces its own name and then the name derived from it. The repeated flag and
    // the unchanged angle of 120 add nothing.
    EXPECT_EQ(changes.names, (texts{"using_descriptive_angles", "descriptive_angle", "firing_address",
                                    "firing_address_display", "cue_terminal", "cue_terminal_display", "printed", "printed_state"}));
    EXPECT_EQ(c.descriptive_angle(), "RIGHT 60");
}

// A plain record whose member names are the ones the restoring constructor reads, so renaming one
// here breaks the build. Its address and terminal are wider than the 16 bits a connection keeps.
struct saved_connection_record {
    std::optional<std::string> wiring_group;
    std::optional<std::string> position_name;
    double angle = 0.0;
    std::optional<std::string> material_guid;
    std::optional<std::string> material_part_number;
    double material_calibre = 0.0;
    double material_shots = 0.0;
    std::optional<std::string> material_type;
    std::optional<std::string> material_description;
    std::optional<std::string> material_label_description;
    std::int32_t firing_address = 0;
    std::int32_t cue_terminal = 0;
    bool printed = false;
};

TEST(WiringConnection, RestoresASavedConnection)
{
    saved_connection_record saved;
    saved.wiring_group = "Rack A";
    // An absent position name is restored as empty text, whereas an absent material type stays
    // absent.
    saved.position_name = std::nullopt;
    saved.angle = 45.0;
    saved.material_guid = "g-1";
    saved.firing_address = 0x10005;  // only the low 16 bits are an address
    saved.cue_terminal = 7;
    saved.printed = true;
    // The second argument turns on descriptive angles, which is why 45 reads as LEFT 45 below.
    const wiring_connection c(saved, true);
    EXPECT_EQ(c.wiring_group(), "Rack A");
    EXPECT_EQ(c.position_name(), "");
    EXPECT_EQ(c.material_guid(), "g-1");
    EXPECT_EQ(c.material_type(), std::nullopt);
    EXPECT_EQ(c.firing_address(), 5);
    EXPECT_EQ(c.cue_terminal(), 7);
    EXPECT_TRUE(c.printed());
    EXPECT_EQ(c.descriptive_angle(), "LEFT 45");
}

TEST(WiringFiringUnit, HandsOutTheLowestUnusedTerminal)
{
    wiring_firing_unit_quellix unit;
    EXPECT_EQ(unit.get_cue_count(), 16);
    EXPECT_EQ(unit.get_firing_unit_model(), "QUELLIX");
    EXPECT_EQ(unit.wiring_group, "");
    EXPECT_EQ(unit.unused_count, 16);
    EXPECT_TRUE(unit.is_unused());

    EXPECT_EQ(unit.get_unused_cue(), 0);
    unit.use_cue(0);
    unit.use_cue(1);
    EXPECT_EQ(unit.get_unused_cue(), 2);
    unit.unuse_cue(0);
    // A released terminal is offered again ahead of higher ones that were never used, so the
    // search starts from 0 each time.
    EXPECT_EQ(unit.get_unused_cue(), 0);
    // Terminal 1 is still in use from above and is skipped, so each of the 15 free terminals is
    // used once and the count falls to 0.
    for (std::int32_t terminal = 0; terminal < 16; ++terminal) {
        if (terminal != 1) {
            unit.use_cue(terminal);
        }
    }
    EXPECT_EQ(unit.unused_count, 0);
    // A full unit answers -1 and does not throw, so callers must check the result before using it
    // as a terminal.
    EXPECT_EQ(unit.get_unused_cue(), -1);
    EXPECT_FALSE(unit.is_unused());
}

TEST(WiringFiringUnit, RefusesTerminalsOutsideTheUnitAndReportsABadState)
{
    wiring_firing_unit_quellix unit;
    EXPECT_THROW(unit.use_cue(16), std::out_of_range);
    EXPECT_THROW(unit.use_cue(-1), std::out_of_range);
    // The range check comes before any change, so a refused call leaves the count as it was.
    EXPECT_EQ(unit.unused_count, 16);

    // Writing the states directly bypasses use_cue, so the count still says 16 while no terminal
    // is free.
    for (std::int32_t terminal = 0; terminal < 16; ++terminal) {
        unit.cue_states[static_cast<std::size_t>(terminal)] = true;
    }
    // The message is checked as well as the type, because std::out_of_range is also a
    // std::logic_error and would be caught here too.
    try {
        unit.get_unused_cue();
        FAIL() << "no error for a count that disagrees with the states";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Bad internal cue state");
    }
}

TEST(WiringFiringUnit, AddressDisplayAndGroup)
{
    wiring_firing_unit_quellix unit;
    unit.firing_address = 41;
    EXPECT_EQ(unit.firing_address_display(), 42);
    unit.set_wiring_group("Rack A");
    EXPECT_EQ(unit.wiring_group, "Rack A");
    EXPECT_EQ(unit.firing_unit_model(), "QUELLIX");
}

}  // namespace
}  // namespace Skorvan::DataModels
