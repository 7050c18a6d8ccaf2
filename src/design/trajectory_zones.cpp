/*
 * Turns a list of cue flights into the widest danger radii per position, each paired with a text
 * naming the cue that caused it. Flights are handled in order, and each raises its position's
 * radii only where it exceeds what is already recorded. The caller is told after each flight and
 * can stop the run, which leaves the results gathered so far in the outcome.
 */
#include "design/trajectory_zones.h"

#include "design/trajectory.h"
#include "model/show_time_text.h"

#include <cmath>
#include <utility>

namespace Skorvan {

std::string trajectory_cause_text(std::int32_t sequence_number, const std::string& sequence_hint,
                                  const std::string& position_name, double cue_time, double angle,
                                  const std::string& material_description)
{
    std::string text = "SEQ: " + std::to_string(sequence_number);
    if (!sequence_hint.empty()) {
        text += " (" + sequence_hint + ")";
    }
    text += ", POS: " + position_name + " @ " + DataModels::time_line_time_text(cue_time);
    text += ", SET: " + DataModels::general_number_text(angle) + ": " + material_description;
    return text;
}

trajectory_zone_outcome compute_trajectory_zones(const trajectory_zone_job& job,
                                                 const std::function<bool(std::size_t handled)>& progress)
{
    trajectory_zone_outcome outcome;
    outcome.results.reserve(job.position_names.size());
    // One result is made per name up front, so a flight's position index picks its result directly
    // and a position with no flights still gets an entry.
    for (const auto& name : job.position_names) {
        auto result = std::make_shared<DataModels::position_trajectory_result>();
        result->set_position_name(name);
        outcome.results.push_back(std::move(result));
    }
    const auto radius_text = [&job](double r) { return ", RADIUS: " + job.numbers.general(r); };
    for (std::size_t index = 0; index < job.flights.size(); ++index) {
        const trajectory_flight& flight = job.flights[index];
        // An index outside the names throws std::out_of_range instead of touching another
        // position's memory.
        auto& result = *outcome.results.at(flight.position);
        // Diameter to radius: a 60 m burst reaches 30 m from its centre.
        const double muzzle_break = flight.burst_diameter * 0.5;
        // Recorded before the flight: a shell that gives no flight still bursts at the mortar.
        if (muzzle_break > result.largest_muzzle_break_radius()) {
            result.record_if_largest_muzzle_break_radius(muzzle_break, flight.cause + radius_text(muzzle_break));
        }
        // Mass goes from grams to kilograms and diameter from millimetres to metres, while
        // drag_coefficient takes the diameter still in millimetres.
        const auto flown = trajectory::trajectory_compute_radius(
            flight.height, flight.muzzle_velocity, trajectory::flight_angle(flight.cue_angle, job.variance),
            flight.projectile_mass / 1000.0, flight.projectile_diameter / 1000.0, trajectory::air_density,
            trajectory::drag_coefficient(flight.projectile_diameter), job.wind_speed, trajectory::time_step);
        if (!flown) {
            outcome.no_result.push_back(index);
        } else {
            // The landing point may lie on either side of the mortar, and only its distance
            // counts: x = -120 gives a blind radius of 120.
            const double blind = std::abs(flown->x_position);
            if (blind > result.largest_blind_radius()) {
                result.record_if_largest_blind_radius(blind, flight.cause + radius_text(blind));
            }
            // A shell bursting where it lands adds its burst radius: 120 + 30 = 150.
            const double near_blind = blind + muzzle_break;
            if (near_blind > result.largest_near_blind_radius()) {
                result.record_if_largest_near_blind_radius(near_blind, flight.cause + radius_text(near_blind));
            }
        }
        // Flights without a result are reported too, so the count keeps moving. Giving up after
        // the last flight still leaves completed false.
        if (progress && !progress(flight.handled)) {
            return outcome;
        }
    }
    outcome.completed = true;
    return outcome;
}

}  // namespace Skorvan
