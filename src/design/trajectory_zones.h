#pragma once

// The trajectory zones of a script's positions, worked out away from the UI thread. The page copies
// what each cue's flight needs into a trajectory_zone_job on the UI thread (the model objects stay
// there), the job is computed on a background thread, and the page draws the outcome back on the
// UI thread. The job and its outcome share nothing with the model.
//
//     auto job = std::make_shared<trajectory_zone_job>(...);   // UI thread: one flight per cue
//     trajectory_zone_outcome zones = compute_trajectory_zones(*job, [](std::size_t handled) {
//         return true;                                          // false gives up
//     });

#include "model/number_formatter.h"
#include "model/position_trajectory_result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan {

// One cue of a selected position whose ballistic data is complete.
struct trajectory_flight {
    std::size_t position = 0;   // index into trajectory_zone_job::position_names
    std::size_t handled = 0;    // cues of the script handled once this one is: its index + 1
    double burst_diameter = 0.0;        // metres
    double muzzle_velocity = 0.0;       // metres per second
    double projectile_mass = 0.0;       // grams
    double projectile_diameter = 0.0;   // millimetres
    double cue_angle = 0.0;             // degrees, at most 180
    double height = 0.0;                // metres, the position's
    std::string cause;                  // the cue as a zone's tooltip names it
};

struct trajectory_zone_job {
    std::vector<std::string> position_names;  // distinct, in the order their first cue came
    std::vector<trajectory_flight> flights;   // in cue-list order
    double wind_speed = 0.0;                  // metres per second, along every flight
    double variance = 0.0;                    // degrees taken off a cue straight up
    // Cues of the selected positions the page could not fly at all, with the cue-list count
    // handled once each is and its cause; the computation leaves them alone.
    std::vector<std::pair<std::size_t, std::string>> not_computable;
    DataModels::number_formatter numbers;     // the user's, taken on the UI thread
};

struct trajectory_zone_outcome {
    // One per job position name, same index; radii stay 0 where nothing was recorded.
    std::vector<std::shared_ptr<DataModels::position_trajectory_result>> results;
    // The flights that gave no result, as indexes into the job's flights.
    std::vector<std::size_t> no_result;
    bool completed = false;  // false when the progress callback gave up
};

// The cause text of a cue's zones: "SEQ: 3 (opener), POS: P1 @ 00012.500, SET: 75: Red comet".
std::string trajectory_cause_text(std::int32_t sequence_number, const std::string& sequence_hint,
                                  const std::string& position_name, double cue_time, double angle,
                                  const std::string& material_description);

// Flies every flight of the job, keeping per position the largest muzzle-break, blind and
// near-blind radius with its cause (the earlier cue wins a tie). `progress` hears the handled count
// after each flight; returning false stops the work with an incomplete outcome.
trajectory_zone_outcome compute_trajectory_zones(const trajectory_zone_job& job,
                                                 const std::function<bool(std::size_t handled)>& progress);

}  // namespace Skorvan
