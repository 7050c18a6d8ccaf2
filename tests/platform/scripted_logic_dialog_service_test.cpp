#include "support/scripted_logic_dialog_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using testing::scripted_logic_dialog_service;

// Closes on the primary button only while its text is a number.
class number_dialog final : public logic_dialog {
public:
    bool button_pressed(logic_dialog_result button) override
    {
        // Recorded before the decision, so refused presses are listed as well.
        presses.push_back(button);
        if (button != logic_dialog_result::primary) {
            return true;
        }
        // Empty text needs its own check, because the search finds no wrong character in it and
        // would let it pass as a number.
        marked = text.empty() || text.find_first_not_of("0123456789") != std::string::npos;
        return !marked;
    }

    std::string text;
    bool marked = false;
    std::vector<logic_dialog_result> presses;
};

TEST(scripted_logic_dialog_service, a_refused_press_keeps_the_dialog_open_for_the_next_step)
{
    scripted_logic_dialog_service dialogs;
    // Steps are used in the order they were added. In this one the "a" of "12a" marks the text and
    // the press is refused, so the dialog stays open and the second step's "12" closes it.
    dialogs.script<number_dialog>([](number_dialog& d) {
        d.text = "12a";
        return logic_dialog_result::primary;
    });
    dialogs.script<number_dialog>([](number_dialog& d) {
        d.text = "12";
        return logic_dialog_result::primary;
    });
    number_dialog dialog;
    std::vector<logic_dialog_result> results;

    // Both steps run within this call, so the results can be checked straight after it.
    dialogs.show(dialog, [&](logic_dialog_result r) { results.push_back(r); });

    EXPECT_THAT(dialog.presses, ElementsAre(logic_dialog_result::primary, logic_dialog_result::primary));
    EXPECT_THAT(results, ElementsAre(logic_dialog_result::primary));
    EXPECT_EQ(dialogs.refused_presses(), 1u);
    EXPECT_EQ(dialogs.open_count(), 0u);
}

TEST(scripted_logic_dialog_service, without_steps_the_dialog_waits_and_dismissing_runs_no_handler)
{
    scripted_logic_dialog_service dialogs;
    number_dialog dialog;
    std::vector<logic_dialog_result> results;
    dialogs.show(dialog, [&](logic_dialog_result r) { results.push_back(r); });
    // Makes sure the dialog is open and waiting before it is dismissed.
    ASSERT_EQ(dialogs.oldest_open(), &dialog);

    dialogs.dismiss(dialog);

    EXPECT_THAT(results, ElementsAre(logic_dialog_result::dismissed));
    // Dismissing goes past button_pressed, so the dialog cannot refuse it, yet the caller still
    // gets a result.
    EXPECT_TRUE(dialog.presses.empty());
    EXPECT_EQ(dialogs.open_count(), 0u);
}

TEST(scripted_logic_dialog_service, a_step_for_another_kind_of_dialog_is_a_test_error)
{
    class other_dialog final : public logic_dialog {
    public:
        bool button_pressed(logic_dialog_result) override { return true; }
    };
    scripted_logic_dialog_service dialogs;
    dialogs.script<number_dialog>([](number_dialog&) { return logic_dialog_result::primary; });
    other_dialog dialog;
    // The first step is meant for a number_dialog. Throwing shows the mismatch at once, where a
    // dialog left waiting would hide it.
    EXPECT_THROW(dialogs.show(dialog, {}), std::logic_error);
}

}  // namespace
}  // namespace Skorvan
