// The timeline's window arithmetic and the coverage strip, each on its own: zoom, scroll, typed
// ranges and view all; which pixel columns the strip lights for a window and its items.
#include "design/timeline_coverage.h"
#include "design/timeline_window.h"

#include "support/timeline_bench.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using testing::timeline_bench;

// Checks the window functions against tables of windows before and after, then drives a coverage
// strip directly. The strip tests share one path: a timeline_bench makes the cues,
// canvas_size_changed sets the number of columns, redraw takes the window's start and duration
// with the items, and lit_columns gives the indices to compare. A strip that is resized later
// works again from its last window and items.
TEST(timeline_window_test, zooming_keeps_the_time_in_place_or_centres_on_it_and_never_goes_below_a_second)
{
    struct row {
        timeline_window before;
        double direction;
        double time;
        timeline_window after;
    };
    // A step in leaves 0.8 of the width and a step out makes it 1.2 times as wide, so 300 s become
    // 240 or 360. The time keeps its share of the window: 150 is half way, hence 150 - 120 = 30.
    // In the last row 0.8 of 1.1 s would fall below a second, so the width is 1 and 10.5 stays 0.5
    // / 1.1 of the way in.
    const std::vector<row> rows{
        {{0, 300}, -1.0, 150.0, {30, 270}},
        {{0, 300}, +1.0, 150.0, {0, 360}},    // would start at -30: starts at 0, width kept
        {{0, 300}, -1.0, 400.0, {250, 550}},  // outside: centred, width kept
        {{0, 300}, -1.0, 300.0, {150, 450}},  // the end is outside
        {{0, 300}, +1.0, 0.0, {0, 360}},
        {{10, 11.1}, -1.0, 10.5, {10.5 - (0.5 / 1.1), 10.5 - (0.5 / 1.1) + 1.0}},
    };
    for (const auto& r : rows) {
        const auto got = timeline_zoom(r.before, r.direction, r.time);
        EXPECT_NEAR(got.from, r.after.from, 1e-9) << r.time;
        EXPECT_NEAR(got.to, r.after.to, 1e-9) << r.time;
    }
    timeline_window narrow{0, 300};
    // Without the floor 60 steps would leave 300 * 0.8^60, under a thousandth of a second. The
    // floor is reached at the 26th step and has to hold for the others.
    for (int i = 0; i < 60; ++i) {
        narrow = timeline_zoom(narrow, -1.0, 100.0);
    }
    EXPECT_DOUBLE_EQ(narrow.width(), 1.0);
}

TEST(timeline_window_test, scrolling_moves_a_second_and_left_stops_at_zero_keeping_the_width)
{
    // Only 0.4 s are left before zero, so both ends move by 0.4 and not by a full second; clamping
    // the start alone would shorten the window.
    EXPECT_EQ(timeline_scroll_left({0.4, 10.4}), (timeline_window{0.0, 10.0}));
    EXPECT_EQ(timeline_scroll_left({0.0, 10.0}), (timeline_window{0.0, 10.0}));
    EXPECT_EQ(timeline_scroll_left({5.0, 15.0}), (timeline_window{4.0, 14.0}));
    EXPECT_EQ(timeline_scroll_right({0.0, 10.0}), (timeline_window{1.0, 11.0}));
}

TEST(timeline_window_test, a_typed_range_must_be_numbers_more_than_a_second_apart)
{
    struct row {
        std::string from;
        std::string to;
        std::optional<timeline_window> taken;
    };
    // The limit is strict: exactly one second apart is refused and 1.001 is taken. A negative
    // start is allowed here, although scrolling left stops at zero, and reversed ends are refused,
    // not swapped.
    const std::vector<row> rows{
        {"0", "1", std::nullopt},
        {"0", "1.001", timeline_window{0.0, 1.001}},
        {"-5", "10", timeline_window{-5.0, 10.0}},
        {"10", "5", std::nullopt},
        {"abc", "10", std::nullopt},
        {"0", "ten", std::nullopt},
        {"", "10", std::nullopt},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(timeline_typed_range(r.from, r.to), r.taken) << r.from << " .. " << r.to;
    }
}

TEST(timeline_window_test, view_all_spans_the_script_and_at_least_a_second)
{
    // A script of length 0 would give a window of no width, so the one-second minimum applies.
    EXPECT_EQ(timeline_view_all(0.0), (timeline_window{0.0, 1.0}));
    EXPECT_EQ(timeline_view_all(210.0), (timeline_window{0.0, 210.0}));
}

// Both ends are included, so span(10, 14) is five columns; a first above last gives an empty list.
std::vector<std::size_t> span(std::size_t first, std::size_t last)
{
    std::vector<std::size_t> columns;
    for (std::size_t c = first; c <= last; ++c) {
        columns.push_back(c);
    }
    return columns;
}

TEST(timeline_coverage_test, a_column_is_lit_exactly_when_a_cue_burns_at_its_left_pixel)
{
    struct cue_span {
        double start;
        double duration;
    };
    struct row {
        const char* name;
        double from;
        double duration;
        double pixels;
        std::vector<cue_span> cues;
        std::vector<std::size_t> lit;
    };
    // Column c stands for the time from + c * duration / pixels, and a cue lights it from its
    // start up to, but not including, its end. At half a second a column, a cue from 10 to 12 s
    // lights 20 to 23. In the later window the cue from 90 to 105 s shows only its part after 100,
    // columns 0 to 4.
    const std::vector<row> rows{
        {"two overlapping cues", 0, 20, 20, {{10, 2}, {11, 4}}, span(10, 14)},
        {"a cue of no duration", 0, 20, 20, {{20, 0}, {5, 0}}, {}},
        {"no items", 0, 20, 20, {}, {}},
        {"half a second a column", 0, 300, 600, {{10, 2}}, span(20, 23)},
        {"a later window", 100, 20, 20, {{90, 15}, {110, 1}}, {0, 1, 2, 3, 4, 10}},
    };
    for (const auto& r : rows) {
        timeline_bench bench;
        timeline_coverage::item_list items;
        for (const auto& c : r.cues) {
            items.push_back(bench.put_cue(c.start, c.duration));
        }
        // The table may list cues out of time order, as the row with no durations does, and redraw
        // gets them sorted.
        timeline_coverage::sort_by_time(items);
        timeline_coverage strip;
        strip.canvas_size_changed(r.pixels, 8);
        strip.redraw(r.from, r.duration, items);
        EXPECT_EQ(strip.lit_columns(), r.lit) << r.name;
        EXPECT_EQ(strip.column_count(), static_cast<std::size_t>(r.pixels)) << r.name;
    }
}

TEST(timeline_coverage_test, items_that_tell_no_time_span_are_passed_over)
{
    timeline_bench bench;
    const auto cue = bench.put_cue(10, 2);
    timeline_coverage strip;
    strip.canvas_size_changed(20, 8);
    // The marker comes first in the list, so the strip has to go on past it to reach the cue.
    strip.redraw(0, 20, {bench.page().timeline_marker_position_item(), cue});
    EXPECT_EQ(strip.lit_columns(), span(10, 11));
}

TEST(timeline_coverage_test, shrunk_the_strip_keeps_its_columns_collapsed_and_grown_it_lights_the_new_ones)
{
    timeline_bench bench;
    const auto cue = bench.put_cue(0, 100);
    timeline_coverage strip;
    int repaints = 0;
    // Counts the change notices: three canvas sizes and one redraw make the four expected at the
    // end.
    strip.set_changed_handler([&] { ++repaints; });
    strip.canvas_size_changed(20, 8);
    strip.redraw(0, 20, {cue});
    EXPECT_EQ(strip.lit_columns(), span(0, 19));
    // No redraw call follows: the resize itself lights the columns anew. 20 s on 10 pixels fill
    // columns 0 to 9, while column_count stays at the 20 made before, so it is not the present
    // width.
    strip.canvas_size_changed(10, 8);  // now two seconds a column
    EXPECT_EQ(strip.column_count(), 20u);
    EXPECT_EQ(strip.lit_columns(), span(0, 9));
    // Growing past the 20 existing columns has to add 20 more and light them too, since the cue
    // covers the whole window.
    strip.canvas_size_changed(40, 8);  // half a second a column
    EXPECT_EQ(strip.column_count(), 40u);
    EXPECT_EQ(strip.lit_columns(), span(0, 39));
    EXPECT_EQ(repaints, 4);
}

TEST(timeline_coverage_test, items_sort_by_their_left_keeping_equal_ones_in_order)
{
    timeline_bench bench;
    const auto late = bench.put_cue(30, 1);
    const auto early = bench.put_cue(10, 1);
    const auto also_early = bench.put_cue(10, 5);
    // Only the start counts: the durations 1 and 5 do not break the tie between the two early
    // cues.
    EXPECT_EQ(timeline_coverage::ascending_time_sort(*early, *late), -1);
    EXPECT_EQ(timeline_coverage::ascending_time_sort(*late, *early), 1);
    EXPECT_EQ(timeline_coverage::ascending_time_sort(*early, *also_early), 0);
    // The sort has to be stable, as early stands before also_early here and nothing but that order
    // separates them.
    timeline_coverage::item_list items{late, early, also_early};
    timeline_coverage::sort_by_time(items);
    EXPECT_EQ(items, (timeline_coverage::item_list{early, also_early, late}));
}

}  // namespace
}  // namespace Skorvan
