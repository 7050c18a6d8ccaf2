#pragma once

// A logic dialog service for page tests: each scripted step types into the dialog's logic object
// and names the button pressed, as a user would. A button whose handler refuses to close leaves the
// dialog open for the next step; a dialog with no step left stays open until the test answers.
//
//     dialogs.script<site_plan_setup_dialog>([](site_plan_setup_dialog& d) {
//         d.set_length_text("0");
//         return logic_dialog_result::primary;
//     });

#include "platform/logic_dialog_service.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Skorvan::testing {

class scripted_logic_dialog_service final : public logic_dialog_service {
public:
    using step = std::function<logic_dialog_result(logic_dialog&)>;

    void script(step s) { steps_.push_back(std::move(s)); }

    // A step for a dialog of a known kind; a dialog of another kind fails the test's expectation.
    template <class Dialog, class Typing>
    void script(Typing typing)
    {
        script([typing = std::move(typing)](logic_dialog& dialog) mutable -> logic_dialog_result {
            auto* typed = dynamic_cast<Dialog*>(&dialog);
            if (typed == nullptr) {
                throw std::logic_error("the scripted step expected another kind of dialog");
            }
            return typing(*typed);
        });
    }

    void show(logic_dialog& dialog, completion done) override
    {
        shown_.push_back(&dialog);
        open_.push_back(open_dialog{&dialog, std::move(done)});
        run_steps();
    }

    void dismiss(logic_dialog& dialog) override
    {
        for (auto it = open_.begin(); it != open_.end(); ++it) {
            if (it->dialog == &dialog) {
                auto done = std::move(it->done);
                open_.erase(it);
                if (done) {
                    done(logic_dialog_result::dismissed);
                }
                return;
            }
        }
    }

    // Presses a button of the oldest open dialog; returns whether it closed.
    bool press_open(logic_dialog_result button)
    {
        if (open_.empty()) {
            throw std::logic_error("no dialog is open");
        }
        return press(button);
    }

    logic_dialog* oldest_open() const { return open_.empty() ? nullptr : open_.front().dialog; }
    const std::vector<logic_dialog*>& shown() const { return shown_; }
    std::size_t open_count() const { return open_.size(); }
    // Presses whose handler kept the dialog open.
    std::size_t refused_presses() const { return refused_; }

private:
    struct open_dialog {
        logic_dialog* dialog;
        completion done;
    };

    void run_steps()
    {
        while (!open_.empty() && !steps_.empty()) {
            step next = std::move(steps_.front());
            steps_.pop_front();
            press(next(*open_.front().dialog));
        }
    }

    bool press(logic_dialog_result button)
    {
        logic_dialog* dialog = open_.front().dialog;
        if (button != logic_dialog_result::dismissed && !dialog->button_pressed(button)) {
            ++refused_;
            return false;
        }
        auto done = std::move(open_.front().done);
        open_.pop_front();
        if (done) {
            done(button);
        }
        return true;
    }

    std::deque<step> steps_;
    std::deque<open_dialog> open_;
    std::vector<logic_dialog*> shown_;
    std::size_t refused_ = 0;
};

}  // namespace Skorvan::testing
