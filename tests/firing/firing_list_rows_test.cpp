// The two kinds of show row on the firing page: what the active firing list and the time line show
// for a row, and the colour that tells the crew where a cue stands in its firing.

#include "firing/active_firing_list_view_item.h"
#include "firing/firing_file_time_line_view_item.h"

#include <gtest/gtest.h>

#include <memory>

namespace Skorvan {
namespace {

using DataModels::fire_file;
using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;
using DataModels::fire_file_pause_point;
using DataModels::firing_file_time_line_view_data;
using row = active_firing_list_view_item;

// A cue of a material that lifts for 2 s, at 10 s, burning 3 s, in a show with a 0.05 s pulse.
struct cue_row {
    // Shared, because tests go on changing the content after construction and expect the row to
    // show the new values; the cue has to read this same object.
    std::shared_ptr<fire_file> show = std::make_shared<fire_file>();
    std::shared_ptr<fire_file_cue_content> content = std::make_shared<fire_file_cue_content>();
    firing_file_time_line_view_data data;

    cue_row()
    {
        // The pulse counts toward the fire time as well as the lift: 10.0 - 2.0 - 0.05 = 7.95 s,
        // the moment the row turns to the lifting colour.
        show->firing_pulse = 0.05;
        content->cue_time = 10.0;
        content->material_lift_time = 2.0;
        content->material_duration = 3.0;
        content->material_description = "Red peony";
        content->position_name = "Pos 1";
        // Address and cue are stored from zero; the time line shows these two as "5" and "12".
        content->set_firing_address(4);
        content->set_cue(11);
        data.firing_file = show;
        data.ffc = std::make_shared<fire_file_cue>(content);
    }
};

struct colour_case {
    double script_time;
    std::uint32_t colour;
};

class active_row_colour : public ::testing::TestWithParam<colour_case> {};

TEST_P(active_row_colour, follows_the_script_time)
{
    cue_row cue;
    // The update stores the row's standing in the data and row_background reads it from there, so
    // it has to come first. The two masks are all ones here, so no safety group is held back and
    // the script time alone decides the colour.
    cue.data.active_firing_update(GetParam().script_time, 0xFFFFFFFFU, 0xFFFFFFFFU);
    EXPECT_EQ(row::row_background(cue.data), GetParam().colour) << GetParam().script_time;
}

// A boundary belongs to the state it opens. Lifting runs from 7.95 (10 - 2 - 0.05) up to but not
// including 10.0, firing from 10.0 up to but not including 13.0 (10 + 3), and fired from 13.0 on.
// A negative script time, before the clock starts, still counts as enabled.
INSTANTIATE_TEST_SUITE_P(lift_2s_cue_10s_duration_3s_pulse_50ms, active_row_colour,
                         ::testing::Values(colour_case{-1.0, row::enabled_background},
                                           colour_case{0.0, row::enabled_background},
                                           colour_case{7.94, row::enabled_background},
                                           colour_case{7.95, row::lifting_background},
                                           colour_case{9.999, row::lifting_background},
                                           colour_case{10.0, row::firing_background},
                                           colour_case{12.999, row::firing_background},
                                           colour_case{13.0, row::fired_background},
                                           colour_case{100.0, row::fired_background}));

TEST(active_row, a_switch_goes_straight_from_transparent_to_red)
{
    cue_row cue;
    cue.content->material_is_switch = true;
    // An ordinary cue with this lift would be lifting at 9.99, since 7.95 has passed. The switch
    // stays enabled up to its cue time, although the 2 s lift is still set in its content.
    cue.data.active_firing_update(9.99, 0xFFFFFFFFU, 0xFFFFFFFFU);
    EXPECT_EQ(row::row_background(cue.data), row::enabled_background);
    cue.data.active_firing_update(10.0, 0xFFFFFFFFU, 0xFFFFFFFFU);
    EXPECT_EQ(row::row_background(cue.data), row::firing_background);
    EXPECT_TRUE(row::display(cue.data).switch_icon);
}

TEST(active_row, a_disabled_safety_group_is_light_green_before_the_clock_and_after_firing)
{
    cue_row cue;
    cue.content->position_safety_group_assignments = 1U << 3;
    // One time before the clock and one past the end of the burn at 13.0. The cleared bit 3 in the
    // last mask matches the cue's group and overrides the enabled colour as well as the fired one.
    for (const double time : {-1.0, 20.0}) {
        cue.data.active_firing_update(time, 0xFFFFFFFFU, ~(1U << 3));
        EXPECT_EQ(row::row_background(cue.data), row::safety_disabled_background) << time;
    }
    // Same time with the group enabled again: the row turns to fired, so the mask alone made the
    // difference above.
    cue.data.active_firing_update(20.0, 0xFFFFFFFFU, 0xFFFFFFFFU);
    EXPECT_EQ(row::row_background(cue.data), row::fired_background);
}

TEST(active_row, shows_its_times_with_five_integer_digits)
{
    cue_row cue;
    // The fire time moves with the cue time: 12.5 - 2.0 - 0.05 = 10.45, shown padded as
    // "00010.450".
    cue.content->cue_time = 12.5;
    const auto shown = row::display(cue.data);
    EXPECT_EQ(shown.cue_time, "00012.500");
    EXPECT_EQ(shown.fire_time, "00010.450");
    EXPECT_EQ(shown.material_desc, "Red peony");
    EXPECT_EQ(shown.position_name, "Pos 1");
    EXPECT_FALSE(shown.switch_icon);
    EXPECT_EQ(shown.material_safety_groups, "");
}

TEST(time_line_row, shows_a_cue_one_based_with_its_angle)
{
    cue_row cue;
    // The time line shows the cue time itself, 12.5, where the active list also gives the earlier
    // fire time.
    cue.content->cue_time = 12.5;
    cue.content->angle = 30.0;
    cue.content->material_part_number = "P-77";
    cue.content->material_label_description = "Peony 75mm";
    const auto shown = firing_file_time_line_view_item::display(cue.data);
    EXPECT_FALSE(shown.pause_point);
    EXPECT_EQ(shown.time, "00012.500");
    EXPECT_EQ(shown.firing_address, "5");
    EXPECT_EQ(shown.cue_number, "12");
    EXPECT_EQ(shown.part_description, "Red peony");
    EXPECT_EQ(shown.part_number, "P-77");
    EXPECT_EQ(shown.part_label, "Peony 75mm");
    EXPECT_EQ(shown.angle, "LEFT 30 (30)");
}

struct pause_case {
    std::optional<std::string> hint;
    const char* text;
};

class time_line_pause_row : public ::testing::TestWithParam<pause_case> {};

TEST_P(time_line_pause_row, says_where_the_display_pauses)
{
    firing_file_time_line_view_data data;
    // Setting ffpp makes this a pause row; no cue is attached, so the display has to work without
    // ffc. A hint such as "Speech" goes in brackets before the full stop, and a missing one leaves
    // the plain sentence.
    data.ffpp = fire_file_pause_point{};
    data.ffpp->hint = GetParam().hint;
    data.ffpp->pause_point = 62.25;
    const auto shown = firing_file_time_line_view_item::display(data);
    EXPECT_TRUE(shown.pause_point);
    EXPECT_EQ(shown.time, "00062.250");
    EXPECT_EQ(shown.pause_point_text_box, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(hints, time_line_pause_row,
                         ::testing::Values(pause_case{std::nullopt, "Display pauses at this time."},
                                           pause_case{"", "Display pauses at this time."},
                                           pause_case{"Speech", "Display pauses at this time (Speech)."}));

TEST(time_line_row, rows_alternate_light_gray_and_transparent)
{
    firing_file_time_line_view_data data;
    data.ffpp = fire_file_pause_point{};
    for (const std::int32_t number : {0, 1, 2, 3, 10, 11}) {
        // The same data object is renumbered on each pass, so the background has to follow the
        // current number. Zero counts as even, and 10 and 11 show that parity decides, not the
        // last change of colour.
        data.set_ordered_number(number);
        EXPECT_EQ(firing_file_time_line_view_item::display(data).background,
                  number % 2 != 0 ? firing_file_time_line_view_item::odd_background_colour
                                  : firing_file_time_line_view_item::even_background_colour)
            << number;
    }
}

}  // namespace
}  // namespace Skorvan
