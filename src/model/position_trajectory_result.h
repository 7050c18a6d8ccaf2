/*
 * Keeps a running maximum of three hazard radii, each paired with the text of its cause.
 * Candidates may arrive in any order through the three record methods, which hand their own pair
 * of fields to one shared helper that compares, stores and announces. Kept radii only grow and
 * nothing here resets them, so results of a fresh calculation need a new object.
 */
#pragma once

#include "model/bindable.h"

#include <string>

namespace Skorvan::DataModels {

// Per position, the largest hazard radii the trajectory view found and what caused each.
class position_trajectory_result : public bindable {
public:
    position_trajectory_result() = default;

    const std::string& largest_muzzle_break_cause() const { return largest_muzzle_break_cause_; }
    const std::string& largest_blind_cause() const { return largest_blind_cause_; }
    const std::string& largest_near_blind_cause() const { return largest_near_blind_cause_; }
    const std::string& position_name() const { return position_name_; }
    double largest_muzzle_break_radius() const { return largest_muzzle_break_radius_; }
    double largest_blind_radius() const { return largest_blind_radius_; }
    double largest_near_blind_radius() const { return largest_near_blind_radius_; }

    void set_position_name(std::string value) { set_property(position_name_, std::move(value), "position_name"); }

    // Keep the radius and its cause when strictly larger than the kept one; only the radius is
    // announced.
    void record_if_largest_muzzle_break_radius(double radius, std::string cause)
    {
        record_if_larger(largest_muzzle_break_radius_, largest_muzzle_break_cause_, radius, std::move(cause),
                         "largest_muzzle_break_radius");
    }
    void record_if_largest_blind_radius(double radius, std::string cause)
    {
        record_if_larger(largest_blind_radius_, largest_blind_cause_, radius, std::move(cause), "largest_blind_radius");
    }
    void record_if_largest_near_blind_radius(double radius, std::string cause)
    {
        record_if_larger(largest_near_blind_radius_, largest_near_blind_cause_, radius, std::move(cause),
                         "largest_near_blind_radius");
    }

private:
    void record_if_larger(double& kept_radius, std::string& kept_cause, double radius, std::string cause,
                          std::string_view name)
    {
        // Zero, negative and NaN radii are never kept, since the start value is 0, and on a tie
        // the earlier cause stays. With 12.0 kept, another 12.0 changes nothing, while 12.5
        // replaces both radius and cause.
        if (radius > kept_radius) {
            kept_radius = radius;
            kept_cause = std::move(cause);
            // Announced after both fields are stored, so a handler that reads the cause on a
            // radius change gets the one that belongs to the new radius.
            OnPropertyChanged(name);
        }
    }

    std::string largest_muzzle_break_cause_;
    std::string largest_blind_cause_;
    std::string largest_near_blind_cause_;
    std::string position_name_;
    // 0 means that no positive radius has been recorded yet.
    double largest_muzzle_break_radius_ = 0.0;
    double largest_blind_radius_ = 0.0;
    double largest_near_blind_radius_ = 0.0;
};

}  // namespace Skorvan::DataModels
