// The show and entry index gives every cue the verdict the plain lookups give, over a rig that
// has each awkward case at once.

#include "devices/cue_test_helper.h"
#include "devices/cue_test_index.h"
#include "support/cue_remaps.h"
#include "support/scripted_firing_unit.h"

#include <gtest/gtest.h>

#include <deque>

namespace Skorvan {
namespace {

using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;
using DataModels::firing_unit_test_data;
using testing::scripted_firing_unit;

// The highest address of any unit in the rig; the sweep includes it, so the unit that follows no
// show is covered.
constexpr std::uint16_t last_address = 12;

// Builds the content separately from the cue, because an adjusted cue needs two of them: the
// planned one and its changes.
std::shared_ptr<fire_file_cue_content> content_at(std::uint16_t address, std::int32_t cue, bool is_switch = false)
{
    auto content = std::make_shared<fire_file_cue_content>();
    content->set_firing_address(address);
    content->set_cue(cue);
    content->material_is_switch = is_switch;
    return content;
}

// The constructor body can use show, remaps and ignores although they are declared below it, since
// default member initialisers run before the body.
struct index_rig : ::testing::Test {
    index_rig()
    {
        auto& cues = *show->cues();
        cues.add(std::make_shared<fire_file_cue>(content_at(0, 0)));
        cues.add(std::make_shared<fire_file_cue>(content_at(0, 1)));
        cues.add(std::make_shared<fire_file_cue>(content_at(0, 1)));  // two cues on one place
        cues.add(std::make_shared<fire_file_cue>(content_at(1, 4, true)));
        auto moved = std::make_shared<fire_file_cue>(content_at(2, 0));
        // The cue is planned at 2/0 and changed to 2/5. An index that kept only one of these
        // places would disagree with the plain lookup at the other.
        moved->set_changes(content_at(2, 5));  // adjusted: both places are the show's
        cues.add(moved);
        cues.add(std::make_shared<fire_file_cue>(content_at(9, 3)));  // nobody answers on 9
        cues.add(std::make_shared<fire_file_cue>(content_at(3, 2)));
        cues.add(std::make_shared<fire_file_cue>(content_at(6, 0)));
        // Both ways of looking up have to step over an empty slot in the show; the null entry
        // further down asks the same of the units.
        cues.add(nullptr);
        // The target 4/7 does have a unit with a good result, so this move can pass, while the
        // next one leads to an address without units.
        remaps->add(testing::make_cue_remap(3, 2, 4, 7));   // to a cue of another unit
        remaps->add(testing::make_cue_remap(6, 0, 11, 0));  // to an address nobody has
        ignores->add(std::make_shared<DataModels::cue_ignore_entry>(5, 0));

        add_unit(0, 0).set_cue(0, CUE_TEST_RESULT_FLAG_OK);
        // Sharing address 0 forces the index to keep a list per address; the stuck cue 1 would be
        // lost if it kept only the first unit.
        add_unit(1, 0).set_cue(1, CUE_TEST_RESULT_FLAG_STUCK_ON);  // a second unit on address 0
        add_unit(2, 1);
        add_unit(3, 2).set_cue(5, CUE_TEST_RESULT_FLAG_OK);
        add_unit(4, 3);
        add_unit(5, 4).set_cue(7, CUE_TEST_RESULT_FLAG_OK);
        add_unit(6, 7).set_cue(0, CUE_TEST_RESULT_FLAG_OK).set_cue(3, CUE_TEST_RESULT_FLAG_HIGH);  // not in the show
        auto& unit_only = add_unit(8, 10);
        // The unit has firing address 10 but must be found under its unit address 8.
        unit_only.unit->set_unit_only_addressing(true);  // answers on 8
        unit_only.set_cue(3, CUE_TEST_RESULT_FLAG_OK);
        entries.push_back(nullptr);
        // A copy, but it holds the same shared entry as the rig, so clearing the show here affects
        // the one being judged.
        auto other_show = add_unit(12, 12);
        other_show.entry->set_firing_file(nullptr);  // follows no show: judged without one
    }

    // Keeps the unit under its scripted type beside its entry, for setting results after the entry
    // has been built.
    struct added {
        std::shared_ptr<scripted_firing_unit> unit;
        std::shared_ptr<firing_unit_test_data> entry;

        added& set_cue(std::int32_t cue, cue_test_result_flags flags)
        {
            std::vector<cue_test_result> values;
            for (const auto& held : unit->cue_test_results()) {
                values.push_back(*held);
            }
            values[static_cast<std::size_t>(cue)] = cue_test_result(flags, 4.0);
            unit->set_cue_test_results(values);
            // Returning the object itself lets several cues be set in one chain, as for the unit
            // on address 7.
            return *this;
        }
    };

    // The unit address comes first and the firing address second; both are plain numbers, so
    // swapping them would compile unnoticed.
    added& add_unit(std::uint16_t unit_address, std::uint16_t firing_address)
    {
        auto unit = std::make_shared<scripted_firing_unit>(unit_address, firing_address);
        auto entry = std::make_shared<firing_unit_test_data>();
        entry->firing_unit_state = unit;
        entry->cue_remap_list = remaps;
        entry->cue_ignore_list = ignores;
        entry->set_firing_file(show);
        entries.push_back(entry);
        units.push_back({unit, entry});
        // The reference stays valid when more units are added, because appending to a deque does
        // not move its elements. A vector could leave it dangling.
        return units.back();
    }

    // The show gets its cue collection right here, as the constructor fetches that collection in
    // its first statement.
    std::shared_ptr<DataModels::fire_file> show = [] {
        auto file = std::make_shared<DataModels::fire_file>();
        file->set_cues(std::make_shared<observable_collection<fire_file_cue>>());
        return file;
    }();
    std::shared_ptr<observable_collection<DataModels::cue_remap_entry>> remaps =
        std::make_shared<observable_collection<DataModels::cue_remap_entry>>();
    std::shared_ptr<observable_collection<DataModels::cue_ignore_entry>> ignores =
        std::make_shared<observable_collection<DataModels::cue_ignore_entry>>();
    std::vector<std::shared_ptr<firing_unit_test_data>> entries;
    std::deque<added> units;
};

// Sweeps 13 addresses with 16 cues each, 208 places in all, and treats the plain lookup as the
// reference. Descriptions and colours are not compared, only the counts and the show flag.
TEST_F(index_rig, every_cue_gets_the_verdict_of_the_plain_lookup)
{
    // Built once, after the rig is complete, and then used for every place.
    const cue_test_index index(show.get(), entries);
    std::int32_t judged_in_show = 0;
    for (std::uint16_t address = 0; address <= last_address; ++address) {
        for (std::int32_t cue = 0; cue < 16; ++cue) {
            SCOPED_TRACE("address " + std::to_string(address) + " cue " + std::to_string(cue));
            const auto plain = cue_test_helper::result_get(show.get(), remaps.get(), entries, address, cue);
            const auto indexed = cue_test_helper::result_get(index, remaps.get(), address, cue);
            EXPECT_EQ(indexed.passed, plain.passed);
            EXPECT_EQ(indexed.failed, plain.failed);
            EXPECT_EQ(indexed.is_firing_file_cue, plain.is_firing_file_cue);
            // Without this count the comparison would also hold if both lookups found no show cue
            // anywhere.
            judged_in_show += plain.is_firing_file_cue ? 1 : 0;
        }
    }
    EXPECT_EQ(judged_in_show, 8);  // 0/0, 0/1, 1/4, 2/0, 2/5, 9/3, 3/2, 6/0
}

// Facts describe the show alone. 4/7 is a remap target and 7/0 has a unit with a good result, yet
// neither is in the show, so both must come back false.
TEST_F(index_rig, facts_name_each_place_the_show_uses)
{
    const cue_test_index index(show.get(), entries);
    struct place {
        std::uint16_t address;
        std::int32_t cue;
        show_cue_facts facts;
    };
    for (const auto& p : {place{0, 1, {true, false}}, place{1, 4, {true, true}}, place{2, 0, {true, false}},
                          place{2, 5, {true, false}}, place{4, 7, {false, false}}, place{7, 0, {false, false}}}) {
        SCOPED_TRACE(std::to_string(p.address) + "/" + std::to_string(p.cue));
        const auto facts = index.facts(p.address, p.cue);
        EXPECT_EQ(facts.in_show, p.facts.in_show);
        EXPECT_EQ(facts.any_switch, p.facts.any_switch);
        // The direct scan of the show is held to the same expected facts, so the two cannot agree
        // on a wrong answer.
        const auto plain = cue_test_index::facts_of(show.get(), p.address, p.cue);
        EXPECT_EQ(plain.in_show, p.facts.in_show);
        EXPECT_EQ(plain.any_switch, p.facts.any_switch);
    }
    EXPECT_EQ(index.entries_at(0).size(), 2U);
    EXPECT_EQ(index.entries_at(8).size(), 1U);  // unit-only addressing answers on its unit address
    EXPECT_TRUE(index.entries_at(10).empty());
    // An index over no show and no entries must still answer, with a place that is not in the
    // show.
    EXPECT_TRUE(cue_test_index(nullptr, {}).facts(0, 0).in_show == false);
}

}  // namespace
}  // namespace Skorvan
