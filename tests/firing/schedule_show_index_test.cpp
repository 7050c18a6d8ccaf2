// Every unit's schedule built from the show indexed once gives, part for part, what the former
// build gave by scanning the whole show and remap list for each unit. The former build is kept
// here, as it was, as the reference.
#include "firing/firing_unit_schedule.h"

#include "devices/comms_constants.h"
#include "firing/comms_cuefire_sched_entry.h"
#include "support/cue_remaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

namespace reference {

using DataModels::cue_remap_entry;
using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;

// The reference build handles one unit at a time: the remaps settle which show cue each unit cue
// carries, one pass over the show sorts the contents by unit cue, and a last loop reports
// conflicts, merges safety groups and encodes the entries into parts. expect_same_schedules runs
// it beside firing_unit_schedule_build, with one schedule_show_index shared by a whole list of
// units, and compares the results field by field. The table and random tests feed it shows from
// make_show, and the last test checks that bad cue counts are refused.
constexpr std::int32_t wire_cue_count = 16;

// The cue is signed so that a negative cue in a show or remap stays a distinct pair that matches
// only itself. The defaulted equality also serves the comparison with an optional pair in
// sort_show_cues.
struct cue_pair {
    std::uint16_t firing_address = 0;
    std::int32_t cue = 0;

    bool operator==(const cue_pair&) const = default;
};

cue_pair source_of(const cue_remap_entry& entry) { return {entry.mapped_from_firing_address(), entry.mapped_from_cue()}; }
cue_pair target_of(const cue_remap_entry& entry) { return {entry.mapped_to_firing_address(), entry.mapped_to_cue()}; }

// The cue is checked against the 16 the wire can carry, not against the cue count of a particular
// unit. Cue 20 and cue -1 are on no unit, but cue 10 passes even if the unit at that address has
// only 4 cues.
bool is_on_some_unit(cue_pair pair)
{
    return pair.firing_address < comms_constants::firing_addresses_supported && pair.cue >= 0 && pair.cue < wire_cue_count;
}

// The show cue each unit cue carries; none for a unit cue whose own show cue was moved away.
std::vector<std::optional<cue_pair>> carried_show_cues(const firing_unit_schedule_unit& unit,
                                                       std::span<const std::shared_ptr<cue_remap_entry>> remaps)
{
    std::vector<std::optional<cue_pair>> carried;
    for (std::int32_t cue = 0; cue < unit.cue_count; ++cue) {
        // The entry found may name this pair as its source or as its target, so the branches below
        // have to tell the two apart.
        const auto remap = cue_remap_entry::find_remap_entry(remaps, unit.firing_address, cue);
        if (!remap) {
            carried.push_back(cue_pair{unit.firing_address, cue});
        } else if (remap->is_mapped_from(unit.firing_address, cue)) {
            // An empty place is added instead of skipping, because the position in the list is the
            // unit cue. An entry that maps a pair to itself also ends here: with remap(3, 0, 3,
            // 0), unit 3 cue 0 carries nothing.
            carried.emplace_back();
        } else {
            // The target takes the source's show cues in place of its own, and one place holds one
            // source, so a second remap onto the same target adds nothing.
            carried.push_back(source_of(*remap));
        }
    }
    return carried;
}

// The pointers are borrowed from the show, which must stay alive and unchanged while they are
// used.
struct unit_cue_show_cues {
    std::vector<std::vector<const fire_file_cue_content*>> carried;  // by unit cue, in fire-file order
    std::vector<bool> has_own;  // a show cue's changes content is at the unit cue itself
};

// One pass over the show, by `changes` only: `original` is where a cue was designed to be, not
// where it fires after adjustments.
unit_cue_show_cues sort_show_cues(const firing_unit_schedule_unit& unit, const std::vector<std::optional<cue_pair>>& carried,
                                  std::span<const std::shared_ptr<fire_file_cue>> show)
{
    const auto count = static_cast<std::size_t>(unit.cue_count);
    // Both lists are sized to the cue count up front, so each can be indexed by unit cue even
    // where nothing is carried.
    unit_cue_show_cues sorted{std::vector<std::vector<const fire_file_cue_content*>>(count), std::vector<bool>(count)};
    // Most of a large show is on other units: one look at the address passes over those.
    std::vector<std::uint16_t> addresses{unit.firing_address};
    // The unit's own address is in the list from the start, even if all its cues were moved away,
    // because has_own still needs to see the show cues designed for it. Each further source
    // address is added once.
    for (const auto& source : carried) {
        if (source && std::find(addresses.begin(), addresses.end(), source->firing_address) == addresses.end()) {
            addresses.push_back(source->firing_address);
        }
    }
    for (const auto& show_cue : show) {
        // A null show cue and one without changes both end up as null content and are passed over.
        const fire_file_cue_content* content = show_cue ? show_cue->changes().get() : nullptr;
        if (!content || std::find(addresses.begin(), addresses.end(), content->firing_address()) == addresses.end()) {
            continue;
        }
        const cue_pair at{content->firing_address(), content->cue()};
        // The range is checked before the cast, since a negative cue would become a huge index.
        // Show cues outside the unit's range can still be carried through a remap below.
        if (at.firing_address == unit.firing_address && at.cue >= 0 && at.cue < unit.cue_count) {
            sorted.has_own[static_cast<std::size_t>(at.cue)] = true;
        }
        // The loop doesn't stop at the first match, because two remaps may send one source to two
        // cues of this unit and both then carry it. An empty place equals no pair, so moved-away
        // cues collect nothing.
        for (std::size_t cue = 0; cue < count; ++cue) {
            if (carried[cue] == at) {
                sorted.carried[cue].push_back(content);
            }
        }
    }
    return sorted;
}

// The whole remap list is read before anything is reported, so entries that lose to an earlier
// match still count as conflicts. Each kind is reported at most once for a unit cue. With remap(0,
// 1, 0, 2) and remap(0, 2, 1, 5), unit 0 cue 2 is targeted once and moved away, which gives
// source_and_target, after target_has_own_cues if the show has a cue there.
void add_remap_conflicts(const firing_unit_schedule_unit& unit, std::int32_t cue, bool has_own_show_cues,
                         std::span<const std::shared_ptr<cue_remap_entry>> remaps,
                         std::vector<schedule_remap_conflict>& conflicts)
{
    const cue_pair here{unit.firing_address, cue};
    bool same_pair = false;
    bool moved_away = false;
    bool moved_off_the_units = false;
    int targeted = 0;
    for (const auto& remap : remaps) {
        if (!remap) {
            continue;
        }
        const cue_pair from = source_of(*remap);
        const cue_pair to = target_of(*remap);
        // A pair mapped to itself is counted neither as moved nor as targeted. Without the
        // continue, it would also be reported as source and target.
        if (from == here && to == here) {
            same_pair = true;
            continue;
        }
        if (from == here) {
            moved_away = true;
            // The flag stays set once any move leaves the units, even if a later entry for the
            // same source has a good target. The conflict is reported at the source cue, since the
            // target has no unit to report it.
            moved_off_the_units = moved_off_the_units || !is_on_some_unit(to);
        }
        if (to == here) {
            ++targeted;
        }
    }
    using kind = schedule_remap_conflict_kind;
    const auto add = [&](kind k) { conflicts.push_back({k, unit.firing_address, cue}); };
    // The order of these checks is part of the result, because the conflict lists are compared
    // element by element.
    if (targeted > 0 && has_own_show_cues) {
        add(kind::target_has_own_cues);
    }
    if (same_pair) {
        add(kind::same_pair);
    }
    if (moved_away && targeted > 0) {
        add(kind::source_and_target);
    }
    if (targeted > 1) {
        add(kind::shared_target);
    }
    if (moved_off_the_units) {
        add(kind::target_out_of_range);
    }
}

// Entries gather in one buffer, which becomes a part when it is closed. The parts list is held by
// reference and must outlive the builder. Nothing is flushed on destruction, so the last part is
// lost unless close is called at the end.
class part_builder {
public:
    explicit part_builder(std::vector<std::vector<std::uint8_t>>& parts) : parts_(parts) {}

    void add(const comms_cuefire_sched_entry& entry) { entry.append_to(buffer_); }

    // Called after a FIRE entry and after an ON and OFF pair, never between the two of a pair.
    void close_if_full()
    {
        // The size is checked after entries were added, so a part may pass the limit by up to one
        // FIRE entry or one ON and OFF pair.
        if (buffer_.size() >= schedule_payload_limit) {
            close();
        }
    }

    void close()
    {
        // The check avoids an empty part when the last entry filled a part exactly, or when the
        // unit has no entries.
        if (!buffer_.empty()) {
            parts_.push_back(std::move(buffer_));
            // A moved-from vector is valid but its contents are unspecified, so clearing it gives
            // the next part a known empty start.
            buffer_.clear();
        }
    }

private:
    std::vector<std::vector<std::uint8_t>>& parts_;
    std::vector<std::uint8_t> buffer_;
};

firing_unit_schedule build(const firing_unit_schedule_unit& unit, const DataModels::fire_file* fire_file,
                           std::span<const std::shared_ptr<cue_remap_entry>> remaps)
{
    // The count is checked before the show is looked at, so a bad unit throws even without a fire
    // file. The upper bound also keeps the cue masks within 16 bits: cue 15 gives 32768.
    if (unit.cue_count < 0 || unit.cue_count > wire_cue_count) {
        throw std::invalid_argument("a firing unit with " + std::to_string(unit.cue_count) + " cues cannot be scheduled");
    }
    firing_unit_schedule schedule;
    schedule.unit_address = unit.unit_address;
    schedule.safety_groups.resize(static_cast<std::size_t>(unit.cue_count));
    // Without a fire file the result has the unit address and one default safety group entry per
    // cue, and the remaps are not examined. A fire file without a cue list goes on with an empty
    // span, so its remap conflicts are still looked for.
    if (!fire_file) {
        return schedule;
    }
    std::span<const std::shared_ptr<fire_file_cue>> show;
    if (fire_file->cues()) {
        show = fire_file->cues()->items();
    }
    const auto carried = carried_show_cues(unit, remaps);
    const auto sorted = sort_show_cues(unit, carried, show);

    part_builder parts(schedule.parts);
    for (std::int32_t cue = 0; cue < unit.cue_count; ++cue) {
        const auto index = static_cast<std::size_t>(cue);
        // Conflicts are gathered for each unit cue, including those that carry no show cues.
        add_remap_conflicts(unit, cue, sorted.has_own[index], remaps, schedule.remap_conflicts);
        const auto mask = static_cast<std::uint16_t>(1U << cue);
        auto& groups = schedule.safety_groups[index];
        for (const fire_file_cue_content* show_cue : sorted.carried[index]) {
            // The groups of all show cues on one unit cue are merged, so it belongs to each group
            // that any of them names.
            groups.material |= show_cue->material_safety_group_assignments;
            groups.position |= show_cue->position_safety_group_assignments;
            if (!show_cue->material_is_switch) {
                parts.add(comms_cuefire_sched_entry::fire(unit.firing_address, mask,
                                                          cue_fire_time(*show_cue, fire_file->firing_pulse),
                                                          fire_file->firing_pulse));
            } else {
                // Unit cues are visited in rising order, so looking at the last listed cue is
                // enough to list each one once. The ON and OFF entries are still encoded for a
                // unit without switch support.
                if (!unit.supports_switch_operations &&
                    (schedule.unsupported_switch_cues.empty() || schedule.unsupported_switch_cues.back() != cue)) {
                    schedule.unsupported_switch_cues.push_back(cue);
                }
                // Switch entries use the cue time as it stands, while FIRE entries take theirs
                // from cue_fire_time. A switch at 1.0 with a duration of 2.0 gives ON at 1.0 and
                // OFF at 3.0.
                parts.add(comms_cuefire_sched_entry::switch_on(unit.firing_address, mask, show_cue->cue_time));
                parts.add(comms_cuefire_sched_entry::switch_off(unit.firing_address, mask,
                                                                show_cue->cue_time + show_cue->material_duration));
            }
            parts.close_if_full();
        }
    }
    parts.close();
    return schedule;
}

}  // namespace reference

using DataModels::fire_file;
using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;
using remap_list = testing::cue_remap_list;
constexpr auto remap = testing::make_cue_remap;

// The defaults let a row name only what matters to it: {4, -1} is a plain cue at 1.0 seconds with
// no safety groups.
struct show_cue {
    std::uint16_t firing_address = 0;
    std::int32_t cue = 0;
    double time = 1.0;
    bool is_switch = false;
    std::uint32_t material = 0;
    std::uint32_t position = 0;
};

std::shared_ptr<fire_file_cue_content> content_of(const show_cue& c)
{
    auto content = std::make_shared<fire_file_cue_content>();
    content->set_firing_address(c.firing_address);
    content->set_cue(c.cue);
    content->cue_time = c.time;
    content->material_lift_time = 0.25;
    content->material_is_switch = c.is_switch;
    content->material_duration = 2.0;
    content->material_safety_group_assignments = c.material;
    content->position_safety_group_assignments = c.position;
    return content;
}

// A show of these cues, then the cues the schedule passes over: no cue, a cue without changes,
// and one designed at `moved_from` whose changes put it elsewhere.
std::unique_ptr<fire_file> make_show(const std::vector<show_cue>& cues, show_cue moved_from = {3, 4, 9.0})
{
    auto show = std::make_unique<fire_file>();
    show->firing_pulse = 0.05;
    auto list = std::make_shared<observable_collection<fire_file_cue>>();
    for (const auto& c : cues) {
        list->add(std::make_shared<fire_file_cue>(content_of(c)));
    }
    list->add(nullptr);
    // This cue has content only as its original, so a build that fell back to the original would
    // put an entry on unit 3 cue 5 and differ from the reference.
    auto unchanged = std::make_shared<fire_file_cue>();
    unchanged->set_original(content_of({3, 5}));
    list->add(unchanged);
    auto moved = std::make_shared<fire_file_cue>(content_of(moved_from));
    // By default the changes move the cue from unit 3 cue 4 at 9.0 to unit 4 cue 4 at 9.5. The two
    // times differ so that an entry made from the wrong content shows. Unit 4 does carry this cue,
    // even in a show given no cues.
    moved->set_changes(content_of({static_cast<std::uint16_t>(moved_from.firing_address + 1), moved_from.cue, 9.5}));
    list->add(moved);
    show->set_cues(list);
    return show;
}

// Units by firing address, each named by a unit address of its own; several may share an address.
struct unit_row {
    std::uint16_t firing_address;
    std::int32_t cue_count = 16;
    bool switches = false;
};

// One index serves the whole list of units, as it does when a whole show is armed, while the
// reference starts afresh from the show and remaps for each unit.
void expect_same_schedules(const fire_file* show, const remap_list& remaps, const std::vector<unit_row>& units)
{
    const schedule_show_index index(show, remaps);
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The position in the list serves as the unit address, so two rows at one firing address
        // remain different units.
        const firing_unit_schedule_unit unit{units[i].firing_address, static_cast<std::uint16_t>(i), units[i].cue_count,
                                             units[i].switches};
        SCOPED_TRACE("unit at firing address " + std::to_string(unit.firing_address) + " with " +
                     std::to_string(unit.cue_count) + " cues");
        const auto expected = reference::build(unit, show, remaps);
        const auto indexed = firing_unit_schedule_build(unit, index);
        EXPECT_EQ(indexed.unit_address, expected.unit_address);
        EXPECT_EQ(indexed.safety_groups, expected.safety_groups);
        EXPECT_EQ(indexed.parts, expected.parts);
        EXPECT_EQ(indexed.unsupported_switch_cues, expected.unsupported_switch_cues);
        EXPECT_EQ(indexed.remap_conflicts, expected.remap_conflicts);
        // The one-unit build indexes the show for itself and gives the same.
        EXPECT_EQ(firing_unit_schedule_build(unit, show, remaps).parts, expected.parts);
    }
}

std::vector<unit_row> units_at(std::initializer_list<std::uint16_t> addresses, bool switches = false)
{
    std::vector<unit_row> rows;
    for (const auto address : addresses) {
        rows.push_back({address, 16, switches});
    }
    return rows;
}

TEST(schedule_show_index_test, every_units_schedule_is_the_one_the_whole_show_scan_gives)
{
    std::vector<show_cue> many;
    // Addresses run from 0 to 5 and cues from 0 to 16, so some cues lie just past a unit's last
    // cue. As 6 and 17 share no factor, the pairs first repeat at i = 102, where unit 0 cue 0
    // comes again at 51.0 seconds; the last 18 cues therefore double up on earlier pairs.
    for (int i = 0; i < 120; ++i) {
        many.push_back({static_cast<std::uint16_t>(i % 6), i % 17, 0.5 * i, i % 7 == 0, 1U << (i % 5), 1U << (i % 3)});
    }
    struct row {
        const char* name;
        std::vector<show_cue> show;
        remap_list remaps;
        std::vector<unit_row> units;
    };
    // In the row on the first matching remap, unit 0 cue 9 carries the cues of unit 2 cue 4,
    // because the first entry targets it before the second names it as a source. Unit 2 cue 4 is a
    // source in the first entry and carries nothing, although the last entry targets it.
    const std::vector<row> rows{
        {"no remaps, cues on several units, in and out of order", many, {}, units_at({0, 1, 2, 3, 4, 5, 6})},
        {"moves within a unit and across units",
         many,
         {remap(0, 1, 0, 2), remap(1, 3, 4, 0), remap(5, 16, 2, 15), remap(3, 0, 3, 0)},
         units_at({0, 1, 2, 3, 4, 5})},
        {"every conflict: own cues at a target, a pair to itself, source and target, a shared target, off the units",
         many,
         {remap(0, 1, 0, 2), remap(0, 2, 1, 5), remap(1, 6, 1, 6), remap(2, 1, 3, 3), remap(4, 1, 3, 3),
          remap(5, 5, 300, 1), remap(5, 6, 5, 20), remap(5, 7, 5, -1), nullptr},
         units_at({0, 1, 2, 3, 4, 5})},
        {"the first matching remap wins, whether its source or its target is the pair",
         many,
         {remap(2, 4, 0, 9), remap(0, 9, 1, 1), remap(2, 4, 1, 2), remap(1, 2, 2, 4)},
         units_at({0, 1, 2})},
        {"a source on an address no unit has", {{400, 3, 2.0}, {400, 3, 1.0}, {7, 3, 4.0}}, {remap(400, 3, 7, 3)}, units_at({7, 400})},
        {"addresses past the units' range interleaved in the show, beside the last address in range",
         {{300, 2, 1.0}, {280, 2, 2.0}, {255, 2, 3.0}, {300, 1, 4.0}, {65535, 0, 5.0}, {280, 2, 6.0}, {256, 3, 7.0},
          {300, 2, 8.0}, {255, 17, 9.0}, {255, -2, 10.0}},
         {remap(280, 2, 255, 5), remap(255, 17, 255, 6)},
         units_at({255, 256, 280, 300, 65535})},
        {"switch cues on units with and without switches",
         many,
         {remap(0, 0, 1, 15)},
         {{0, 16, false}, {1, 16, true}, {2, 16, false}, {3, 16, true}}},
        {"units of fewer cues, of none, and two units on one address",
         many,
         {remap(0, 12, 1, 3), remap(1, 2, 0, 12)},
         {{0, 8}, {1, 0}, {1, 4}, {2, 16}, {2, 1}}},
        {"cues no unit has: negative, 16 and beyond", {{4, -1}, {4, 16}, {4, 40}, {4, 15}}, {remap(4, 40, 4, 0), remap(4, -1, 4, 1)},
         units_at({4})},
        {"cues no unit has, out of order and several at one pair, remapped onto the unit",
         {{4, 40, 1.0}, {4, -5, 2.0}, {4, 16, 3.0}, {4, -1, 4.0}, {4, 40, 5.0}, {4, 2, 6.0}, {4, -5, 7.0}, {4, 17, 8.0}},
         {remap(4, 40, 4, 0), remap(4, -5, 4, 1), remap(4, 16, 4, 3), remap(4, 17, 4, 4)},
         units_at({4})},
        {"only cues the schedule passes over", {}, {remap(3, 4, 3, 0)}, units_at({3, 4})},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto show = make_show(r.show);
        expect_same_schedules(show.get(), r.remaps, r.units);
    }
    SCOPED_TRACE("no fire file");
    expect_same_schedules(nullptr, {remap(0, 1, 0, 2)}, units_at({0}));
    SCOPED_TRACE("a fire file without a cue list");
    const fire_file no_cue_list;
    expect_same_schedules(&no_cue_list, {remap(0, 1, 0, 2)}, units_at({0}));
}

TEST(schedule_show_index_test, random_shows_with_remaps_give_the_same_schedules)
{
    std::mt19937 random(36);  // fixed, so a failure repeats
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The highest address runs from 1 to 9 over the rounds and is itself included, so a round
        // has from 2 to 10 units. So few addresses make shared pairs and remap clashes likely.
        const auto addresses = static_cast<std::uint16_t>(1 + round % 9);
        std::uniform_int_distribution<int> address(0, addresses);
        // The range goes past a unit's cues at both ends, so show cues and remaps also name cues
        // that no unit has.
        std::uniform_int_distribution<int> cue(-1, 17);
        std::uniform_int_distribution<int> percent(0, 99);
        std::vector<show_cue> cues;
        for (int i = 0; i < 200; ++i) {
            // Times rise with i, since the random part stays below one second, so the show is in
            // time order. The modulos keep the shifts within 32 bits, and their different lengths
            // make the material and position groups drift apart from i = 31 on.
            cues.push_back({static_cast<std::uint16_t>(address(random)), cue(random), 0.01 * percent(random) + i,
                            percent(random) < 20, 1U << (i % 32), 1U << (i % 31)});
        }
        remap_list remaps;
        // Rounds 0, 12, 24 and 36 have no remaps, and the others have up to 11.
        for (int i = 0; i < round % 12; ++i) {
            remaps.push_back(remap(static_cast<std::uint16_t>(address(random)), cue(random),
                                   static_cast<std::uint16_t>(address(random)), cue(random)));
        }
        std::vector<unit_row> units;
        for (std::uint16_t a = 0; a <= addresses; ++a) {
            // Cue counts go 16, 12, 8 and round again by address, so some remaps and show cues
            // fall past the end of a smaller unit.
            units.push_back({a, 16 - (a % 3) * 4, percent(random) < 50});
        }
        const auto show = make_show(cues);
        expect_same_schedules(show.get(), remaps, units);
    }
}

// The counts tried lie one step outside each bound. The table test has units of 0 and of 16 cues,
// which are accepted.
TEST(schedule_show_index_test, a_unit_of_more_cues_than_the_wire_carries_is_refused_either_way)
{
    const auto show = make_show({{1, 1}});
    const schedule_show_index index(show.get(), {});
    EXPECT_THROW(firing_unit_schedule_build(firing_unit_schedule_unit{1, 1, 17, false}, index), std::invalid_argument);
    EXPECT_THROW(firing_unit_schedule_build(firing_unit_schedule_unit{1, 1, -1, false}, index), std::invalid_argument);
}

}  // namespace
}  // namespace Skorvan
