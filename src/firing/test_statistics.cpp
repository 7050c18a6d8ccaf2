/*
 * Compares the addresses of the known units with those the show uses, then adds up cue results for
 * both. Unit modes and batteries are counted per entry, while addresses go through sets, so two
 * entries with one address count as two units but one address. Matching the sets removes the
 * show's addresses from the unit set; what remains is the additional units, and the later steps
 * depend on that.
 */
#include "firing/test_statistics.h"

#include "devices/cue_test_helper.h"
#include "devices/cue_test_index.h"
#include "devices/signal_quality.h"

#include <set>

namespace Skorvan {
namespace {

using DataModels::firing_unit;

// Cues are judged by index 0 to 15 at each address.
constexpr std::int32_t show_cues_per_address = 16;

void count_unit(firing_unit& unit, test_statistics& counts)
{
    counts.units_logging += unit.logging_mode() ? 1 : 0;
    counts.units_discreet += unit.discreet_mode() ? 1 : 0;
    counts.units_adaptive += unit.adaptive_firing_active() ? 1 : 0;
    counts.units_disarmed += unit.get_is_armed() ? 0 : 1;
    counts.units_arm_unlocked += unit.arm_lock_state() ? 1 : 0;
    counts.batteries_unit_load_tests_performed += unit.load_test_counter() != 0 ? 1 : 0;
    const auto battery = unit.battery_test_result();
    const bool battery_good =
        battery == COMMS_BATTERY_TEST_RESULT_GOOD || battery == COMMS_BATTERY_TEST_RESULT_EXCELLENT;
    // A pass needs both a test that has run and a good or excellent result. A unit never tested
    // therefore counts as failed, and passed plus failed equals the number of units counted.
    if (unit.battery_test_counter() != 0 && battery_good) {
        ++counts.batteries_passed;
    } else {
        ++counts.batteries_failed;
    }
    // The cast gives null for a unit that does not implement the interface; such a unit adds no
    // signal issue.
    if (auto* meter = dynamic_cast<signal_quality_state_interface*>(&unit)) {
        counts.firing_units_signal_quality_issues += meter->signal_quality_result_get().quality_index <= 0 ? 1 : 0;
    }
}

}  // namespace

test_statistics test_statistics_count(std::span<const std::shared_ptr<DataModels::firing_unit_test_data>> test_data,
                                      const DataModels::fire_file* fire_file,
                                      const observable_collection<DataModels::cue_remap_entry>* remaps)
{
    test_statistics counts;
    std::set<std::uint16_t> unit_addresses;
    for (const auto& entry : test_data) {
        if (!entry || !entry->firing_unit_state) {
            continue;
        }
        unit_addresses.insert(entry->firing_unit_state->firing_address());
        count_unit(*entry->firing_unit_state, counts);
    }
    std::set<std::uint16_t> show_addresses;
    if (fire_file && fire_file->cues()) {
        for (const auto& cue : *fire_file->cues()) {
            if (cue && cue->changes()) {
                show_addresses.insert(cue->changes()->firing_address());
            }
        }
    }
    counts.firing_units_expected_ff = static_cast<std::int32_t>(show_addresses.size());
    for (const auto address : show_addresses) {
        // erase returns 0 when no unit has the address, and otherwise takes it out of the unit
        // set. With show addresses 1 and 2 and units 2 and 3, address 1 is missing and 3 is left
        // as additional.
        if (unit_addresses.erase(address) == 0) {
            ++counts.firing_units_missing_ff;
        }
    }
    counts.firing_units_additional = static_cast<std::int32_t>(unit_addresses.size());
    // Judging a cue looks the show and the entries up by address: one index for the whole count.
    const cue_test_index index(fire_file, test_data);
    const auto add_results = [&](std::uint16_t address, bool show_address) {
        for (std::int32_t cue = 0; cue < show_cues_per_address; ++cue) {
            const auto result = cue_test_helper::result_get(index, remaps, address, cue);
            // Both conditions are needed: a cue at a show address that the show does not use
            // counts as additional, like every cue at an address outside the show.
            if (show_address && result.is_firing_file_cue) {
                counts.cues_passed_ff += result.passed;
                counts.cues_failed_ff += result.failed;
            } else {
                counts.cues_passed_additional += result.passed;
                counts.cues_failed_additional += result.failed;
            }
        }
    };
    // Covers show addresses without a unit too; they have not been removed from this set.
    for (const auto address : show_addresses) {
        add_results(address, true);
    }
    for (const auto address : unit_addresses) {
        add_results(address, false);
    }
    return counts;
}

}  // namespace Skorvan
