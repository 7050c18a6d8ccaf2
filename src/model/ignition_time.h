#pragma once

#include "model/bindable.h"

namespace Skorvan::DataModels {

// The script's firing pulse: how long a firing unit takes from firing a cue to ignition. One
// object is shared by every sequence of a script; its change reaches every cue as "fire_time".
class ignition_time : public bindable {
public:
    static constexpr double default_time_s = 0.05;

    ignition_time() = default;

    double time() const { return time_; }
    void set_time(double value) { set_property(time_, value, "time"); }

private:
    double time_ = default_time_s;
};

}  // namespace Skorvan::DataModels
