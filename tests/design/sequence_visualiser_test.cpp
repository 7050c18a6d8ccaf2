// The sequence visualiser on its own: where its labels and strokes go, how overlapping cues are
// spread apart, and its playback on a manual clock: the first cue's time at once, each stroke shown
// at its time and hidden when its effect ends, everything stopped when all are done, play again.
#include "design/sequence_visualiser.h"

#include "model/cue.h"
#include "model/ignition_time.h"
#include "model/material_item.h"
#include "model/position.h"
#include "model/sequence.h"
#include "support/manual_time_source.h"
#include "support/manual_ui_dispatcher.h"
#include "support/manual_wait_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using DataModels::cue;
using DataModels::material_item;
using DataModels::position;

// Expected places are written as fractions of the canvas, so they follow whatever size the
// visualiser uses.
constexpr double W = sequence_visualiser::canvas_width;
constexpr double H = sequence_visualiser::canvas_height;

// Logs each change as a sign and a stroke index, such as +0 for shown and -1 for hidden, so one
// comparison checks both which strokes changed and in what order. The time keeps the latest text
// alone.
struct recording_visualiser_view final : sequence_visualiser_view {
    void stroke_visibility_changed(std::size_t index, bool visible) override
    {
        changes.push_back((visible ? "+" : "-") + std::to_string(index));
    }
    void time_text_changed(const std::string& text) override { time = text; }
    std::vector<std::string> changes;
    std::string time;
};

// Holds everything the visualiser is built from. Add positions and cues first and call make last.
// Declare the result after the fixture so that it is destroyed first, as it is given a pointer to
// the view.
struct visualiser_fixture {
    visualiser_fixture() { pulse->set_time(0.05); }

    std::shared_ptr<position> add_position(const std::string& name)
    {
        auto p = std::make_shared<position>();
        p->set_position_name(name);
        seq->positions().add(p);
        return p;
    }
    std::shared_ptr<cue> add_cue(const std::shared_ptr<position>& p, double time, double duration, double angle = 90.0,
                                 double lift = 0.0)
    {
        auto m = std::make_shared<material_item>();
        m->set_duration(duration);
        m->set_lift_time(lift);
        m->set_predominant_colours({0xFFFF0000U});
        auto c = std::make_shared<cue>();
        c->set_position(p);
        c->set_material(m);
        c->set_cue_time(time);
        c->set_angle(angle);
        // Kept in the fixture's list and not added to the sequence here; the order of the calls
        // gives the stroke indices.
        cues.push_back(c);
        return c;
    }
    std::unique_ptr<sequence_visualiser> make()
    {
        auto v = std::make_unique<sequence_visualiser>(log, seq, cues, ui, monotonic);
        v->set_view(&view);
        return v;
    }
    // Both clocks move on together, a tick at a time.
    void advance(std::chrono::milliseconds by)
    {
        // Small steps let ticks fall between cue times, and the monotonic clock moves first so
        // that a tick run by the dispatcher reads the new time. A time that is not a multiple of
        // 10 rounds up: 15 ms takes two steps, 20 ms.
        for (auto left = by; left > 0ms; left -= 10ms) {
            monotonic.advance(10ms);
            ui.advance(10ms);
        }
    }

    debug_log log;
    testing::manual_wait_clock clock;
    // Built on clock, so it must be declared after it, just as seq must follow pulse.
    testing::manual_ui_dispatcher ui{clock};
    testing::manual_monotonic_time_source monotonic;
    std::shared_ptr<DataModels::ignition_time> pulse = std::make_shared<DataModels::ignition_time>();
    std::shared_ptr<DataModels::sequence> seq = std::make_shared<DataModels::sequence>(pulse);
    std::vector<std::shared_ptr<cue>> cues;
    recording_visualiser_view view;
};

TEST(sequence_visualiser_test, one_label_per_position_name_evenly_across_and_strokes_pointing_the_cues_way)
{
    visualiser_fixture f;
    f.seq->set_sequence_number(7);
    const auto a = f.add_position("A");
    const auto b = f.add_position("B");
    // Repeats a name, so three positions give two labels. Two labels split the width into thirds,
    // with centres at W/3 and 2W/3.
    f.add_position("A");
    f.add_cue(a, 1.0, 1.0, 90.0);
    f.add_cue(b, 2.0, 1.0, 45.0);
    f.add_cue(b, 3.0, 1.0, 135.0);
    const auto v = f.make();

    EXPECT_EQ(v->title(), "Sequence 7 visualiser");
    ASSERT_EQ(v->labels().size(), 2u);
    EXPECT_EQ(v->labels()[0].text, "A");
    EXPECT_EQ(v->labels()[1].text, "B");
    EXPECT_DOUBLE_EQ(v->position_placement("A"), W / 3);
    EXPECT_DOUBLE_EQ(v->position_placement("B"), 2 * W / 3);
    // The label is one column wide and centred, so its left edge lies half a column, W/6, before
    // the centre.
    EXPECT_DOUBLE_EQ(v->labels()[1].left, 2 * W / 3 - W / 6);
    EXPECT_DOUBLE_EQ(v->labels()[1].width, W / 3);
    EXPECT_DOUBLE_EQ(v->labels()[1].top, H / 2);

    const double length = std::min(H / 2, W / 3);
    ASSERT_EQ(v->cue_lines().size(), 3u);
    const auto& up = v->cue_lines()[0];
    EXPECT_DOUBLE_EQ(up.x1, W / 3);
    EXPECT_DOUBLE_EQ(up.y1, H / 2);
    // The stroke is laid out pointing left and then turned clockwise about its start by the cue's
    // angle. At 90 the tip lies straight above the start, at 45 up and to the left, at 135 up and
    // to the right; y grows downwards.
    EXPECT_DOUBLE_EQ(up.x2, W / 3 - length);
    EXPECT_DOUBLE_EQ(up.y2, H / 2);
    EXPECT_DOUBLE_EQ(up.rotation, 90.0);
    EXPECT_NEAR(up.tip_x, W / 3, 1e-9) << "90 degrees points straight up";
    EXPECT_NEAR(up.tip_y, H / 2 - length, 1e-9);
    EXPECT_LT(v->cue_lines()[1].tip_x, 2 * W / 3) << "below 90 leans left";
    EXPECT_GT(v->cue_lines()[2].tip_x, 2 * W / 3) << "above 90 leans right";
    EXPECT_EQ(up.brush, f.cues[0]->material()->predominant_colours_brush()) << "in the material's colours";
    for (const auto& stroke : v->cue_lines()) {
        EXPECT_FALSE(stroke.visible);
    }
}

TEST(sequence_visualiser_test, the_stroke_is_no_longer_than_a_column_when_columns_are_narrow)
{
    visualiser_fixture f;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        f.add_cue(f.add_position(name), 1.0, 1.0);
    }
    const auto v = f.make();
    // Five names give columns of W/6, shorter than half the height, so the column sets the length.
    EXPECT_DOUBLE_EQ(v->cue_lines()[0].x1 - v->cue_lines()[0].x2, W / 6);
}

TEST(sequence_visualiser_test, overlapping_cues_of_one_position_and_angle_are_spread_apart_and_touching_ones_are_not)
{
    visualiser_fixture f;
    const auto a = f.add_position("A");
    const auto b = f.add_position("B");
    f.add_cue(a, 10.0, 2.0);           // in the air 9.95 .. 12 (the 0.05 s firing pulse before)
    f.add_cue(a, 11.0, 2.0);           // 10.95 .. 13: overlaps the first
    f.add_cue(a, 11.5, 0.2, 90, 0.5);  // 10.95 .. 11.7: overlaps both
    f.add_cue(a, 12.05, 1.0);          // 12 .. 13.05: touches the first, overlaps only the second
    f.add_cue(a, 11.0, 2.0, 60.0);     // another angle
    f.add_cue(b, 11.0, 2.0);           // another position
    const auto v = f.make();
    std::vector<double> offsets;
    for (const auto& stroke : v->cue_lines()) {
        offsets.push_back(stroke.offset);
    }
    // Each earlier cue of the same position and angle that overlaps in time adds 5. The third
    // overlaps two and gets 10; the fourth only touches the first, overlaps the second and gets 5.
    // Cues at another angle or position do not count.
    EXPECT_EQ(offsets, (std::vector<double>{0.0, 5.0, 10.0, 5.0, 0.0, 0.0}));
    // The offset moves the start itself: two names put A at W/3, and 10 is added.
    EXPECT_DOUBLE_EQ(v->cue_lines()[2].x1, W / 3 + 10.0);
}

TEST(sequence_visualiser_test, playing_shows_each_stroke_from_its_time_until_its_effect_ends_then_stops)
{
    visualiser_fixture f;
    const auto a = f.add_position("A");
    f.add_cue(a, 10.0, 2.0);
    f.add_cue(a, 10.5, 1.0);
    const auto v = f.make();
    EXPECT_FALSE(v->button_pressed(logic_dialog_result::primary)) << "play keeps the dialog open";
    EXPECT_EQ(f.view.time, "0010.000") << "the clock starts at the first cue, shown at once";
    EXPECT_EQ(f.view.changes, (std::vector<std::string>{"+0"}));
    EXPECT_TRUE(v->ticking());
    EXPECT_TRUE(v->clock_running());

    struct step {
        std::chrono::milliseconds advance;
        std::string time;
        std::vector<std::string> changes;
    };
    // Advances add up from 10.000, and the changes are the whole log so far. Stroke 1 goes at 10.5
    // + 1.0 = 11.5 and stroke 0 at 10.0 + 2.0 = 12.0, so the later cue is hidden first.
    const std::vector<step> table{
        {490ms, "0010.490", {"+0"}},
        {10ms, "0010.500", {"+0", "+1"}},
        {990ms, "0011.490", {"+0", "+1"}},
        {10ms, "0011.500", {"+0", "+1", "-1"}},
        {500ms, "0012.000", {"+0", "+1", "-1", "-0"}},
    };
    for (const auto& s : table) {
        SCOPED_TRACE(s.time);
        f.advance(s.advance);
        EXPECT_EQ(f.view.time, s.time);
        EXPECT_EQ(f.view.changes, s.changes);
    }
    EXPECT_FALSE(v->ticking()) << "all shown and hidden: the tick stops";
    EXPECT_FALSE(v->clock_running());
    EXPECT_EQ(f.ui.running_timers(), 0u);
    // Time moves on after the end, and the unchanged text shows that no tick still updates it.
    f.advance(100ms);
    EXPECT_EQ(f.view.time, "0012.000");

    f.view.changes.clear();
    v->button_pressed(logic_dialog_result::primary);
    EXPECT_EQ(f.view.time, "0010.000") << "play again replays from the first cue";
    EXPECT_EQ(f.view.changes, (std::vector<std::string>{"+0"}));
    // At 10.500 both strokes are showing, so playing again has to hide both before it shows the
    // first.
    f.advance(500ms);
    f.view.changes.clear();
    v->button_pressed(logic_dialog_result::primary);
    EXPECT_EQ(f.view.changes, (std::vector<std::string>{"-0", "-1", "+0"})) << "a replay in the middle clears first";
}

TEST(sequence_visualiser_test, the_secondary_button_and_dismissing_stop_the_clock_and_the_tick)
{
    for (const bool secondary : {true, false}) {
        SCOPED_TRACE(secondary ? "secondary" : "dismissed");
        visualiser_fixture f;
        f.add_cue(f.add_position("A"), 10.0, 2.0);
        const auto v = f.make();
        v->button_pressed(logic_dialog_result::primary);
        f.advance(100ms);
        if (secondary) {
            EXPECT_TRUE(v->button_pressed(logic_dialog_result::secondary)) << "the secondary button closes";
        } else {
            v->dismissed();
        }
        EXPECT_FALSE(v->ticking());
        EXPECT_FALSE(v->clock_running());
        // The dispatcher is asked as well, so a timer left running behind a false ticking() would
        // be caught.
        EXPECT_EQ(f.ui.running_timers(), 0u);
    }
}

TEST(sequence_visualiser_test, a_sequence_without_cues_shows_nothing_and_play_only_clears)
{
    visualiser_fixture f;
    f.add_position("A");
    const auto v = f.make();
    EXPECT_TRUE(v->cue_lines().empty());
    EXPECT_FALSE(v->button_pressed(logic_dialog_result::primary));
    EXPECT_FALSE(v->ticking());
    EXPECT_FALSE(v->clock_running());
    // The view's time starts empty, and without a first cue play has no start time to show.
    EXPECT_TRUE(f.view.time.empty());
}

}  // namespace
}  // namespace Skorvan
