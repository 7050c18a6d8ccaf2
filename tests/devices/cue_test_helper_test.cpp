// Cue test verdicts for one unit cue and for one show cue over every unit, and the records that
// follow the loaded show.
#include "devices/cue_test_helper.h"

#include "devices/quellix.h"
#include "devices/vantor.h"
#include "support/manual_ui_dispatcher.h"
#include "support/property_change_recorder.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

using DataModels::cue_ignore_entry;
using DataModels::cue_remap_entry;
using DataModels::fire_file;
using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;
using DataModels::firing_unit_test_data;
using h = cue_test_helper;

// The two addresses differ on purpose: a lookup that uses the firing address where the unit
// address belongs, or the other way round, finds nothing and fails a case.
constexpr std::uint16_t unit_fa = 3;
constexpr std::uint16_t unit_ua = 5;
constexpr std::int32_t the_cue = 2;

// A place in the show: the address a unit answers on, and the cue index on it. Cues count from
// zero here, as the_cue is used directly as an index into a unit's results.
struct pair_at {
    std::uint16_t firing_address;
    std::int32_t cue;
};

// Builds the pieces a verdict depends on: a unit with its measured results, a show, and the two
// lists of ignored and remapped cues. The lists belong to the fixture and are shared with the
// records made from it, so a test can change them after a record exists.
class CueTestHelperTest : public ::testing::Test {
protected:
    // Both kinds take the same arguments and come back through their common base, so a case can
    // switch kind with one flag. That matters because the kind alone changes the wording of a
    // verdict.
    std::shared_ptr<DataModels::radio_firing_unit> make_unit(bool is_vantor, std::uint16_t unit_address, std::uint16_t fa)
    {
        std::shared_ptr<DataModels::radio_firing_unit> unit;
        if (is_vantor) {
            unit = std::make_shared<DataModels::vantor>(log, unit_address, mux, ui, clock);
        } else {
            unit = std::make_shared<DataModels::quellix>(log, unit_address, mux, ui, clock);
        }
        unit->set_firing_address(fa);
        return unit;
    }

    // The results are set as a whole list, so the held ones are copied, one is replaced and the
    // list is written back; the other cues keep their values. The cue must be one the unit has, as
    // the index is not checked.
    static void set_cue(DataModels::firing_unit& unit, std::int32_t cue, cue_test_result_flags flags, double ohms)
    {
        std::vector<cue_test_result> values;
        for (const auto& held : unit.cue_test_results()) {
            values.push_back(*held);
        }
        values[static_cast<std::size_t>(cue)] = cue_test_result(flags, ohms);
        unit.set_cue_test_results(values);
    }

    // Makes one show cue per place, all with the same switch setting. An empty list still gives a
    // show with a cue collection, which differs from having no show at all.
    std::shared_ptr<fire_file> show_with(std::initializer_list<pair_at> cues, bool switch_material = false)
    {
        auto file = std::make_shared<fire_file>();
        auto list = std::make_shared<observable_collection<fire_file_cue>>();
        for (const auto& at : cues) {
            auto content = std::make_shared<fire_file_cue_content>();
            content->set_firing_address(at.firing_address);
            content->set_cue(at.cue);
            content->material_is_switch = switch_material;
            list->add(std::make_shared<fire_file_cue>(content));
        }
        // The collection is handed over only once it is full, so the show never holds a half-built
        // list.
        file->set_cues(list);
        return file;
    }

    // The file may be null, which stands for no loaded show. The record receives the fixture's own
    // lists and not copies of them.
    std::shared_ptr<firing_unit_test_data> test_data_for(std::shared_ptr<DataModels::firing_unit> unit,
                                                         std::shared_ptr<fire_file> file)
    {
        auto record = std::make_shared<firing_unit_test_data>();
        record->firing_unit_state = std::move(unit);
        record->cue_ignore_list = ignore_list;
        record->cue_remap_list = remap_list;
        // Goes through the setter and not a plain field, because the setter is also what makes the
        // record follow changes of the show.
        record->set_firing_file(std::move(file));
        return record;
    }

    // Sends the show's cue at the first place to the second one. The entry is complete before it
    // joins the list.
    void add_remap(pair_at from, pair_at to)
    {
        auto entry = std::make_shared<cue_remap_entry>();
        entry->set_mapped_from_firing_address(from.firing_address);
        entry->set_mapped_from_cue(from.cue);
        entry->set_mapped_to_firing_address(to.firing_address);
        entry->set_mapped_to_cue(to.cue);
        remap_list->add(entry);
    }

    // Members are built in the order they are declared, and log and clock are needed to construct
    // ui and mux, so they must stay above them.
    debug_log log;
    testing::manual_wait_clock clock;
    testing::manual_ui_dispatcher ui{clock};
    unit_protocol_mux mux{log, clock};
    std::shared_ptr<observable_collection<cue_ignore_entry>> ignore_list =
        std::make_shared<observable_collection<cue_ignore_entry>>();
    std::shared_ptr<observable_collection<cue_remap_entry>> remap_list =
        std::make_shared<observable_collection<cue_remap_entry>>();
};

// Both target kinds add the same entry, 8/1 to 3/2, and differ only in the show. With a show cue
// at 8/1 the target is judged as that cue; without one, the show holds 3/9 and the target stands
// for nothing in it.
enum class remap_kind { none, source, target_with_show_cue_at_source, target_without_show_cue };

// One row gives the measured result, the surroundings of the cue and the verdict expected from
// them. All rows use the cue at 3/2 of the unit whose unit address is 5.
struct unit_cue_case {
    const char* name;
    bool is_vantor;
    cue_test_result_flags flags;
    double ohms;
    // Puts a show cue exactly on the tested place. When false, the show still exists but holds cue
    // 9, so the unit's address alone must not count as a match.
    bool in_show;
    remap_kind remap;
    bool ignored_by_unit_address;
    bool ignored_by_firing_address;  // keyed wrongly: must not count
    bool switch_material;
    bool no_file;
    const char* description;  // nullptr: none
    std::uint32_t colour;
    std::int32_t passed;
    std::int32_t failed;
    // Can be true while in_show is false: a remap target counts as a show cue when the place it is
    // mapped from is in the show.
    bool is_firing_file_cue;
    bool is_remapped;
};

// Short names that keep each row of the table below to a line or two.
constexpr auto OK = CUE_TEST_RESULT_FLAG_OK;
constexpr auto LOW = CUE_TEST_RESULT_FLAG_LOW;
constexpr auto HIGH = CUE_TEST_RESULT_FLAG_HIGH;
constexpr auto STUCK_OFF = CUE_TEST_RESULT_FLAG_STUCK_OFF;
constexpr auto STUCK_ON = CUE_TEST_RESULT_FLAG_STUCK_ON;
constexpr auto none = remap_kind::none;

// Besides the wording, the rows fix which rule wins. Being a remap source, being ignored or being
// a switch is decided before the flags are looked at, so a stuck cue can still come out as
// "Remapped" or as a pass.
TEST_F(CueTestHelperTest, VerdictOfOneUnitCue)
{
    // A low reading is weighed by what the place is for. Outside the show with no remap it means
    // nothing is connected and counts neither way; as the target of a remap the same reading of
    // 0.0 is a failure; in the show it fails as too low. Quellix texts carry the resistance,
    // whereas vantor texts speak only of a continuity check.
    const unit_cue_case cases[] = {
        {"quellix good in show", false, OK, 4.7, true, none, false, false, false, false,
         "Cue is good and matches the firing file (4.7 ohms).", h::good_ff_brush, 1, 0, true, false},
        {"vantor good in show", true, OK, 4.7, true, none, false, false, false, false,
         "Continuity check passed and matches the firing file", h::good_ff_brush, 1, 0, true, false},
        {"quellix high in show", false, HIGH, 99.5, true, none, false, false, false, false,
         "Cue resistance appears too HIGH: 99.5", h::bad_brush, 0, 1, true, false},
        {"vantor high in show", true, HIGH, 99.5, true, none, false, false, false, false, "Continuity check failed",
         h::bad_brush, 0, 1, true, false},
        {"quellix low in show", false, LOW, 0.2, true, none, false, false, false, false,
         "Cue resistance appears too LOW: 0.2", h::bad_brush, 0, 1, true, false},
        {"vantor low in show", true, LOW, 0.2, true, none, false, false, false, false, "Continuity check failed", h::bad_brush,
         0, 1, true, false},
        {"quellix good not in show", false, OK, 4.7, false, none, false, false, false, false,
         "Cue is good to be manually fired (4.7 ohms).", h::good_additional_brush, 1, 0, false, false},
        {"vantor good not in show", true, OK, 4.7, false, none, false, false, false, false,
         "Continuity check passed for manual firing", h::good_additional_brush, 1, 0, false, false},
        {"low, not in show, no remap", false, LOW, 0.0, false, none, false, false, false, false,
         "Cue has nothing connected to it", h::dont_care_brush, 0, 0, false, false},
        {"remap source even when stuck", false, STUCK_ON, 0.0, true, remap_kind::source, false, false, false, false, "Remapped",
         h::remapped_brush, 0, 0, true, true},
        {"remap target, nothing connected", false, LOW, 0.0, false, remap_kind::target_without_show_cue, false, false, false,
         false, "Nothing connected but mapping made to this cue", h::bad_brush, 0, 1, false, false},
        {"remap target judged against its source's show cue", false, OK, 4.7, false,
         remap_kind::target_with_show_cue_at_source, false, false, false, false,
         "Cue is good and matches the firing file (4.7 ohms).", h::good_ff_brush, 1, 0, true, false},
        {"ignored even when stuck", false, STUCK_ON, 0.0, true, none, true, false, false, false,
         "PASS (Any problems are ignored)", h::ignored_brush, 1, 0, true, false},
        {"ignore list is keyed by unit address", false, STUCK_ON, 0.0, false, none, false, true, false, false,
         "Cue is stuck on - DO NOT USE THIS FIRING UNIT", h::faulty_brush, 0, 1, false, false},
        {"switch whatever the flags", true, LOW, 0.0, true, none, false, false, true, false, "Switch", h::switch_brush, 1, 0,
         true, false},
        {"stuck off", true, STUCK_OFF, 0.0, true, none, false, false, false, false, "Cue is stuck off - DO NOT USE THIS CUE",
         h::faulty_brush, 0, 1, true, false},
        {"unknown flags in show", false, static_cast<cue_test_result_flags>(2), 1.0, true, none, false, false, false, false,
         nullptr, h::dont_care_brush, 0, 0, true, false},
        {"no file loaded", false, OK, 4.7, false, none, false, false, false, true,
         "Cue is good to be manually fired (4.7 ohms).", h::good_additional_brush, 1, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists outlive a row, so entries of the previous row would otherwise leak into this
        // one.
        ignore_list->clear();
        remap_list->clear();
        const auto unit = make_unit(c.is_vantor, unit_ua, unit_fa);
        set_cue(*unit, the_cue, c.flags, c.ohms);
        std::shared_ptr<fire_file> file;
        if (!c.no_file) {
            // The remap kind is tested first because its row has in_show false and would otherwise
            // get the show with cue 9. When no_file is set, the pointer stays null.
            file = c.remap == remap_kind::target_with_show_cue_at_source ? show_with({{8, 1}}, c.switch_material)
                   : c.in_show                                          ? show_with({{unit_fa, the_cue}}, c.switch_material)
                                                                        : show_with({{unit_fa, 9}});
        }
        if (c.remap == remap_kind::source) {
            // The tested place itself is moved away, to 6/0, where no unit exists. The verdict is
            // still "Remapped", since this lookup concerns one unit and does not follow the move.
            add_remap({unit_fa, the_cue}, {6, 0});
        } else if (c.remap != none) {
            add_remap({8, 1}, {unit_fa, the_cue});
        }
        if (c.ignored_by_unit_address) {
            ignore_list->add(std::make_shared<cue_ignore_entry>(unit_ua, the_cue));
        }
        if (c.ignored_by_firing_address) {
            // Same cue but keyed by 3 where the unit address is 5, so the entry must not match and
            // the stuck verdict must stand.
            ignore_list->add(std::make_shared<cue_ignore_entry>(unit_fa, the_cue));
        }
        const auto record = test_data_for(unit, file);

        const auto verdict = cue_test_helper::result_get(*record, the_cue);
        if (c.description == nullptr) {
            // No text at all is different from an empty text, so the optional itself has to be
            // empty.
            EXPECT_FALSE(verdict.description.has_value());
        } else {
            EXPECT_EQ(verdict.description, std::optional<std::string>(c.description));
        }
        EXPECT_EQ(verdict.indicator_colour, c.colour);
        EXPECT_EQ(verdict.passed, c.passed);
        EXPECT_EQ(verdict.failed, c.failed);
        EXPECT_EQ(verdict.is_firing_file_cue, c.is_firing_file_cue);
        EXPECT_EQ(verdict.is_remapped, c.is_remapped);
    }
}

// An index outside the unit's results must be answered without reading them. The neutral verdict
// has no text and counts as neither passed nor failed.
TEST_F(CueTestHelperTest, ACueTheUnitDoesNotHaveGetsTheNeutralVerdict)
{
    const auto unit = make_unit(false, unit_ua, unit_fa);
    // The show names 16 and -1 on this very address, so being in the show does not rescue an index
    // the unit lacks; 1000 covers the same case outside the show.
    const auto record = test_data_for(unit, show_with({{unit_fa, 16}, {unit_fa, -1}}));
    for (const std::int32_t cue : {16, -1, 1000}) {
        const auto verdict = cue_test_helper::result_get(*record, cue);
        EXPECT_FALSE(verdict.description.has_value()) << cue;
        EXPECT_EQ(verdict.indicator_colour, h::dont_care_brush);
        EXPECT_EQ(verdict.passed + verdict.failed, 0);
    }
}

// Here the question is asked for a place in the show and not for a unit, so several units may
// answer or none. The result counts that place once, however many units share the address.
TEST_F(CueTestHelperTest, VerdictOfOneShowCueOverEveryUnitOnItsAddress)
{
    // Good and bad share firing address 3 under different unit addresses, while the third unit
    // answers on 6 and serves first as a bystander and later as a remap target.
    const auto good = make_unit(false, 1, unit_fa);
    const auto bad = make_unit(true, 2, unit_fa);
    const auto elsewhere = make_unit(false, 3, 6);
    set_cue(*good, the_cue, OK, 4.7);
    set_cue(*bad, the_cue, STUCK_OFF, 0.0);
    // Cue 0 on address 6 is prepared now for the remap added further down.
    set_cue(*elsewhere, 0, OK, 5.0);
    const auto file = show_with({{unit_fa, the_cue}});
    const std::vector<std::shared_ptr<firing_unit_test_data>> both{test_data_for(good, file), test_data_for(bad, file),
                                                                   test_data_for(elsewhere, file)};
    // The same records without the failing one, so any change in the verdict comes from that unit.
    const std::vector<std::shared_ptr<firing_unit_test_data>> only_good{both[0], both[2]};
    const std::vector<std::shared_ptr<firing_unit_test_data>> nobody;

    const auto mixed = cue_test_helper::result_get(file.get(), remap_list.get(), both, unit_fa, the_cue);
    // One pass and one failure on the same address give a failure and no pass: a single bad unit
    // decides the cue.
    EXPECT_EQ(mixed.passed, 0);
    EXPECT_EQ(mixed.failed, 1);
    EXPECT_TRUE(mixed.is_firing_file_cue);

    const auto passing = cue_test_helper::result_get(file.get(), remap_list.get(), only_good, unit_fa, the_cue);
    EXPECT_EQ(passing.passed, 1);
    EXPECT_EQ(passing.failed, 0);

    // No unit answers on the address: a show cue fails, any other cue counts nothing.
    const auto missing = cue_test_helper::result_get(file.get(), remap_list.get(), nobody, unit_fa, the_cue);
    EXPECT_EQ(missing.failed, 1);
    const auto unused = cue_test_helper::result_get(file.get(), remap_list.get(), nobody, unit_fa, 7);
    EXPECT_EQ(unused.failed + unused.passed, 0);
    EXPECT_FALSE(unused.is_firing_file_cue);
    // Null is accepted for both the show and the remap list. With no show nothing is expected to
    // be connected, so the absence of units is not a failure.
    const auto no_show = cue_test_helper::result_get(nullptr, nullptr, nobody, unit_fa, the_cue);
    EXPECT_EQ(no_show.failed + no_show.passed, 0);

    // A moved cue is judged where it went; the place it went counts nothing by itself.
    add_remap({unit_fa, the_cue}, {6, 0});
    // The records already hold this remap list, so they see the entry at once. 3/2 now leads to
    // 6/0, where the third unit measured 5.0 ohms with OK, and that is the one pass.
    const auto moved = cue_test_helper::result_get(file.get(), remap_list.get(), only_good, unit_fa, the_cue);
    EXPECT_EQ(moved.passed, 1);
    EXPECT_EQ(moved.failed, 0);
    EXPECT_TRUE(moved.is_firing_file_cue);
    // The moved cue has already been counted at its source; counting 6/0 as well would turn one
    // show cue into two passes.
    const auto target = cue_test_helper::result_get(file.get(), remap_list.get(), only_good, 6, 0);
    EXPECT_EQ(target.passed + target.failed, 0);
    // Following the remap to an address without units ends like an unanswered show cue.
    const auto moved_nowhere = cue_test_helper::result_get(file.get(), remap_list.get(), nobody, unit_fa, the_cue);
    EXPECT_EQ(moved_nowhere.failed, 1);
}

// Checks when a record announces firing_file: on a new show, on a change within the current show,
// and never for a show it has let go.
TEST_F(CueTestHelperTest, TestDataFollowsTheLoadedShow)
{
    const auto unit = make_unit(false, unit_ua, unit_fa);
    auto record = std::make_shared<firing_unit_test_data>();
    record->firing_unit_state = unit;
    // Attached before the first assignment, so that one is recorded too.
    testing::property_change_recorder changes(*record);

    const auto first = show_with({{unit_fa, the_cue}});
    record->set_firing_file(first);
    // Assigning the same show again must be silent, which is why a single name is expected after
    // two calls.
    record->set_firing_file(first);
    EXPECT_EQ(changes.names, (std::vector<std::string>{"firing_file"}));

    changes.clear();
    first->cues()->add(std::make_shared<fire_file_cue>(std::make_shared<fire_file_cue_content>()));  // the show changes
    EXPECT_EQ(changes.names, (std::vector<std::string>{"firing_file"}));

    changes.clear();
    const auto second = show_with({});
    record->set_firing_file(second);
    first->cues()->add(std::make_shared<fire_file_cue>(std::make_shared<fire_file_cue_content>()));  // no longer followed
    // The one name comes from switching to the second show. If the record still listened to the
    // first, the cue added to it would have produced another.
    EXPECT_EQ(changes.names, (std::vector<std::string>{"firing_file"}));

    changes.clear();
    record->set_firing_file(nullptr);  // closing the show announces nothing
    // Shows that clearing the file also ends the subscription: the second show changes but nothing
    // is recorded.
    second->cues()->add(std::make_shared<fire_file_cue>(std::make_shared<fire_file_cue_content>()));
    EXPECT_TRUE(changes.names.empty());

    observable_collection<firing_unit_test_data> records;
    records.add(record);
    EXPECT_EQ(firing_unit_test_data::find_test_data_for_firing_address(records, unit_fa).size(), 1U);
    EXPECT_TRUE(firing_unit_test_data::find_test_data_for_firing_address(records, unit_ua).empty());
    // The unit is changed after its record joined the collection, so the search has to ask for the
    // current address: 5 finds nothing before this line and one record after it.
    unit->set_unit_only_addressing(true);
    EXPECT_EQ(firing_unit_test_data::find_test_data_for_firing_address(records, unit_ua).size(), 1U);
}

}  // namespace
}  // namespace Skorvan
