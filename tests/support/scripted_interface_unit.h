#pragma once

// An interface unit for the firing page's arming tables, a timecode unit by default (it never
// allows ARM packets) or, when asked, a control interface unit: status polls answer at once with the results scripted
// beforehand, in order (answered when unscripted), and the arm lock is whatever the test sets.
//
//     auto unit = std::make_shared<scripted_interface_unit>();   // "TERROWIN", arming allowed
//     unit->script_status(false);                                 // first poll: not responding
//     unit->set_arm_lock_state(false);                            // locked for arming
//     auto ciu = std::make_shared<scripted_interface_unit>("BRANNOCK", true);   // relays ARM
//     ciu->hold_next_status();                                    // the next poll waits for release_held()
//
// Call it on one thread (the UI thread of the test).

#include "devices/interface_unit.h"

#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace Skorvan::testing {

class scripted_interface_unit final : public DataModels::interface_unit {
public:
    explicit scripted_interface_unit(std::string display_name = "TERROWIN", bool control_unit = false)
        : display_name_(std::move(display_name)), control_unit_(control_unit)
    {
    }

    void script_status(bool answered) { status_results_.push_back(answered); }
    int status_polls() const { return status_polls_; }
    void hold_next_status() { hold_status_ = true; }
    bool holding() const { return held_.has_value(); }
    void release_held()
    {
        auto held = std::exchange(held_, std::nullopt);
        if (held) {
            held->first.set_value(held->second);
        }
    }

    comms_quality_result comms_quality_get() const override { return {}; }
    std::string get_display_name() const override { return display_name_; }
    bool get_arm_lock_state() const override { return arm_lock_state_; }
    void set_arm_lock_state(bool value) override { set_property(arm_lock_state_, value, "arm_lock_state"); }
    bool is_control_interface_unit() const override { return control_unit_; }

    completion<bool> status_update() override
    {
        ++status_polls_;
        bool answered = true;
        if (!status_results_.empty()) {
            answered = status_results_.front();
            status_results_.pop_front();
        }
        set_comms_activity_indicator(answered ? 1 : -1);
        if (std::exchange(hold_status_, false)) {
            completion_source<bool> source;
            held_.emplace(source, answered);
            return source.get_completion();
        }
        return completion<bool>::from_value(answered);
    }

private:
    const std::string display_name_;
    bool control_unit_ = false;
    bool arm_lock_state_ = true;
    std::deque<bool> status_results_;
    int status_polls_ = 0;
    bool hold_status_ = false;
    std::optional<std::pair<completion_source<bool>, bool>> held_;
};

}  // namespace Skorvan::testing
