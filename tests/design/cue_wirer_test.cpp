// The wiring plan: rewiring keeps what still matches and fills free terminals, restoring places a
// saved plan on units and sets aside what cannot be placed, resetting empties it.
#include "design/cue_wirer.h"

#include "design/wiring_test_cues.h"
#include "model/script_wiring_connection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::cue;
using DataModels::script_wiring_connection;
using DataModels::wiring_connection;
using testing::add_cues;
using testing::wiring_cue;
using testing::wiring_material;
using testing::wiring_position;

// Holds a connection's place as plain ints. The defaulted equality compares both fields and also
// lets whole vectors of places be compared in one expectation.
struct wired_at {
    int address;
    int terminal;
    bool operator==(const wired_at&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup, so it has to stay in the same
// namespace as wired_at. With it a failed comparison prints, for example, (1, 3) instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const wired_at& at)
{
    return out << "(" << at.address << ", " << at.terminal << ")";
}

// One wiring plan with the cues it is made for. The order of the members matters: wiring is built
// from log, and members are initialised in the order of their declaration, so log has to stand
// first.
struct plan {
    debug_log log;
    cue_wirer wiring{log};
    observable_collection<cue> cues;

    // Passes false for the descriptive-angles flag, which most cases do not care about. The result
    // has to be looked at, because rewire reports with false that the addresses ran out.
    bool rewire() { return wiring.rewire(cues, false); }

    // Where the connections made for this cue sit, in plan order.
    std::vector<wired_at> where(const cue& c) const
    {
        // More than one place can come back: two cues alike in everything that matches compares
        // both find both of their connections.
        std::vector<wired_at> found;
        for (const auto& connection : wiring.current_connections) {
            if (connection->matches(c)) {
                found.push_back({connection->firing_address(), connection->cue_terminal()});
            }
        }
        return found;
    }
    // Gives the first matching place only, so it tells cues apart only when they differ in what
    // matches compares. With no match, vector::at throws std::out_of_range and the test fails
    // there instead of reading past the end.
    wired_at at(std::size_t cue_index) const { return where(*cues[cue_index]).at(0); }

    std::vector<int> unit_addresses() const
    {
        std::vector<int> addresses;
        for (const auto& unit : wiring.all_firing_units) {
            addresses.push_back(unit->firing_address);
        }
        return addresses;
    }
    // Returns raw pointers so that comparing two results asks whether the very same connection
    // objects are held in the same order; equal but newly made connections would differ. The
    // pointers own nothing.
    std::vector<wiring_connection*> connections() const
    {
        std::vector<wiring_connection*> held;
        for (const auto& connection : wiring.current_connections) {
            held.push_back(connection.get());
        }
        return held;
    }
};

// The function returns void because the ASSERT macros leave their function with a plain return. A
// failed ASSERT therefore ends its own case only, and the loop goes on with the next one.
struct rewire_case {
    std::string name;
    std::function<void(plan&)> run;
};

TEST(cue_wirer_test, rewire_keeps_what_still_matches_and_fills_the_lowest_free_terminals)
{
    // Shared by the cases through reference captures, so a case that needs another calibre makes
    // its own material instead of changing this one.
    const auto shell = wiring_material("S1");
    const std::vector<rewire_case> cases{
        {"twenty cues at one position fill address 0, then terminals 0 to 3 of address 1",
         [&](plan& p) {
             add_cues(p.cues, wiring_position("Front"), shell, 20);
             ASSERT_TRUE(p.rewire());
             // A unit has 16 terminals, so cue 15 sits at (0, 15), cue 16 opens address 1 at (1,
             // 0) and cue 19 ends at (1, 3).
             for (int i = 0; i < 20; ++i) {
                 EXPECT_EQ(p.at(static_cast<std::size_t>(i)), (wired_at{i / 16, i % 16})) << "cue " << i;
             }
             EXPECT_EQ(p.unit_addresses(), (std::vector<int>{0, 1}));
             // Four of the twenty cues are on the second unit, which leaves 16 - 4 = 12 terminals.
             EXPECT_EQ(p.wiring.all_firing_units[1]->unused_count, 12);
         }},
        {"two wiring groups alternating open addresses 0 and 1 and stay on them",
         [&](plan& p) {
             const auto left = wiring_position("Left");
             const auto right = wiring_position("Right");
             for (int i = 0; i < 10; ++i) {
                 // Even cues go to Left and odd ones to Right, so neither group's cues stand next
                 // to each other in the list. The last argument is the angle, which keeps the cues
                 // distinct.
                 p.cues.add(wiring_cue(i % 2 == 0 ? left : right, shell, i));
             }
             ASSERT_TRUE(p.rewire());
             for (int i = 0; i < 10; ++i) {
                 // A unit serves a single wiring group, so each group fills its own terminals: cue
                 // 7 is the fourth cue of Right and lands at (1, 3).
                 EXPECT_EQ(p.at(static_cast<std::size_t>(i)), (wired_at{i % 2, i / 2})) << "cue " << i;
             }
             EXPECT_EQ(p.wiring.all_firing_units[0]->wiring_group, "Left");
             EXPECT_EQ(p.wiring.all_firing_units[1]->wiring_group, "Right");
         }},
        {"a terminal freed by an obsolete connection is taken by the next new cue",
         [&](plan& p) {
             add_cues(p.cues, wiring_position("Front"), shell, 8);
             ASSERT_TRUE(p.rewire());
             // This copy of the shared pointer keeps the cue alive after remove_at, since its
             // position and its match are still needed below.
             const auto removed = p.cues[5];
             p.cues.remove_at(5);
             // The angle of 100 has to differ from that of the removed cue. An equal cue would
             // match the old connection and keep it, and nothing would become obsolete.
             p.cues.add(wiring_cue(removed->position(), shell, 100));
             ASSERT_TRUE(p.rewire());
             ASSERT_EQ(p.wiring.obsolete_connections.size(), 1U);
             EXPECT_TRUE(p.wiring.obsolete_connections[0]->matches(*removed));
             // The removal moved the old cues 6 and 7 down to 5 and 6, so the new cue has index 7.
             // Terminals 0 to 4, 6 and 7 are kept, which leaves 5 as the lowest free one.
             EXPECT_EQ(p.at(7), (wired_at{0, 5}));
         }},
        {"a unit whose cues all went frees its address for another group",
         [&](plan& p) {
             add_cues(p.cues, wiring_position("A"), shell, 2);
             add_cues(p.cues, wiring_position("B"), shell, 2);
             ASSERT_TRUE(p.rewire());
             ASSERT_EQ(p.unit_addresses(), (std::vector<int>{0, 1}));
             // The second removal also uses index 0 because the list closes up after the first.
             // Both cues of A are then gone, B stands at 0 and 1, and C is added at 2.
             p.cues.remove_at(0);
             p.cues.remove_at(0);
             p.cues.add(wiring_cue(wiring_position("C"), shell, 0));
             ASSERT_TRUE(p.rewire());
             EXPECT_EQ(p.at(0), (wired_at{1, 0})) << "B keeps its unit";
             EXPECT_EQ(p.at(2), (wired_at{0, 0})) << "C takes the freed lowest address";
             EXPECT_EQ(p.wiring.obsolete_connections.size(), 2U);
             // The unit at address 0 was given to C after B already held address 1, yet it comes
             // first: the order follows the address and not the time a unit was taken.
             EXPECT_EQ(p.unit_addresses(), (std::vector<int>{0, 1})) << "units by ascending address";
             EXPECT_EQ(p.wiring.all_firing_units[0]->wiring_group, "C");
         }},
        {"of two identical cues and one connection the earlier keeps it",
         [&](plan& p) {
             const auto front = wiring_position("Front");
             p.cues.add(wiring_cue(front, shell, 45));
             ASSERT_TRUE(p.rewire());
             // Remembers the object itself, because the two connections will be alike in all that
             // matches compares and only their identity and terminal tell them apart.
             const auto* first = p.wiring.current_connections[0].get();
             p.cues.add(wiring_cue(front, shell, 45));
             ASSERT_TRUE(p.rewire());
             ASSERT_EQ(p.wiring.current_connections.size(), 2U);
             EXPECT_EQ(p.wiring.current_connections[0].get(), first);
             // Either cue matches both connections, so asking for the second cue lists both
             // places. That the first connection was kept shows in the pointer comparison above,
             // not here.
             EXPECT_EQ(p.where(*p.cues[1]), (std::vector<wired_at>{{0, 0}, {0, 1}}));
         }},
        {"an unchanged second run keeps every connection and rebuilds the same units",
         [&](plan& p) {
             // The 18 cues of Front take address 0 in full and two terminals of address 1, and
             // Back opens address 2.
             add_cues(p.cues, wiring_position("Front"), shell, 18);
             add_cues(p.cues, wiring_position("Back"), shell, 3);
             ASSERT_TRUE(p.rewire());
             // Addresses and pointers are both taken before the second run: the connections must
             // be the same objects, while for the units only the addresses are compared.
             const auto before = p.connections();
             const auto addresses = p.unit_addresses();
             ASSERT_TRUE(p.rewire());
             EXPECT_EQ(p.connections(), before);
             EXPECT_TRUE(p.wiring.obsolete_connections.empty());
             EXPECT_EQ(p.unit_addresses(), addresses);
             // Terminals of kept connections must be counted again when the units are rebuilt: two
             // are used on the second unit, so 16 - 2 = 14 are free.
             EXPECT_EQ(p.wiring.all_firing_units[1]->unused_count, 14);
         }},
        {"no cues leave every connection obsolete and no units",
         [&](plan& p) {
             add_cues(p.cues, wiring_position("Front"), shell, 3);
             ASSERT_TRUE(p.rewire());
             p.cues.clear();
             // An empty cue list is a valid plan and gives true; false is not used to say that
             // nothing was wired.
             ASSERT_TRUE(p.rewire());
             EXPECT_TRUE(p.wiring.current_connections.empty());
             EXPECT_TRUE(p.wiring.all_firing_units.empty());
             EXPECT_EQ(p.wiring.obsolete_connections.size(), 3U);
         }},
        {"a custom wiring group makes the position's connections obsolete and wires them in the new group",
         [&](plan& p) {
             const auto front = wiring_position("Front");
             add_cues(p.cues, front, shell, 2);
             add_cues(p.cues, wiring_position("Back"), shell, 1);
             ASSERT_TRUE(p.rewire());
             // Both Front cues share this position, so one call changes the group of both. Their
             // connections still carry the old group and no longer match.
             front->set_wiring_group_custom("Rack");
             ASSERT_TRUE(p.rewire());
             EXPECT_EQ(p.wiring.obsolete_connections.size(), 2U);
             // The Front connections have to let go of address 0 before new places are handed out,
             // otherwise Rack would open address 2 behind Back.
             EXPECT_EQ(p.at(0), (wired_at{0, 0})) << "address 0 was freed and is the lowest";
             // The kept connection of Back comes first in the plan and the newly made ones follow
             // it.
             EXPECT_EQ(p.wiring.current_connections.items().back()->wiring_group(), "Rack");
         }},
        {"a changed angle or calibre is wired anew at the lowest free terminal",
         [&](plan& p) {
             const auto front = wiring_position("Front");
             add_cues(p.cues, front, shell, 3);
             ASSERT_TRUE(p.rewire());
             p.cues[0]->set_angle(80);
             // A new material with the same part number and another calibre, so the calibre is
             // what breaks the match. The shared shell stays as it is for the cases after this
             // one.
             auto bigger = wiring_material("S1", 50.0);
             p.cues[2]->set_material(bigger);
             ASSERT_TRUE(p.rewire());
             EXPECT_EQ(p.wiring.obsolete_connections.size(), 2U);
             EXPECT_EQ(p.at(1), (wired_at{0, 1})) << "the unchanged cue keeps its terminal";
             // Terminals 0 and 2 are free once the old connections are obsolete. New places are
             // given in cue order, so cue 0 takes terminal 0 and cue 2 takes terminal 2, the
             // places they had before.
             EXPECT_EQ(p.at(0), (wired_at{0, 0}));
             EXPECT_EQ(p.at(2), (wired_at{0, 2}));
         }},
        {"a cue moved in time keeps its connection",
         [&](plan& p) {
             add_cues(p.cues, wiring_position("Front"), shell, 2);
             ASSERT_TRUE(p.rewire());
             const auto before = p.connections();
             // The time is not part of what a connection is matched by, so rescheduling a cue does
             // not move its wire.
             p.cues[1]->set_cue_time(42.5);
             ASSERT_TRUE(p.rewire());
             EXPECT_EQ(p.connections(), before);
             EXPECT_TRUE(p.wiring.obsolete_connections.empty());
         }},
        {"257 wiring groups run out of addresses and leave the plan as it was",
         [&](plan& p) {
             add_cues(p.cues, wiring_position("Kept"), shell, 1);
             ASSERT_TRUE(p.rewire());
             const auto before = p.connections();
             const auto unit_before = p.wiring.all_firing_units[0].get();
             // The cue behind the Kept connection goes as well. A run that succeeded would make
             // that connection obsolete, so finding it still current below shows that the failed
             // run changed nothing.
             p.cues.clear();
             // Each group needs a unit of its own and addresses run from 0 to 255, so 256 groups
             // fit and the 257th finds no address.
             for (int g = 0; g < 257; ++g) {
                 p.cues.add(wiring_cue(wiring_position("G" + std::to_string(g)), shell, 0));
             }
             EXPECT_FALSE(p.rewire());
             EXPECT_EQ(p.connections(), before);
             EXPECT_TRUE(p.wiring.obsolete_connections.empty());
             ASSERT_EQ(p.wiring.all_firing_units.size(), 1U);
             EXPECT_EQ(p.wiring.all_firing_units[0].get(), unit_before);
             // Removes the last group. The remaining 256 need every address, including the one
             // held for Kept, so this run succeeds only if that unit is given up first.
             p.cues.remove_at(256);
             EXPECT_TRUE(p.rewire()) << "256 groups fit";
             EXPECT_EQ(p.wiring.all_firing_units.size(), 256U);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty plan, so no case depends on the ones before it or on
        // their order.
        plan p;
        c.run(p);
    }
}

TEST(cue_wirer_test, rewire_gives_new_connections_the_cue_and_the_flag_and_leaves_kept_ones_alone)
{
    plan p;
    // Name and wiring group differ here, so a connection that took one for the other would be
    // noticed.
    const auto front = wiring_position("Front", "Rack");
    auto shell = wiring_material("S9", 75.0);
    shell->set_type(std::string("Shell"));
    shell->set_label_description(std::string("Red peony"));
    p.cues.add(wiring_cue(front, shell, 30));
    ASSERT_TRUE(p.wiring.rewire(p.cues, true));
    const auto& made = *p.wiring.current_connections[0];
    EXPECT_EQ(made.position_name(), "Front");
    EXPECT_EQ(made.wiring_group(), "Rack");
    EXPECT_DOUBLE_EQ(made.angle(), 30);
    EXPECT_EQ(made.material_part_number(), std::optional<std::string>("S9"));
    EXPECT_EQ(made.material_guid(), std::optional<std::string>("guid-S9"));
    EXPECT_EQ(made.material_label_description(), std::optional<std::string>("Red peony"));
    EXPECT_DOUBLE_EQ(made.material_calibre(), 75);
    EXPECT_TRUE(made.using_descriptive_angles());
    EXPECT_FALSE(made.printed());
    // Sets by hand a value that a new connection does not have. If the next run made the
    // connection anew instead of keeping it, printed would be false again.
    p.wiring.current_connections[0]->set_printed(true);
    // The flag is now false, but it is meant for connections made in this run, and the only cue
    // already has one.
    ASSERT_TRUE(p.wiring.rewire(p.cues, false));
    EXPECT_TRUE(p.wiring.current_connections[0]->using_descriptive_angles()) << "kept connections keep their flag";
    EXPECT_TRUE(p.wiring.current_connections[0]->printed());
}

TEST(cue_wirer_test, rewire_announces_each_list_once)
{
    plan p;
    // Forty cues make 40 connections on three units (16, 16 and 8), so a notification for every
    // added item would give counts far above one.
    add_cues(p.cues, wiring_position("Front"), wiring_material("S1"), 40);
    // The handlers write to these by reference. Declared before the subscriptions, the counters
    // are destroyed after them.
    int current = 0;
    int obsolete = 0;
    int units = 0;
    auto a = p.wiring.current_connections.CollectionChanged.subscribe([&](const auto&, const auto&) { ++current; });
    auto b = p.wiring.obsolete_connections.CollectionChanged.subscribe([&](const auto&, const auto&) { ++obsolete; });
    auto c = p.wiring.all_firing_units.CollectionChanged.subscribe([&](const auto&, const auto&) { ++units; });
    ASSERT_TRUE(p.rewire());
    EXPECT_EQ(current, 1);
    // The list of obsolete connections is empty before and after the run and is still announced
    // once.
    EXPECT_EQ(obsolete, 1);
    EXPECT_EQ(units, 1);
}

// Fills only what placing needs, plus a part number. Address and terminal are plain ints here, so
// a record can hold values outside the valid range, such as -1 or 300.
script_wiring_connection saved(int address, int terminal, std::string group = "Front", std::string name = "Front")
{
    script_wiring_connection record;
    record.wiring_group = std::move(group);
    record.position_name = std::move(name);
    record.firing_address = address;
    record.cue_terminal = terminal;
    record.material_part_number = std::string("S1");
    return record;
}

TEST(cue_wirer_test, restore_places_what_fits_and_sets_aside_what_cannot_be_placed)
{
    // The expected plan is given by indexes into the records, so that a row states which of
    // several equal records survives.
    struct row {
        std::string name;
        std::vector<script_wiring_connection> records;
        std::vector<std::size_t> current;  // indexes of the records that stay current
        std::vector<int> units;            // addresses of the units
        std::vector<int> unused;           // unused terminals per unit
    };
    // In the range row, 300 cut to eight bits would be 300 - 256 = 44 and would join the record
    // that really sits at 44, leaving 14 unused terminals instead of 15. In the duplicate row the
    // first record of terminal 4 wins and terminal 5 is still placed, so 16 - 2 = 14 are unused.
    const std::vector<row> table{
        {"two on one address give one unit, both used", {saved(3, 0), saved(3, 7)}, {0, 1}, {3}, {14}},
        {"another group on that address goes obsolete", {saved(3, 0), saved(3, 1, "Back", "Back")}, {0}, {3}, {15}},
        {"addresses -1, 256 and 300 go obsolete (300 would wrap to 44)",
         {saved(-1, 0), saved(256, 0), saved(300, 0), saved(44, 2)}, {3}, {44}, {15}},
        {"terminals -1 and 16 go obsolete", {saved(0, -1), saved(0, 16), saved(0, 15)}, {2}, {0}, {15}},
        {"a duplicate terminal sends the second", {saved(5, 4), saved(5, 4), saved(5, 5)}, {0, 2}, {5}, {14}},
        {"units come out by ascending address", {saved(9, 0), saved(2, 0, "Back", "Back"), saved(4, 0, "Mid", "Mid")},
         {0, 1, 2}, {2, 4, 9}, {15, 15, 15}},
        {"empty stays empty", {}, {}, {}, {}},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.name);
        plan p;
        // The plan is filled before the restore, and one obsolete connection is added below, so
        // that anything left over from the old plan would upset the counts.
        add_cues(p.cues, wiring_position("Old"), wiring_material("S1"), 2);
        ASSERT_TRUE(p.rewire());
        p.wiring.obsolete_connections.add(std::make_shared<wiring_connection>());
        const auto restored = p.wiring.restore(r.records, true);
        // Each record ends up either current or set aside: of the four records in the range row
        // one stays, so three are set aside.
        EXPECT_EQ(restored.set_aside, r.records.size() - r.current.size());
        ASSERT_EQ(p.wiring.current_connections.size(), r.current.size());
        for (std::size_t i = 0; i < r.current.size(); ++i) {
            // Current connections keep the order of the records, also where the units come out
            // sorted differently: records at 9, 2 and 4 stay in that order while the units read 2,
            // 4, 9.
            const auto& record = r.records[r.current[i]];
            EXPECT_EQ(p.wiring.current_connections[i]->firing_address(), record.firing_address);
            EXPECT_EQ(p.wiring.current_connections[i]->cue_terminal(), record.cue_terminal);
            EXPECT_TRUE(p.wiring.current_connections[i]->using_descriptive_angles());
        }
        EXPECT_EQ(p.wiring.obsolete_connections.size(), restored.set_aside) << "the old obsolete ones are gone";
        std::vector<int> unused;
        for (const auto& unit : p.wiring.all_firing_units) {
            unused.push_back(unit->unused_count);
        }
        EXPECT_EQ(p.unit_addresses(), r.units);
        EXPECT_EQ(unused, r.unused);
    }
}

TEST(cue_wirer_test, a_restored_plan_is_kept_by_a_wire_up_of_the_same_cues)
{
    plan p;
    const auto front = wiring_position("Front");
    add_cues(p.cues, front, wiring_material("S1"), 3);
    ASSERT_TRUE(p.rewire());
    std::vector<script_wiring_connection> records;
    for (const auto& connection : p.wiring.current_connections) {
        // Builds each saved record from a live connection, so the round trip covers whatever
        // matches needs. A field lost on the way would show up as an obsolete connection below.
        records.emplace_back(*connection);
    }
    plan loaded;
    loaded.wiring.restore(records, false);
    for (const auto& c : p.cues) {
        // The cues are added after the restore, which therefore has to work from the records
        // alone; cues and connections first meet in the rewire.
        loaded.cues.add(c);
    }
    ASSERT_TRUE(loaded.rewire());
    EXPECT_TRUE(loaded.wiring.obsolete_connections.empty());
    EXPECT_EQ(loaded.at(2), (wired_at{0, 2}));
    loaded.wiring.reset_wiring();
    EXPECT_TRUE(loaded.wiring.current_connections.empty());
    EXPECT_TRUE(loaded.wiring.all_firing_units.empty());
}

}  // namespace
}  // namespace Skorvan
