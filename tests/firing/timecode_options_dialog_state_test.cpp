/*
 * Checks which timecode choices the dialog state offers for a given channel count, which one
 * starts out selected, and how checking or unchecking moves the selection. Two parameterised
 * suites build a fresh state per case from its channel count: one reads the opening state, the
 * other makes a single set_checked call and reads the mode back. Two plain tests cover the ends of
 * the range, where nothing is checked and where the mode is not in the list.
 */
#include "firing/timecode_options_dialog_state.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace Skorvan {
namespace {

// Per choice, in the dialog's order (mono, timecode only, multi, multi-mono).
using flags = std::array<bool, 4>;

struct opening_case {
    std::int32_t channels;
    flags enabled;
    flags checked;
    timecode_options mode;
};

class timecode_options_opening_test : public ::testing::TestWithParam<opening_case> {};

TEST_P(timecode_options_opening_test, the_channel_count_decides_what_is_offered_and_selected)
{
    const timecode_options_dialog_state state(GetParam().channels);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& choice = state.all_choices()[i];
        // The list position and the enum value must agree, since the flags in each opening_case
        // are looked up by the same index.
        EXPECT_EQ(choice.mode, static_cast<timecode_options>(i));
        EXPECT_EQ(choice.enabled, GetParam().enabled[i]) << "choice " << i;
        EXPECT_EQ(choice.checked, GetParam().checked[i]) << "choice " << i;
    }
    EXPECT_EQ(state.get_mode(), GetParam().mode);
    EXPECT_TRUE(state.primary_button_enabled());
}

// Zero and negative counts behave alike, leaving only timecode without audio. One channel adds
// mono and multi-mono, and multi needs at least two. With any audio channel present, mono is the
// opening selection.
INSTANTIATE_TEST_SUITE_P(
    channels, timecode_options_opening_test,
    ::testing::Values(opening_case{0, {false, true, false, false}, {false, true, false, false}, TIMECODE_OPTION_NONE},
                      opening_case{-1, {false, true, false, false}, {false, true, false, false}, TIMECODE_OPTION_NONE},
                      opening_case{1, {true, true, false, true}, {true, false, false, false}, TIMECODE_OPTION_MONO},
                      opening_case{2, {true, true, true, true}, {true, false, false, false}, TIMECODE_OPTION_MONO},
                      opening_case{6, {true, true, true, true}, {true, false, false, false}, TIMECODE_OPTION_MONO}));

struct selection_case {
    std::int32_t channels;
    timecode_options checked;
    bool accepted;
    timecode_options mode;
};

class timecode_options_selection_test : public ::testing::TestWithParam<selection_case> {};

TEST_P(timecode_options_selection_test, checking_a_choice_selects_it_alone_unless_it_is_disabled)
{
    timecode_options_dialog_state state(GetParam().channels);
    // A disabled choice is refused by returning false, and the earlier selection stays: with 1
    // channel, asking for multi leaves mono selected.
    EXPECT_EQ(state.set_checked(GetParam().checked, true), GetParam().accepted);
    EXPECT_EQ(state.get_mode(), GetParam().mode);
    int checked = 0;
    for (const auto& choice : state.all_choices()) {
        // Each flag adds 0 or 1, so the sum shows that the previous choice was unchecked, which
        // get_mode alone would not reveal.
        checked += choice.checked;
    }
    EXPECT_EQ(checked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    choices, timecode_options_selection_test,
    ::testing::Values(selection_case{2, TIMECODE_OPTION_NONE, true, TIMECODE_OPTION_NONE},
                      selection_case{2, TIMECODE_OPTION_MULTI, true, TIMECODE_OPTION_MULTI},
                      selection_case{2, TIMECODE_OPTION_MULTI_MONO, true, TIMECODE_OPTION_MULTI_MONO},
                      selection_case{2, TIMECODE_OPTION_MONO, true, TIMECODE_OPTION_MONO},
                      selection_case{1, TIMECODE_OPTION_MULTI, false, TIMECODE_OPTION_MONO},
                      selection_case{1, TIMECODE_OPTION_MULTI_MONO, true, TIMECODE_OPTION_MULTI_MONO},
                      selection_case{0, TIMECODE_OPTION_MONO, false, TIMECODE_OPTION_NONE},
                      selection_case{0, TIMECODE_OPTION_MULTI_MONO, false, TIMECODE_OPTION_NONE}));

TEST(timecode_options_dialog_state, with_nothing_selected_the_mode_is_multi)
{
    timecode_options_dialog_state state(2);
    // Unchecking the selected choice is accepted and selects no other in its place. The mode then
    // falls back to multi, even in the second state below, whose 0 channels leave the multi choice
    // disabled.
    ASSERT_TRUE(state.set_checked(TIMECODE_OPTION_MONO, false));
    EXPECT_EQ(state.get_mode(), TIMECODE_OPTION_MULTI);

    timecode_options_dialog_state without_audio(0);
    ASSERT_TRUE(without_audio.set_checked(TIMECODE_OPTION_NONE, false));
    EXPECT_EQ(without_audio.get_mode(), TIMECODE_OPTION_MULTI);
}

TEST(timecode_options_dialog_state, a_mode_outside_the_list_is_refused)
{
    timecode_options_dialog_state state(2);
    // Four choices make 3 the last valid value. A mode beyond it throws, unlike a disabled choice,
    // which returns false, and the selection is left as it was.
    EXPECT_THROW(state.set_checked(static_cast<timecode_options>(4), true), std::out_of_range);
    EXPECT_EQ(state.get_mode(), TIMECODE_OPTION_MONO);
}

}  // namespace
}  // namespace Skorvan
