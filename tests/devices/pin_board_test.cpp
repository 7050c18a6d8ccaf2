// The pin board's settings and the pending manual actions of one firing address.
#include "devices/pin_board_firing_unit_data.h"

#include "support/property_change_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace Skorvan {
namespace {

using DataModels::pin_board_firing_unit_data;
using DataModels::pin_board_state;

// GoogleTest builds a fresh fixture for each test, so no pending action or setting carries over.
// The tests change settings through `state`, which `data` was given as a shared pointer; it is
// declared first because members are initialised in declaration order.
class PinBoardTest : public ::testing::Test {
protected:
    std::shared_ptr<pin_board_state> state = std::make_shared<pin_board_state>();
    pin_board_firing_unit_data data{41,
                                    std::make_shared<DataModels::timer_sync_tick>(),
                                    state,
                                    nullptr,
                                    std::make_shared<observable_collection<DataModels::firing_unit>>(),
                                    std::make_shared<observable_collection<DataModels::cue_ignore_entry>>(),
                                    std::make_shared<observable_collection<DataModels::cue_remap_entry>>()};

    // Builds the full action array a collection should return: `action` at `index` and
    // CUEFIRE_ACTION_NONE elsewhere. An index past the end, such as 99, leaves the array all NONE,
    // which is how the tests spell "nothing was pending".
    static pin_board_firing_unit_data::actions none_but(std::size_t index, comms_cuefire_actions action)
    {
        pin_board_firing_unit_data::actions expected;
        expected.fill(CUEFIRE_ACTION_NONE);
        if (index < expected.size()) {
            expected[index] = action;
        }
        return expected;
    }
};

TEST_F(PinBoardTest, SettingsStartAsTheBoardExpectsAndAnnounceChanges)
{
    EXPECT_FALSE(state->enabled());
    EXPECT_EQ(state->action(), CUEFIRE_ACTION_FIRE);
    EXPECT_FALSE(state->enable_good_continuity());
    EXPECT_FALSE(state->group_mode());
    EXPECT_EQ(state->cue_enable_mode(), DataModels::PIN_BOARD_CUE_ENABLE_MODE_UNSCRIPTED);
    // Attached after the default checks, so it records just the setters below. The second
    // set_enabled(true) changes nothing and must add no second "enabled".
    testing::property_change_recorder changes(*state);
    state->set_enabled(true);
    state->set_enabled(true);
    state->set_action(CUEFIRE_ACTION_ON);
    state->set_group_mode(true);
    state->set_cue_enable_mode(DataModels::PIN_BOARD_CUE_ENABLE_MODE_ALL);
    state->set_enable_good_continuity(true);
    EXPECT_EQ(changes.names,
              (std::vector<std::string>{"enabled", "action", "group_mode", "cue_enable_mode", "enable_good_continuity"}));
    EXPECT_EQ(data.firing_address_display(), "42");
}

TEST_F(PinBoardTest, APendingActionIsTakenOnceAndRemembered)
{
    testing::property_change_recorder changes(data);
    // A pending action takes the board's action at the moment it is set, so cue 3 gets ON here.
    // The recorder watches `data`, not `state`, so this call adds no name.
    state->set_action(CUEFIRE_ACTION_ON);
    data.set_pending_action(3);
    EXPECT_EQ(changes.names, (std::vector<std::string>{"set_pending_action"}));
    EXPECT_TRUE(data.cue_action_is_pending());

    // Collecting hands over the array, empties it and drops the flag. The second, empty collection
    // must not overwrite the remembered actions, so cue 3 still reads ON afterwards.
    EXPECT_EQ(data.get_pending_actions(), none_but(3, CUEFIRE_ACTION_ON));
    EXPECT_FALSE(data.cue_action_is_pending());
    EXPECT_EQ(data.get_pending_actions(), none_but(99, CUEFIRE_ACTION_NONE));
    EXPECT_EQ(data.cue_action_last(), none_but(3, CUEFIRE_ACTION_ON));
}

TEST_F(PinBoardTest, StoppingClearingAndResetting)
{
    EXPECT_FALSE(data.stop_pending_action(3));  // nothing pending
    data.set_pending_action(3);
    EXPECT_TRUE(data.stop_pending_action(3));
    EXPECT_TRUE(data.cue_action_is_pending());  // stopping leaves the flag alone
    EXPECT_EQ(data.get_pending_actions(), none_but(99, CUEFIRE_ACTION_NONE));

    // Cue 0 is collected and becomes the last action, while cue 15 is cleared:
    // clear_pending_actions() returns it but does not record it as last.
    state->set_action(CUEFIRE_ACTION_OFF);
    data.set_pending_action(0);
    data.get_pending_actions();
    data.set_pending_action(15);
    EXPECT_EQ(data.clear_pending_actions(), none_but(15, CUEFIRE_ACTION_OFF));
    EXPECT_FALSE(data.cue_action_is_pending());
    EXPECT_EQ(data.cue_action_last(), none_but(0, CUEFIRE_ACTION_OFF));  // clearing keeps the last actions

    data.set_pending_action(7);
    // Unlike clearing, a reset also forgets the last actions.
    data.reset_state();
    EXPECT_FALSE(data.cue_action_is_pending());
    EXPECT_EQ(data.clear_pending_actions(), none_but(99, CUEFIRE_ACTION_NONE));
    EXPECT_EQ(data.cue_action_last(), none_but(99, CUEFIRE_ACTION_NONE));
}

TEST_F(PinBoardTest, ACueOutsideTheUnitIsRefused)
{
    testing::property_change_recorder changes(data);
    // 16 and -1 sit just outside the valid cues 0 to 15. A refused cue raises neither the flag nor
    // a notification.
    data.set_pending_action(16);
    data.set_pending_action(-1);
    EXPECT_TRUE(changes.names.empty());
    EXPECT_FALSE(data.cue_action_is_pending());
    EXPECT_FALSE(data.stop_pending_action(16));
    EXPECT_FALSE(data.stop_pending_action(-1));
}

TEST_F(PinBoardTest, ActionsSetOnOneThreadAreCollectedOnAnother)
{
    std::atomic<int> collected{0};
    {
        std::jthread collector([&](std::stop_token stop) {
            while (!stop.stop_requested()) {
                for (const auto action : data.get_pending_actions()) {
                    collected += action == CUEFIRE_ACTION_FIRE ? 1 : 0;
                }
            }
        });
        for (int i = 0; i < 500; ++i) {
            data.set_pending_action(i % 16);
            // Waits until the collector has taken the action. Cues repeat every 16 rounds, so
            // setting one again before it was collected would merge two actions into one and the
            // total would fall short of 500.
            while (data.cue_action_is_pending()) {
                std::this_thread::yield();
            }
        }
    }
    // The jthread's destructor has requested a stop and joined by now, so nothing else collects;
    // this picks up whatever was still pending.
    const auto left = data.get_pending_actions();
    collected += static_cast<int>(std::count(left.begin(), left.end(), CUEFIRE_ACTION_FIRE));
    EXPECT_EQ(collected.load(), 500);
}

}  // namespace
}  // namespace Skorvan
