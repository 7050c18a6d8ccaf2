/*
 * Judges continuity results against the show, for one cue of one unit or for one firing address
 * and cue across the units that answer to it. unit_result holds the rules: it tries remap, ignore,
 * switch and stuck cases in that order, then hands the reading to judge_scripted or
 * judge_unscripted. firing_result follows a remap to its destination, runs unit_result on each
 * unit there and folds the counts into a single pass or fail. An index, when given, only replaces
 * lookups in the show and the test data; the rules stay the same.
 */
#include "devices/cue_test_helper.h"

#include "devices/vantor.h"
#include "model/fire_file_cue.h"
#include "model/number_formatter.h"

namespace Skorvan {

namespace {

using DataModels::cue_ignore_entry;
using DataModels::cue_remap_entry;
using DataModels::firing_unit_test_data;

std::shared_ptr<cue_remap_entry> remap_of(const observable_collection<cue_remap_entry>* remap_list,
                                          std::uint16_t firing_address, std::int32_t cue)
{
    return remap_list ? cue_remap_entry::find_remap_entry(*remap_list, firing_address, cue) : nullptr;
}

// What the show holds at the entry's address and cue, from the index when it was built over the
// entry's own show.
show_cue_facts show_facts(const firing_unit_test_data& test_data, const cue_test_index* index,
                          std::uint16_t firing_address, std::int32_t cue)
{
    // An index built over another show would answer with that show's cues, so the pointers must
    // match; otherwise the entry's own show is searched directly.
    const auto* file = test_data.firing_file().get();
    return index && index->firing_file() == file ? index->facts(firing_address, cue)
                                                 : cue_test_index::facts_of(file, firing_address, cue);
}

void set_verdict(cue_test_helper_unit_cue_result& result, std::string text, std::uint32_t colour, std::int32_t passed,
                 std::int32_t failed)
{
    result.description = std::move(text);
    result.indicator_colour = colour;
    result.passed = passed;
    result.failed = failed;
}

// Rules for a cue the show does not use.
void judge_unscripted(cue_test_helper_unit_cue_result& result, const cue_test_result& test, bool continuity_only,
                      bool remapped)
{
    if (test.flags() == CUE_TEST_RESULT_FLAG_OK) {
        set_verdict(result,
                    continuity_only ? "Continuity check passed for manual firing"
                                    : "Cue is good to be manually fired (" + DataModels::general_number_text(test.ohms()) +
                                          " ohms).",
                    cue_test_helper::good_additional_brush, 1, 0);
    } else if (remapped) {
        // unit_result has already returned for the source side of a remap, so an entry found here
        // means another cue was moved onto this one and needs a load.
        set_verdict(result, "Nothing connected but mapping made to this cue", cue_test_helper::bad_brush, 0, 1);
    } else {
        // Neither count is set and the caller's neutral colour stays, so an unused empty cue does
        // not weigh on the totals.
        result.description = "Cue has nothing connected to it";
    }
}

// Rules for a cue the show fires.
void judge_scripted(cue_test_helper_unit_cue_result& result, const cue_test_result& test, bool continuity_only)
{
    const std::string ohms = DataModels::general_number_text(test.ohms());
    switch (test.flags()) {
    case CUE_TEST_RESULT_FLAG_HIGH:
        set_verdict(result, continuity_only ? "Continuity check failed" : "Cue resistance appears too HIGH: " + ohms,
                    cue_test_helper::bad_brush, 0, 1);
        break;
    case CUE_TEST_RESULT_FLAG_LOW:
        set_verdict(result, continuity_only ? "Continuity check failed" : "Cue resistance appears too LOW: " + ohms,
                    cue_test_helper::bad_brush, 0, 1);
        break;
    case CUE_TEST_RESULT_FLAG_OK:
        set_verdict(result,
                    continuity_only ? "Continuity check passed and matches the firing file"
                                    : "Cue is good and matches the firing file (" + ohms + " ohms).",
                    cue_test_helper::good_ff_brush, 1, 0);
        break;
    // Stuck flags are handled before this call; a value outside the list leaves the result
    // neutral, with no text and no counts.
    default:
        break;
    }
}

}  // namespace

cue_test_helper_unit_cue_result cue_test_helper::result_get(const firing_unit_test_data& test_data, std::int32_t cue)
{
    return unit_result(test_data, cue, nullptr);
}

cue_test_helper_unit_cue_result cue_test_helper::unit_result(const firing_unit_test_data& test_data, std::int32_t cue,
                                                             const cue_test_index* index)
{
    cue_test_helper_unit_cue_result result;
    // The early returns below that find no unit or no reading keep this colour with zero counts,
    // meaning neither passed nor failed.
    result.indicator_colour = dont_care_brush;
    const auto& unit = test_data.firing_unit_state;
    if (!unit) {
        return result;
    }
    const std::uint16_t fa = unit->firing_address();
    const auto remap = remap_of(test_data.cue_remap_list.get(), fa, cue);
    const bool remap_source = remap && remap->is_mapped_from(fa, cue);
    // A destination cue is checked against what the show holds at its source. With address 3 cue 5
    // mapped to address 7 cue 2, judging 7/2 asks the show about 3/5.
    const auto found = remap ? show_facts(test_data, index, remap->mapped_from_firing_address(), remap->mapped_from_cue())
                             : show_facts(test_data, index, fa, cue);
    result.is_firing_file_cue = found.in_show;

    // Comes before the ignore and reading checks because the cue fires elsewhere: whatever is
    // measured here counts neither way, and the destination carries the verdict.
    if (remap_source) {
        result.description = "Remapped";
        result.indicator_colour = remapped_brush;
        result.is_remapped = true;
        return result;
    }
    // Ignore entries are keyed by unit address, while remaps and the show use the firing address.
    // Being ahead of the readings, an ignored cue passes even when it is stuck or has no result.
    if (test_data.cue_ignore_list && cue_ignore_entry::find_entry(*test_data.cue_ignore_list, unit->unit_address(), cue)) {
        set_verdict(result, "PASS (Any problems are ignored)", ignored_brush, 1, 0);
        return result;
    }
    // Passes without looking at the reading, so a switch cue needs no test result.
    if (found.any_switch) {
        set_verdict(result, "Switch", switch_brush, 1, 0);
        return result;
    }
    const auto& results = unit->cue_test_results();
    if (cue < 0 || static_cast<std::size_t>(cue) >= results.size() || !results[static_cast<std::size_t>(cue)]) {
        return result;
    }
    const cue_test_result& test = *results[static_cast<std::size_t>(cue)];
    // Stuck outputs fail whether or not the show uses the cue, so both are tested before the split
    // on in_show.
    if (test.flags() == CUE_TEST_RESULT_FLAG_STUCK_OFF) {
        set_verdict(result, "Cue is stuck off - DO NOT USE THIS CUE", faulty_brush, 0, 1);
        return result;
    }
    if (test.flags() == CUE_TEST_RESULT_FLAG_STUCK_ON) {
        set_verdict(result, "Cue is stuck on - DO NOT USE THIS FIRING UNIT", faulty_brush, 0, 1);
        return result;
    }
    // A vantor measures continuity only; every other model reports the resistance.
    const bool continuity_only = dynamic_cast<const DataModels::vantor*>(unit.get()) != nullptr;
    if (!found.in_show) {
        judge_unscripted(result, test, continuity_only, remap != nullptr);
    } else {
        judge_scripted(result, test, continuity_only);
    }
    return result;
}

cue_test_helper_firing_cue_result cue_test_helper::result_get(
    const DataModels::fire_file* firing_file, const observable_collection<cue_remap_entry>* remap_list,
    std::span<const std::shared_ptr<firing_unit_test_data>> test_data, std::uint16_t firing_address, std::int32_t cue)
{
    // With a null index, each unit's verdict looks up facts in that entry's own show, not in
    // firing_file.
    return firing_result(remap_list, firing_address, cue, cue_test_index::facts_of(firing_file, firing_address, cue),
                         [&](std::uint16_t judged_address) {
                             return firing_unit_test_data::find_test_data_for_firing_address(test_data, judged_address);
                         },
                         nullptr);
}

cue_test_helper_firing_cue_result cue_test_helper::result_get(const cue_test_index& index,
                                                              const observable_collection<cue_remap_entry>* remap_list,
                                                              std::uint16_t firing_address, std::int32_t cue)
{
    return firing_result(remap_list, firing_address, cue, index.facts(firing_address, cue),
                         [&](std::uint16_t judged_address) { return index.entries_at(judged_address); }, &index);
}

template <class EntriesAt>
cue_test_helper_firing_cue_result cue_test_helper::firing_result(const observable_collection<cue_remap_entry>* remap_list,
                                                                 std::uint16_t firing_address, std::int32_t cue,
                                                                 show_cue_facts facts, const EntriesAt& entries_at,
                                                                 const cue_test_index* index)
{
    cue_test_helper_firing_cue_result result;
    result.is_firing_file_cue = facts.in_show;

    std::uint16_t judged_address = firing_address;
    std::int32_t judged_cue = cue;
    bool moved = false;
    const auto remap = remap_of(remap_list, firing_address, cue);
    // Only the source side moves; is_firing_file_cue above keeps describing the cue that was asked
    // for.
    if (remap && remap->is_mapped_from(firing_address, cue)) {
        judged_address = remap->mapped_to_firing_address();
        judged_cue = remap->mapped_to_cue();
        moved = true;
    }
    const auto units = entries_at(judged_address);
    if (units.empty()) {
        // With no unit at the judged address, a cue that the show fires or that was remapped is a
        // failure; an unused one stays at zero. Tested before the destination case below, so a
        // scripted destination without a unit fails too.
        result.failed = result.is_firing_file_cue || moved ? 1 : 0;
        return result;
    }
    if (remap && !moved) {
        return result;  // judged under its source
    }
    for (const auto& unit : units) {
        // Each entry applies its own remap and ignore lists; remap_list only chose the address and
        // cue to judge.
        const auto verdict = unit_result(*unit, judged_cue, index);
        result.passed += verdict.passed;
        result.failed += verdict.failed;
    }
    // One failing unit outweighs any number of passing ones: counts of 2 passed and 1 failed
    // become 0 and 1, while 3 passed and 0 failed become 1 and 0. If no unit gave a verdict, both
    // stay zero.
    if (result.failed > 0) {
        result.failed = 1;
        result.passed = 0;
    } else if (result.passed > 0) {
        result.passed = 1;
    }
    return result;
}

}  // namespace Skorvan
