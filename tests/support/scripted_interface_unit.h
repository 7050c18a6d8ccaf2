#pragma once

// An interface unit that is not a control interface unit (so it never allows ARM packets), for
// the firing page's arming tables: status polls answer at once with the results scripted
// beforehand, in order (answered when unscripted), and the arm lock is whatever the test sets.
//
//     auto unit = std::make_shared<scripted_interface_unit>();   // "TERROWIN", arming allowed
//     unit->script_status(false);                                 // first poll: not responding
//     unit->set_arm_lock_state(false);                            // locked for arming
//
// Call it on one thread (the UI thread of the test).

#include "devices/interface_unit.h"

#include <deque>
#include <string>
#include <utility>

namespace Skorvan::testing {

class scripted_interface_unit final : public DataModels::interface_unit {
public:
    explicit scripted_interface_unit(std::string display_name = "TERROWIN") : display_name_(std::move(display_name)) {}

    void script_status(bool answered) { status_results_.push_back(answered); }
    int status_polls() const { return status_polls_; }

    comms_quality_result comms_quality_get() const override { return {}; }
    std::string get_display_name() const override { return display_name_; }
    bool get_arm_lock_state() const override { return arm_lock_state_; }
    void set_arm_lock_state(bool value) override { set_property(arm_lock_state_, value, "arm_lock_state"); }

    completion<bool> status_update() override
    {
        ++status_polls_;
        bool answered = true;
        if (!status_results_.empty()) {
            answered = status_results_.front();
            status_results_.pop_front();
        }
        set_comms_activity_indicator(answered ? 1 : -1);
        return completion<bool>::from_value(answered);
    }

private:
    const std::string display_name_;
    bool arm_lock_state_ = true;
    std::deque<bool> status_results_;
    int status_polls_ = 0;
};

}  // namespace Skorvan::testing
