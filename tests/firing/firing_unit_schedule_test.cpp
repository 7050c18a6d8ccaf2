// The build of one firing unit's schedule: which show cues it carries after remaps, the entries
// and parts, the cue safety groups, the switch cues it cannot run and the remap conflicts.
#include "firing/firing_unit_schedule.h"

#include "devices/quellix.h"
#include "devices/vantor.h"
#include "model/debug_log.h"
#include "support/cue_remaps.h"
#include "support/manual_ui_dispatcher.h"
#include "support/unit_simulator/sim_firing_payloads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::fire_file;
using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;
using testing::sim_fire_action::fire;
using testing::sim_fire_action::off;
using testing::sim_fire_action::on;
using testing::sim_sched_entry;
using kind = schedule_remap_conflict_kind;
using remap_list = testing::cue_remap_list;
// The arguments read as source firing address, source cue, target firing address, target cue, all
// counted from 0. So remap(2, 3, 5, 0) sends cue 3 of firing address 2 to cue 0 of firing address
// 5.
constexpr auto remap = testing::make_cue_remap;

// The rows below fill this by position, so reordering the fields would silently change what they
// mean. Trailing fields may be left off: {5, 2, 2.0} is a fire cue on address 5, cue 2, at 2 s,
// with no lift, no duration and no safety groups.
struct show_cue {
    std::uint16_t firing_address = 0;
    std::int32_t cue = 0;
    double time = 0.0;
    // Seconds between firing and effect. It is taken off the time of a fire cue, but a switch cue
    // keeps its time whatever stands here.
    double lift = 0.0;
    bool is_switch = false;
    // Seconds from ON to OFF, which places the second entry of a switch cue.
    double duration = 0.0;
    // Safety groups are bit masks, one bit for each group, so cues that share a unit cue can be
    // merged by OR.
    std::uint32_t material = 0;
    std::uint32_t position = 0;
};

std::shared_ptr<fire_file_cue_content> content_of(const show_cue& c)
{
    auto content = std::make_shared<fire_file_cue_content>();
    content->set_firing_address(c.firing_address);
    content->set_cue(c.cue);
    content->cue_time = c.time;
    content->material_lift_time = c.lift;
    content->material_is_switch = c.is_switch;
    content->material_duration = c.duration;
    content->material_safety_group_assignments = c.material;
    content->position_safety_group_assignments = c.position;
    return content;
}

// With the default pulse of 0.05 s each fire entry carries a pulse of 50 ms and is scheduled 50 ms
// early, so a cue at 1.0 s without lift is expected at 950 ms.
std::unique_ptr<fire_file> make_show(std::vector<show_cue> cues, double firing_pulse = 0.05)
{
    auto show = std::make_unique<fire_file>();
    show->firing_pulse = firing_pulse;
    auto list = std::make_shared<observable_collection<fire_file_cue>>();
    for (const auto& c : cues) {
        list->add(std::make_shared<fire_file_cue>(content_of(c)));
    }
    show->set_cues(list);
    return show;
}

// The unit address is kept 10 above the firing address, so a build that mixed up the two would
// give a visibly wrong result. The cast is needed because the sum is an int, which braces refuse
// to narrow.
firing_unit_schedule_unit unit_at(std::uint16_t firing_address, bool switches = false)
{
    return {firing_address, static_cast<std::uint16_t>(firing_address + 10), 16, switches};
}

// Each part is decoded by itself before the entries are joined. An entry cut in two at a part
// boundary therefore fails here, whereas joining the bytes first would hide it. A part that does
// not decode adds no entries and the test carries on.
std::vector<sim_sched_entry> entries_of(const firing_unit_schedule& schedule)
{
    std::vector<sim_sched_entry> all;
    for (const auto& part : schedule.parts) {
        const auto decoded = testing::sim_decode_sched_entries(part);
        EXPECT_TRUE(decoded) << "a part of " << part.size() << " bytes is not whole entries";
        if (decoded) {
            all.insert(all.end(), decoded->begin(), decoded->end());
        }
    }
    return all;
}

// Sizes are in bytes, and one entry takes 14.
std::vector<std::size_t> part_sizes(const firing_unit_schedule& schedule)
{
    std::vector<std::size_t> sizes;
    for (const auto& part : schedule.parts) {
        sizes.push_back(part.size());
    }
    return sizes;
}

// The cues argument is a bit mask, not a cue number: cue 2 is 0x0004 and cue 15 would be 0x8000.
// The pulse stays 0 for ON and OFF entries, so only fire entries pass one.
sim_sched_entry show_entry(std::uint16_t fa, std::uint16_t cues, std::uint32_t ms, std::uint8_t action,
                           std::uint16_t pulse = 0)
{
    return {0, fa, cues, ms, action, 0, pulse};
}

// The first case is 10.01 - 0.5 - 0.05 = 9.46. The second would be 0.3 - 0.5 - 0.05 = -0.25 and is
// held at 0. NaN has to come through that lower limit unchanged, because the build must be able to
// refuse an unreadable time instead of firing it at 0.
TEST(cue_fire_time_test, is_the_cue_time_less_lift_and_pulse_and_never_below_0)
{
    EXPECT_DOUBLE_EQ(cue_fire_time(*content_of({.time = 10.01, .lift = 0.5}), 0.05), 9.46);
    EXPECT_EQ(cue_fire_time(*content_of({.time = 0.3, .lift = 0.5}), 0.05), 0.0);
    EXPECT_TRUE(std::isnan(cue_fire_time(*content_of({.time = std::numeric_limits<double>::quiet_NaN()}), 0.05)));
}

TEST(firing_unit_schedule_test, two_show_cues_on_one_unit_cue_give_two_entries_and_ored_safety_groups)
{
    // The fire times are 1.0 - 0.5 - 0.05 = 0.45 s and 3.0 - 0.25 - 0.05 = 2.7 s. The masks merge
    // to 0x0001 | 0x0004 = 0x0005 and 0x0100 | 0x0200 = 0x0300. The third cue has the same cue
    // number on firing address 5 and must not reach this unit.
    const auto show = make_show({{4, 2, 1.0, 0.5, false, 0, 0x0001, 0x0100}, {4, 2, 3.0, 0.25, false, 0, 0x0004, 0x0200},
                                 {5, 2, 2.0}});
    const auto schedule = firing_unit_schedule_build(unit_at(4), show.get(), {});
    EXPECT_EQ(entries_of(schedule), (std::vector<sim_sched_entry>{show_entry(4, 0x0004, 450, fire, 50),
                                                                  show_entry(4, 0x0004, 2700, fire, 50)}));
    // This has to stop the test on failure, since the lines below index into the vector.
    ASSERT_EQ(schedule.safety_groups.size(), 16U);
    EXPECT_EQ(schedule.safety_groups[2], (cue_safety_groups{0x0005, 0x0300}));
    // A cue the show does not use still has its place in the vector, with both masks 0.
    EXPECT_EQ(schedule.safety_groups[3], cue_safety_groups{});
    EXPECT_EQ(schedule.unit_address, 14);
    EXPECT_TRUE(schedule.unsupported_switch_cues.empty());
    EXPECT_TRUE(schedule.remap_conflicts.empty());
}

// ON is at 12.5 s exactly, with neither the lift of 0.7 s nor the firing pulse taken off, and OFF
// is at 12.5 + 4.0 = 16.5 s.
TEST(firing_unit_schedule_test, a_switch_turns_on_at_its_cue_time_and_off_after_its_duration)
{
    const auto show = make_show({{4, 2, 12.5, 0.7, true, 4.0, 0x10, 0x20}});
    const auto schedule = firing_unit_schedule_build(unit_at(4, true), show.get(), {});
    EXPECT_EQ(entries_of(schedule), (std::vector<sim_sched_entry>{show_entry(4, 0x0004, 12500, on),
                                                                  show_entry(4, 0x0004, 16500, off)}));
    EXPECT_EQ(schedule.safety_groups[2], (cue_safety_groups{0x10, 0x20}));
    EXPECT_TRUE(schedule.unsupported_switch_cues.empty());
}

TEST(firing_unit_schedule_test, a_remap_moves_the_show_cue_to_its_target_unit_cue)
{
    const auto show = make_show({{2, 3, 10.0, 1.0, false, 0, 0x8, 0x80}});
    const remap_list remaps{remap(2, 3, 5, 0)};

    // Each unit is built separately from the same show and remap list, so the source has to drop
    // the cue by itself. If it did not, the cue would fire on both units.
    const auto source = firing_unit_schedule_build(unit_at(2), show.get(), remaps);
    EXPECT_TRUE(source.parts.empty());
    EXPECT_EQ(source.safety_groups[3], cue_safety_groups{});

    // The time is 10.0 - 1.0 - 0.05 = 8.95 s, and the safety masks travel with the cue to its new
    // place.
    const auto target = firing_unit_schedule_build(unit_at(5), show.get(), remaps);
    EXPECT_EQ(entries_of(target), std::vector<sim_sched_entry>{show_entry(5, 0x0001, 8950, fire, 50)});
    EXPECT_EQ(target.safety_groups[0], (cue_safety_groups{0x8, 0x80}));
    EXPECT_TRUE(source.remap_conflicts.empty());
    EXPECT_TRUE(target.remap_conflicts.empty());
}

// A part takes entries until it holds at least 448 bytes, which is 32 entries of 14. An ON and OFF
// pair is added as one, so a part can end one entry over: 31 fires make 434 bytes, and the pair
// takes it to 462.
TEST(firing_unit_schedule_test, parts_close_at_448_bytes_and_never_split_a_switch_pair)
{
    struct row {
        const char* name;
        std::vector<show_cue> cues;
        std::vector<std::size_t> parts;
        // Counts entries, not show cues, so a switch cue counts as two.
        std::size_t entries;
    };
    std::vector<show_cue> forty_fires;
    for (int i = 0; i < 40; ++i) {
        forty_fires.push_back({7, i % 16, 1.0 + i});
    }
    std::vector<show_cue> fires_then_pair;
    for (int i = 0; i < 31; ++i) {
        fires_then_pair.push_back({7, 0, 1.0 + i});
    }
    // Cue 1 comes after cue 0 in the build order, which puts the pair right at the limit, as
    // entries 32 and 33.
    fires_then_pair.push_back({7, 1, 50.0, 0, true, 2.0});
    // Exactly one full part, which must not be followed by an empty one.
    std::vector<show_cue> thirty_two_fires(32, show_cue{7, 4, 2.0});
    const std::vector<row> rows{
        {"40 fire cues", forty_fires, {448, 112}, 40},
        {"31 fires plus an ON and OFF pair", fires_then_pair, {462}, 33},
        {"32 fires exactly", thirty_two_fires, {448}, 32},
        {"one fire", {{7, 15, 1.0}}, {14}, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto show = make_show(r.cues);
        const auto schedule = firing_unit_schedule_build(unit_at(7, true), show.get(), {});
        EXPECT_EQ(part_sizes(schedule), r.parts);
        EXPECT_EQ(entries_of(schedule).size(), r.entries);
    }
}

TEST(firing_unit_schedule_test, entries_follow_the_unit_cues_then_the_fire_file_order)
{
    // Cue 1 leads although it fires last, at 8950 ms. The two entries of cue 9 stay in file order,
    // 4950 ms before 950 ms, so the entries are not sorted by time.
    const auto show = make_show({{3, 9, 5.0}, {3, 1, 9.0}, {3, 9, 1.0}});
    const auto schedule = firing_unit_schedule_build(unit_at(3), show.get(), {});
    const auto entries = entries_of(schedule);
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].cues, 0x0002);
    EXPECT_EQ(entries[1].time_ms, 4950U);
    EXPECT_EQ(entries[2].time_ms, 950U);
}

TEST(firing_unit_schedule_test, without_a_fire_file_or_show_cues_every_mask_is_0_and_nothing_is_uploaded)
{
    // A remap onto itself counts as a conflict when a show cue uses it, but with no show cue there
    // is nothing to lose and nothing to report.
    const remap_list remaps{remap(4, 1, 4, 1)};
    const auto none = firing_unit_schedule_build(unit_at(4), nullptr, remaps);
    const auto other_units_only = make_show({{9, 0, 1.0, 0, false, 0, 0xFF, 0xFF}});
    const auto unused = firing_unit_schedule_build(unit_at(4), other_units_only.get(), {});
    // Its cue list is never set, which is a different case from having no fire file at all.
    fire_file no_cue_list;
    const auto empty = firing_unit_schedule_build(unit_at(4), &no_cue_list, {});
    for (const auto* schedule : {&none, &unused, &empty}) {
        EXPECT_EQ(schedule->safety_groups, std::vector<cue_safety_groups>(16));
        EXPECT_TRUE(schedule->parts.empty());
        EXPECT_TRUE(schedule->remap_conflicts.empty());
    }
}

TEST(firing_unit_schedule_test, a_cue_moved_by_adjustments_fires_only_where_its_changes_put_it)
{
    // The changes replace the designed cue in full. The expected mask 0x0020 is cue 5, and an
    // additional entry with 0x0004 would mean that the cue also fired from its old place.
    auto designed = content_of({4, 2, 6.0});
    auto adjusted = content_of({4, 5, 6.0});
    auto cue = std::make_shared<fire_file_cue>(designed);
    cue->set_changes(adjusted);
    fire_file show;
    show.firing_pulse = 0.05;
    show.set_cues(std::make_shared<observable_collection<fire_file_cue>>(std::vector{cue}));

    const auto schedule = firing_unit_schedule_build(unit_at(4), &show, {});
    EXPECT_EQ(entries_of(schedule), std::vector<sim_sched_entry>{show_entry(4, 0x0020, 5950, fire, 50)});
}

TEST(firing_unit_schedule_test, switch_cues_on_a_unit_without_switches_are_listed_and_still_built)
{
    debug_log log;
    testing::manual_wait_clock clock;
    testing::manual_ui_dispatcher ui(clock);
    unit_protocol_mux mux(log, clock);
    // Both units share one unit address and one firing address, so their parts can be compared
    // byte for byte.
    DataModels::vantor vantor(log, 6, mux, ui);
    DataModels::quellix quellix(log, 6, mux, ui);
    vantor.set_firing_address(4);
    quellix.set_firing_address(4);
    // Cue 3 carries two switch cues but is listed once. Three switch cues of two entries each and
    // one fire cue make the 7 entries.
    const auto show = make_show({{4, 3, 2.0, 0, true, 1.0}, {4, 3, 8.0, 0, true, 1.0}, {4, 9, 1.0}, {4, 11, 3.0, 0, true, 1.0}});

    const auto on_vantor = firing_unit_schedule_build(vantor, show.get(), {});
    EXPECT_EQ(on_vantor.unsupported_switch_cues, (std::vector<std::int32_t>{3, 11}));
    EXPECT_EQ(entries_of(on_vantor).size(), 7U);
    EXPECT_EQ(on_vantor.unit_address, 6);

    const auto on_quellix = firing_unit_schedule_build(quellix, show.get(), {});
    EXPECT_TRUE(on_quellix.unsupported_switch_cues.empty());
    EXPECT_EQ(on_quellix.parts, on_vantor.parts);
}

// A conflict does not stop the build. The entry count in each row shows what is left to fire: when
// two remaps share a target, one of the two show cues still does.
TEST(firing_unit_schedule_test, remap_conflicts_are_reported_where_show_cues_would_vanish)
{
    struct row {
        const char* name;
        remap_list remaps;
        std::vector<show_cue> show;
        std::vector<schedule_remap_conflict> conflicts;
        std::size_t entries;  // what the unit is scheduled all the same
    };
    // Remaps are applied once and not followed further, so a cue sent to a pair that is itself
    // remapped away is lost. A conflict names the target pair where that pair exists. For a target
    // beyond cue 15 or address 255 it names the source instead.
    const std::vector<row> rows{
        {"a target with show cues of its own", {remap(4, 1, 4, 2)}, {{4, 1, 1.0}, {4, 2, 2.0}},
         {{kind::target_has_own_cues, 4, 2}}, 1},
        {"a target without show cues of its own", {remap(4, 1, 4, 2)}, {{4, 1, 1.0}}, {}, 1},
        {"a remap whose two pairs are equal", {remap(4, 3, 4, 3)}, {{4, 3, 1.0}}, {{kind::same_pair, 4, 3}}, 0},
        {"a pair that is a source and a target", {remap(4, 1, 4, 2), remap(4, 0, 4, 1)}, {{4, 0, 1.0}},
         {{kind::source_and_target, 4, 1}}, 0},
        {"two remaps onto one cue", {remap(4, 0, 4, 5), remap(4, 1, 4, 5)}, {{4, 0, 1.0}, {4, 1, 1.0}},
         {{kind::shared_target, 4, 5}}, 1},
        {"a remap beyond the last cue", {remap(4, 0, 4, 16)}, {{4, 0, 1.0}}, {{kind::target_out_of_range, 4, 0}}, 0},
        {"a remap beyond the last firing address", {remap(4, 0, 256, 0)}, {{4, 0, 1.0}},
         {{kind::target_out_of_range, 4, 0}}, 0},
        {"a remap to another unit", {remap(4, 0, 9, 0), remap(9, 1, 4, 7)}, {{4, 0, 1.0}, {9, 1, 1.0}}, {}, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto show = make_show(r.show);
        const auto schedule = firing_unit_schedule_build(unit_at(4), show.get(), r.remaps);
        EXPECT_EQ(schedule.remap_conflicts, r.conflicts);
        EXPECT_EQ(entries_of(schedule).size(), r.entries);
    }
}

TEST(firing_unit_schedule_test, conflicts_read_with_1_based_addresses_and_cues)
{
    EXPECT_EQ((schedule_remap_conflict{kind::same_pair, 4, 3}).description(),
              "Firing address 5 cue 4 is remapped to itself, so its show cues will not fire.");
    EXPECT_EQ((schedule_remap_conflict{kind::target_has_own_cues, 0, 0}).description(),
              "Firing address 1 cue 1 is a remap target, so its own show cues will not fire.");
}

TEST(firing_unit_schedule_test, a_show_the_wire_cannot_carry_is_refused)
{
    // 65.536 s is 65536 ms, one more than the 16-bit pulse field can hold.
    const auto too_long_pulse = make_show({{4, 0, 5.0}}, 65.536);
    EXPECT_THROW(firing_unit_schedule_build(unit_at(4), too_long_pulse.get(), {}), std::out_of_range);
    // A pulse of 0 does not matter to a show made of switches, whose entries carry no pulse.
    const auto switches_only = make_show({{4, 0, 5.0, 0, true, 1.0}}, 0.0);
    EXPECT_EQ(entries_of(firing_unit_schedule_build(unit_at(4), switches_only.get(), {})).size(), 2U);
    const auto unreadable_time = make_show({{4, 0, std::numeric_limits<double>::quiet_NaN()}});
    EXPECT_THROW(firing_unit_schedule_build(unit_at(4), unreadable_time.get(), {}), std::out_of_range);
    // ON at 4294967200 ms still fits in 32 bits, but OFF one second later is past the limit of
    // 4294967295, so both ends of a pair have to be checked.
    const auto past_the_clock = make_show({{4, 0, 4294967.2, 0, true, 1.0}});
    EXPECT_THROW(firing_unit_schedule_build(unit_at(4), past_the_clock.get(), {}), std::out_of_range);
    // The cue mask has 16 bits, so a unit with 17 cues is refused, even when there is no fire file
    // to build from.
    EXPECT_THROW(firing_unit_schedule_build({4, 0, 17, false}, nullptr, {}), std::invalid_argument);
}

}  // namespace
}  // namespace Skorvan
