#pragma once

// The firing page's comparison of the known firing units with the loaded show: expected, missing
// and additional firing addresses, cue test results, batteries and unit modes. A pure count: the
// page writes the texts and arming checks the show with it.
//
//     const auto counts = test_statistics_count(test_data.items(), fire_file.get(), &cue_remap_list);
//     if (counts.firing_units_missing_ff != 0) warn();

#include "devices/firing_unit_test_data.h"
#include "model/fire_file.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Skorvan {

struct test_statistics {
    std::int32_t firing_units_expected_ff = 0;
    std::int32_t firing_units_missing_ff = 0;
    std::int32_t firing_units_additional = 0;
    std::int32_t firing_units_signal_quality_issues = 0;
    std::int32_t cues_passed_ff = 0;
    std::int32_t cues_failed_ff = 0;
    std::int32_t cues_passed_additional = 0;
    std::int32_t cues_failed_additional = 0;
    std::int32_t batteries_passed = 0;
    std::int32_t batteries_failed = 0;
    std::int32_t batteries_unit_load_tests_performed = 0;
    std::int32_t units_arm_unlocked = 0;
    std::int32_t units_disarmed = 0;
    std::int32_t units_discreet = 0;
    std::int32_t units_logging = 0;
    std::int32_t units_adaptive = 0;

    bool operator==(const test_statistics&) const = default;
};

test_statistics test_statistics_count(std::span<const std::shared_ptr<DataModels::firing_unit_test_data>> test_data,
                                      const DataModels::fire_file* fire_file,
                                      const observable_collection<DataModels::cue_remap_entry>* remaps);

}  // namespace Skorvan
