// The timeline kinds: time checks and colours, tooltips, following the model, associated items,
// the 12-pixel bars and the waveform.

#include "surface_fixture.h"
#include "timeline_show.h"

#include "model/debug_log.h"
#include "placement_surface/audio_waveform_placement_item.h"
#include "placement_surface/cue_placement_item.h"
#include "placement_surface/marker_placement_item.h"
#include "placement_surface/pause_point_placement_item.h"
#include "placement_surface/sequence_placement_item.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan::PlacementSurface {
namespace {

using testing_support::nan;
using testing_support::surface_fixture;
using testing_support::timeline_show;

class timeline_items : public surface_fixture {
public:
    timeline_items()
    {
        // Ten pixels make one second and two pixels one unit of height, so a cue at 14 s in the
        // top row starts at pixel 140 and is 24 pixels high.
        canvas.set_declared_size(600, 120);
        surface.set_visibility(0, 0, 60, 60);  // 0.1 s and half a row per pixel
    }

    std::shared_ptr<cue_placement_item> show_cue(const std::shared_ptr<DataModels::cue>& c, double top = 0.0)
    {
        auto item = surface.get_placement_item<cue_placement_item>();
        // The model's link to its item is set before activation. Associated items are found
        // through it, and a cue or sequence without it is passed over.
        c->coverage_item = item;
        item->set_user_visibility(visibility::visible);
        // The NaN asks for an automatic z value, so items shown later lie above earlier ones.
        item->activate(top, nan, c, &show.pause_points);
        return item;
    }
    std::shared_ptr<sequence_placement_item> show_sequence(const std::shared_ptr<DataModels::sequence>& s,
                                                           double top = 0.0)
    {
        auto item = surface.get_placement_item<sequence_placement_item>();
        s->coverage_item = item;
        item->set_user_visibility(visibility::visible);
        item->activate(top, nan, s, &show.pause_points);
        return item;
    }
    static argb fill_of(const timeline_placement_item& item) { return item.rectangle().look().fill; }

    timeline_show show;
};

TEST_F(timeline_items, a_cue_is_red_when_it_cannot_launch_in_time_aqua_for_a_switch_and_green_otherwise)
{
    // The launch is the cue time less the lift time and the firing pulse. With a pulse of 0.5 the
    // cue at 12 with a lift of 1.5 launches at 10, and the one at 1 with a lift of 0.75 at -0.25.
    show.pulse->set_time(0.5);
    struct colour_case {
        const char* name;
        double cue_time, lift_time, pause_point;  // NaN: no pause point
        bool is_switch;
        argb fill;
    };
    // A pause point spoils a cue when it lies after the launch and no later than the cue time,
    // here above 10 and up to 12. So 11 and 12 give red, while 10 and 12.5 do not. Red also wins
    // over the colour of a switch.
    const colour_case cases[] = {
        {"launch before the show starts", 1.0, 0.75, nan, false, named_colours::red},
        {"pause point at the cue time", 12.0, 1.5, 12.0, false, named_colours::red},
        {"pause point at the launch", 12.0, 1.5, 10.0, false, named_colours::dark_green},
        {"pause point after the cue", 12.0, 1.5, 12.5, false, named_colours::dark_green},
        {"switch", 12.0, 1.5, nan, true, named_colours::aqua},
        {"switch with a pause point between", 12.0, 1.5, 11.0, true, named_colours::red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pause points are shared by all cases, so one left over from the case before could
        // turn this cue red.
        show.pause_points.clear();
        // NaN compares unequal even to itself, so the "no pause point" mark has to be tested with
        // isnan.
        if (!std::isnan(c.pause_point)) {
            show.pause_points.add(show.make_pause_point(99, c.pause_point));
        }
        auto seq = show.make_sequence(1, "", 0, 20, {c.cue_time}, show.make_material("m", c.lift_time, 2, c.is_switch));
        auto item = show_cue(seq->generated_cues()[0]);
        EXPECT_EQ(fill_of(*item), c.fill);
        EXPECT_EQ(item->rectangle().look().radii, corner_radii::uniform(5.0));
    }
}

TEST_F(timeline_items, the_launch_of_the_worked_example_is_minus_a_quarter_second)
{
    auto seq = show.make_sequence(1, "", 0, 5, {1.0}, show.make_material("m", 1.2, 2));
    const auto& c = seq->generated_cues()[0];
    // 1.0 less the lift of 1.2 is -0.2, and the firing pulse takes off the remaining 0.05. The
    // tolerance is there because 1.2 has no exact binary value.
    EXPECT_NEAR(launch_time(*c), -0.25, 1e-12);
    EXPECT_EQ(fill_of(*show_cue(c)), named_colours::red);
    EXPECT_EQ(fill_of(*show_sequence(seq)), named_colours::red) << "its sequence too";
}

TEST_F(timeline_items, pause_point_changes_recolour_every_active_cue_and_sequence)
{
    show.pulse->set_time(0.5);
    // With a lift of 1.5 and a pulse of 0.5 the two cues launch at 10 and 18.
    auto seq = show.make_sequence(1, "", 8, 10, {12.0, 20.0}, show.make_material("m", 1.5, 2));
    auto first = show_cue(seq->generated_cues()[0]);
    auto second = show_cue(seq->generated_cues()[1], 12);
    auto seq_item = show_sequence(seq, 24);
    ASSERT_EQ(fill_of(*first), named_colours::dark_green);
    ASSERT_EQ(fill_of(*seq_item), named_colours::dark_green);
    EXPECT_EQ(seq_item->rectangle().look().border, named_colours::dark_green);

    auto pause = show.make_pause_point(2, 11.0);
    // The pause point at 11 lies between the first cue's launch at 10 and its time of 12, but
    // before the second cue's launch at 18. One late cue is enough to turn the sequence red.
    show.pause_points.add(pause);
    EXPECT_EQ(fill_of(*first), named_colours::red);
    EXPECT_EQ(fill_of(*second), named_colours::dark_green);
    EXPECT_EQ(fill_of(*seq_item), named_colours::red);
    EXPECT_EQ(seq_item->rectangle().look().border, named_colours::dark_green) << "the outline stays";

    // Removing the pause point runs the check again, so the colours come back without a new
    // activation.
    show.pause_points.remove(pause);
    EXPECT_EQ(fill_of(*first), named_colours::dark_green);
    EXPECT_EQ(fill_of(*seq_item), named_colours::dark_green);
}

TEST_F(timeline_items, the_model_recolours_and_retitles_its_items)
{
    auto comet = show.make_material("Red comet", 0.5, 2);
    auto seq = show.make_sequence(3, "finale", 10, 5, {12.5}, comet);
    const auto& c = seq->generated_cues()[0];
    c->set_angle(45);
    auto cue_item = show_cue(c);
    auto seq_item = show_sequence(seq, 12);
    EXPECT_EQ(cue_item->tooltip_text_get(), "SEQ: 3 (finale), POS: P1 @ 0012.500, SET: 45: Red comet");
    EXPECT_EQ(cue_item->item_canvas()->tooltip(), cue_item->tooltip_text_get());
    EXPECT_EQ(seq_item->tooltip_text_get(), "SEQ: 3 (finale) @ 0010.000");

    seq->set_sequence_hint("");
    EXPECT_EQ(seq_item->tooltip_text_get(), "SEQ: 3 @ 0010.000");
    // The cue's tooltip names its sequence too, so the emptied hint is gone from it as well,
    // brackets included.
    c->set_angle(90);
    EXPECT_EQ(cue_item->tooltip_text_get(), "SEQ: 3, POS: P1 @ 0012.500, SET: 90: Red comet");
    seq->set_positions_initial_time(11);
    EXPECT_EQ(seq_item->tooltip_text_get(), "SEQ: 3 @ 0011.000");

    // A lift of 13 is longer than the 12.5 s before the cue, so the launch would fall before the
    // start of the show.
    comet->set_lift_time(13);
    EXPECT_EQ(fill_of(*cue_item), named_colours::red) << "fire_time";
    comet->set_is_switch(true);
    // With the lift back at 0.5 the cue is in time again, and the switch colour, hidden by red
    // until now, can show.
    comet->set_lift_time(0.5);
    EXPECT_EQ(fill_of(*cue_item), named_colours::aqua);
    // A pulse of 20 puts the launch at 12.5 - 0.5 - 20 = -8, so the sequence turns red through its
    // only cue.
    show.pulse->set_time(20);
    EXPECT_EQ(fill_of(*seq_item), named_colours::red) << "firing_pulse";
    // The items follow changes of the model in colour and text, but their position stays as it was
    // set at activation; the host has to move them.
    EXPECT_EQ(cue_item->left_get(), 12.5) << "no item moves itself";

    cue_item->deactivate();
    seq_item->deactivate();
    c->set_angle(10);
    // A pulse this short would let the cue launch in time again. The sequence item keeps its red
    // because it no longer listens.
    show.pulse->set_time(0.05);
    EXPECT_EQ(fill_of(*seq_item), named_colours::red) << "deactivated items follow nothing";
    EXPECT_EQ(cue_item->assoc_cue(), nullptr);
    EXPECT_EQ(seq_item->assoc_seq(), nullptr);
}

TEST_F(timeline_items, cue_and_sequence_items_take_their_place_and_limits_from_the_model)
{
    auto seq = show.make_sequence(1, "", 10, 5, {12.0, 14.0}, show.make_material("m", 0, 2));
    auto cue_item = show_cue(seq->generated_cues()[1]);
    auto seq_item = show_sequence(seq, 12);
    EXPECT_EQ(cue_item->left_get(), 14.0);
    EXPECT_EQ(cue_item->width_get(), 2.0);
    EXPECT_EQ(cue_item->height_get(), 12.0);
    // The sequence starts at 10 and the cue is at 14. When the sequence is dragged to 0 the cue
    // stands at 4, so it must not go further left.
    EXPECT_EQ(cue_item->left_move_min(), 4.0) << "cue time - sequence start";
    EXPECT_EQ(cue_item->top_move_min(), 0.0);
    EXPECT_EQ(cue_item->get_start_time(), 14.0);
    EXPECT_EQ(cue_item->get_duration(), 2.0);
    EXPECT_EQ(cue_item->get_end_time(), 16.0);
    // top() gives the row the item was activated with; the sequence item below returns its 12 in
    // the same way.
    EXPECT_EQ(cue_item->top(), 0.0) << "what the script saves";
    EXPECT_EQ(seq_item->get_positions_initial_time(), 10.0);
    EXPECT_EQ(seq_item->width_get(), 5.0);
    EXPECT_EQ(seq_item->left_move_min(), 0.0);
    EXPECT_EQ(seq_item->top(), 12.0);
    EXPECT_EQ(placement_item_utils::get_type(*seq_item), placement_item_type_sequence);
}

TEST_F(timeline_items, clicking_or_hovering_a_cue_takes_its_sequence_and_siblings_along)
{
    auto seq = show.make_sequence(1, "", 10, 10, {12.0, 14.0, 16.0}, show.make_material("m", 0, 1));
    auto other = show.make_sequence(2, "", 30, 10, {32.0}, show.make_material("m", 0, 1));
    auto c0 = show_cue(seq->generated_cues()[0]);
    auto c1 = show_cue(seq->generated_cues()[1]);
    auto c2 = show_cue(seq->generated_cues()[2]);
    // The sequence's bar lies at 24 to 36 in units, which is pixels 48 to 72, clear of the cues in
    // the top row.
    auto seq_item = show_sequence(seq, 24);
    auto stranger = show_cue(other->generated_cues()[0]);

    move(145, 5);  // over c1 (14 s to 15 s, pixels 140 to 150)
    for (const auto& item : std::vector<std::shared_ptr<placement_item>>{c0, c1, c2, seq_item}) {
        EXPECT_EQ(item->get_state(), placement_item_state_highlighted);
    }
    EXPECT_EQ(stranger->get_state(), placement_item_state_normal);
    // Pixel 250, 100 is 25 s at height 50, where no item lies.
    move(250, 100);
    EXPECT_EQ(c0->get_state(), placement_item_state_normal) << "hover ends for the whole group";

    click(145, 5);
    // The four are the three cues and their sequence, selected by one click on c1.
    EXPECT_EQ(surface.get_selected_placement_items().size(), 4U);
    // The last argument holds Shift, which adds to the selection instead of replacing it.
    click(325, 5, true);
    EXPECT_EQ(stranger->get_state(), placement_item_state_selected);
    // Shift on an item already selected takes it out, and its whole group goes with it, so the
    // stranger alone is left.
    click(125, 60, true);  // Shift on the sequence item
    EXPECT_EQ(surface.get_selected_placement_items(), (placement_item::item_list{stranger}));
}

TEST_F(timeline_items, siblings_are_reached_even_when_the_sequence_takes_no_change)
{
    auto seq = show.make_sequence(1, "", 10, 10, {12.0, 14.0, 16.0}, show.make_material("m", 0, 1));
    auto c0 = show_cue(seq->generated_cues()[0]);
    auto c1 = show_cue(seq->generated_cues()[1]);
    auto c2 = show_cue(seq->generated_cues()[2]);
    auto seq_item = show_sequence(seq, 24);
    // The qualified call runs the base class's select, which does not pass the change on to
    // associated items.
    seq_item->placement_item::select(surface.all_placement_items(), 0, 0, 1, 1);  // alone, as no click would
    move(125, 5);  // over c0
    // A selected item does not turn to highlighted when hovered. The hover still has to go on past
    // it to the two sibling cues.
    EXPECT_EQ(seq_item->get_state(), placement_item_state_selected);
    EXPECT_EQ(c1->get_state(), placement_item_state_highlighted);
    EXPECT_EQ(c2->get_state(), placement_item_state_highlighted);
    // The sequence comes first, then the siblings in cue order, without the cue that was asked.
    EXPECT_EQ(c0->find_associated(), (placement_item::item_list{seq_item, c1, c2}));
}

TEST_F(timeline_items, siblings_are_reached_when_the_sequences_bar_follows_another_sequence)
{
    auto seq = show.make_sequence(1, "", 10, 10, {12.0, 14.0}, show.make_material("m", 0, 1));
    auto other = show.make_sequence(2, "", 30, 10, {32.0}, show.make_material("m", 0, 1));
    auto c0 = show_cue(seq->generated_cues()[0]);
    auto c1 = show_cue(seq->generated_cues()[1]);
    auto bar = show_sequence(seq, 24);
    // From here the link from seq leads to an item that shows other. Siblings therefore have to be
    // found through the cue's own sequence; going through the bar would lead to the wrong cues.
    bar->activate(24, nan, other, &show.pause_points);  // reused for `other`; `seq` still links to it
    click(125, 5);                                      // c0
    EXPECT_EQ(c1->get_state(), placement_item_state_selected);
}

TEST_F(timeline_items, a_missing_associate_is_skipped)
{
    auto seq = show.make_sequence(1, "", 10, 10, {12.0, 14.0}, show.make_material("m", 0, 1));
    auto c0 = show_cue(seq->generated_cues()[0]);
    // The second cue and the sequence have no timeline item.
    EXPECT_TRUE(c0->find_associated().empty());
    click(125, 5);
    EXPECT_EQ(c0->get_state(), placement_item_state_selected);
}

TEST_F(timeline_items, dragging_a_cue_moves_its_whole_sequence_and_stops_when_the_sequence_reaches_zero)
{
    auto seq = show.make_sequence(1, "", 10, 10, {12.0}, show.make_material("m", 0, 1));
    auto c0 = show_cue(seq->generated_cues()[0]);
    auto seq_item = show_sequence(seq, 24);
    // The click selects the cue and its sequence, so the drag that follows moves both.
    click(125, 5);
    // The sequence starts at 10 and can move by at most -10 s. The whole group stops there, so the
    // cue ends at 12 - 10 = 2 and keeps its distance from the sequence start.
    drag({125, 5}, {0, 5});  // -12.5 s
    EXPECT_EQ(seq_item->left_get(), 0.0);
    EXPECT_EQ(c0->left_get(), 2.0);
}

TEST_F(timeline_items, pause_points_and_the_marker_are_twelve_pixel_bars_at_every_zoom)
{
    auto pause = show.make_pause_point(4, 20.0);
    pause->set_sequence_hint("speech");
    auto pause_item = surface.get_placement_item<pause_point_placement_item>();
    pause_item->set_user_visibility(visibility::visible);
    pause_item->activate(60, true, pause);
    auto marker = surface.get_placement_item<marker_placement_item>();
    marker->set_user_visibility(visibility::visible);
    marker->activate(5, 60, "Marker", true, 0, 1000);

    // On 600 pixels these windows give 0.1, 0.01 and 1 s per pixel. Drawn to scale, a bar of one
    // second would be 10, 100 and 1 pixels wide, so the width cannot come from the item's units.
    for (const double width : {60.0, 6.0, 600.0}) {
        SCOPED_TRACE(width);
        surface.set_visibility(0, 0, width, 60);
        EXPECT_EQ(pause_item->item_canvas()->width(), 12.0);
        EXPECT_EQ(marker->item_canvas()->width(), 12.0);
        EXPECT_EQ(pause_item->state_element().width(), 12.0);
    }
    surface.set_visibility(0, 0, 60, 60);
    // The left edge of the bar stands at its time: 20 s at 0.1 s per pixel is 200.
    EXPECT_EQ(pause_item->item_canvas()->left(), 200.0);
    EXPECT_EQ(pause_item->width_get(), 1.0) << "1 s wide for overlap";
    EXPECT_EQ(pause_item->z_order_get(), placement_item_z_order::pause_point);
    EXPECT_EQ(marker->z_order_get(), placement_item_z_order::marker);
    EXPECT_EQ(pause_item->tooltip_text_get(), "SEQ: 4 (speech) @ 0020.000");
    EXPECT_EQ(pause_item->marker_positon(), 20.0);
    EXPECT_EQ(marker->marker_positon(), 5.0);
    EXPECT_EQ(marker->tooltip_text_get(), "Marker");
    // Equal limits leave no room for vertical movement, so a drag can change only the time.
    EXPECT_EQ(marker->top_move_min(), marker->top_move_max()) << "pinned vertically";
    EXPECT_EQ(pause_item->left_move_min(), 0.0);

    pause->set_positions_initial_time(21.0);
    EXPECT_EQ(pause_item->tooltip_text_get(), "SEQ: 4 (speech) @ 0021.000");
    EXPECT_EQ(pause_item->left_get(), 20.0) << "it does not move itself";
    pause_item->deactivate();
    // After deactivation the item no longer follows the pause point, so the new hint does not
    // reach its tooltip.
    pause->set_sequence_hint("later");
    EXPECT_EQ(pause_item->tooltip_text_get(), "SEQ: 4 (speech) @ 0021.000");
}

TEST_F(timeline_items, the_marker_draws_above_a_cue_it_crosses)
{
    auto seq = show.make_sequence(1, "", 10, 10, {12.0}, show.make_material("m", 0, 3));
    auto c0 = show_cue(seq->generated_cues()[0]);
    auto marker = surface.get_placement_item<marker_placement_item>();
    marker->set_user_visibility(visibility::visible);
    marker->activate(13, 60, "Marker", true, 0, 1000);
    // The cue covers pixels 120 to 150 and the marker 130 to 142. Both lie under 135, and the
    // marker's layer wins; 125 is left of the marker and hits the cue.
    EXPECT_EQ(canvas.hit_test({135, 5})->data_context(), marker);
    EXPECT_EQ(canvas.hit_test({125, 5})->data_context(), c0);
}

// Waveforms of `seconds` seconds at one frame per second, so a view point is one second.
class timeline_waveform : public timeline_items {
public:
    std::shared_ptr<audio_waveform> waveform(const std::vector<std::int16_t>& samples)
    {
        auto aw = std::make_shared<audio_waveform>(log);
        // One frame per second makes the sample index equal to the time in seconds, so the tests
        // can read expected columns straight from the sample list.
        aw->frames_per_second = 1;
        aw->frames_recorded = static_cast<std::uint32_t>(samples.size());
        aw->recorded_frame_time = 1.0;
        aw->audio_duration = static_cast<double>(samples.size());
        aw->waveforms = {std::make_shared<const std::vector<std::int16_t>>(samples)};
        aw->waveform_merged_index = 0;
        return aw;
    }
    std::shared_ptr<audio_waveform_placement_item> show_waveform(const std::shared_ptr<audio_waveform>& aw, double left)
    {
        auto item = surface.get_placement_item<audio_waveform_placement_item>();
        item->set_user_visibility(visibility::visible);
        item->activate(left, 0, 50, "", placement_item_z_order::audio_waveform, true, aw);
        return item;
    }
    // Gives the indexes of the visible lines. Lines that are not needed stay in the item's list
    // but hidden, so the length of that list says nothing about what is drawn.
    static std::vector<std::size_t> shown_columns(const audio_waveform_placement_item& item)
    {
        std::vector<std::size_t> shown;
        for (std::size_t i = 0; i < item.lines().size(); ++i) {
            if (item.lines()[i]->is_visible()) {
                shown.push_back(i);
            }
        }
        return shown;
    }

    debug_log log;
};

TEST_F(timeline_waveform, each_column_is_a_centred_stroke_of_eighty_percent_of_the_height_for_full_scale)
{
    canvas.set_declared_size(10, 100);
    surface.set_visibility(0, 0, 10, 50);  // 1 s per pixel, the item 100 pixels high
    // A sample of 16384 is half of full scale: 0.5 x 80 % of 100 pixels is 40, centred on 50, so
    // 30 to 70. The sign does not matter. Silence still gets a stroke one pixel high, 49.5 to
    // 50.5.
    auto item = show_waveform(waveform({16384, 0, -16384, 32767, 16384, 0, 0, 0, 0, 0}), 0);
    ASSERT_EQ(item->lines().size(), 10U);
    struct column_case {
        std::size_t column;
        double y1, y2;
    };
    for (const auto& c : {column_case{0, 30, 70}, column_case{1, 49.5, 50.5}, column_case{2, 30, 70},
                          column_case{4, 30, 70}}) {
        SCOPED_TRACE(c.column);
        const auto& line = *item->lines()[c.column];
        EXPECT_TRUE(line.is_visible());
        EXPECT_NEAR(line.from().y, c.y1, 1e-3);
        EXPECT_NEAR(line.to().y, c.y2, 1e-3);
        // Half a pixel puts the stroke, one pixel thick, in the middle of its column.
        EXPECT_EQ(line.from().x, static_cast<double>(c.column) + 0.5);
        EXPECT_EQ(line.stroke().colour, named_colours::light_grey);
        EXPECT_EQ(line.stroke().thickness, 1.0);
    }
    // 32767 is just short of full scale, so the height falls slightly below 80 and needs the wider
    // tolerance.
    EXPECT_NEAR(item->lines()[3]->to().y - item->lines()[3]->from().y, 80.0, 1e-2);
    EXPECT_EQ(item->get_cue_in(), 0.0);
    EXPECT_EQ(item->width_get(), 10.0);
}

TEST_F(timeline_waveform, a_part_ten_seconds_in_starts_at_the_view_frame_for_ten_seconds)
{
    canvas.set_declared_size(10, 100);
    std::vector<std::int16_t> samples(30, 0);
    samples[10] = 16384;  // the only loud second
    auto item = show_waveform(waveform(samples), 5);
    // The window starts at 15 and the item at 5, so column 0 shows second 10, the loud one, at 0.5
    // x 80 = 40 pixels. Column 1 is silent and gets the minimum of one pixel.
    surface.set_visibility(15, 0, 10, 50);  // the visible part starts 10 s after the item's left
    EXPECT_NEAR(item->lines()[0]->to().y - item->lines()[0]->from().y, 40.0, 1e-3);
    EXPECT_NEAR(item->lines()[1]->to().y - item->lines()[1]->from().y, 1.0, 1e-3);
}

TEST_F(timeline_waveform, columns_past_the_end_of_the_audio_stay_empty_and_lines_are_reused)
{
    canvas.set_declared_size(20, 100);
    surface.set_visibility(0, 0, 20, 50);
    auto item = show_waveform(waveform(std::vector<std::int16_t>(8, 1000)), 0);
    // The audio lasts 8 s and one pixel is one second, so columns 0 to 7 are filled although the
    // canvas is 20 wide.
    EXPECT_EQ(shown_columns(*item), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    const auto first_line = item->lines()[0];

    surface.set_visibility(0, 0, 40, 50);  // zoomed out: 2 s per pixel
    // At two seconds per pixel the 8 s fit in four columns, and the other four lines are hidden.
    EXPECT_EQ(shown_columns(*item), (std::vector<std::size_t>{0, 1, 2, 3}));
    canvas.set_declared_size(40, 100);
    // 20 s on 40 pixels is half a second per pixel, so 8 s of audio need 16 columns. The first
    // eight lines are used again and eight are added.
    surface.set_visibility(0, 0, 20, 50);  // zoomed in
    EXPECT_EQ(item->lines().size(), 16U) << "only as many as the item's visible columns";
    EXPECT_EQ(item->lines()[0], first_line);
    canvas.set_declared_size(20, 100);
    surface.set_visibility(0, 0, 20, 50);
    EXPECT_EQ(item->lines().size(), 16U) << "the surplus is hidden, not removed";
    EXPECT_EQ(shown_columns(*item), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(timeline_waveform, its_state_shows_in_the_strokes_and_a_view_without_frames_draws_nothing)
{
    canvas.set_declared_size(10, 100);
    surface.set_visibility(0, 0, 10, 50);
    auto item = show_waveform(waveform(std::vector<std::int16_t>(10, 1000)), 0);
    move(3, 50);
    // The first column changes although the pointer is over column 3, as the state belongs to the
    // whole item.
    EXPECT_EQ(item->lines()[0]->stroke().colour, named_colours::antique_white);
    click(3, 50);
    EXPECT_EQ(item->lines()[0]->stroke().colour, named_colours::white);
    // The state element stays transparent, because a fill would cover the area of the waveform;
    // the state is carried by the stroke colour instead.
    EXPECT_EQ(item->state_element().look().fill, named_colours::transparent);
    // The call reports that the state changed, and the strokes are recoloured through to the last
    // column.
    EXPECT_TRUE(item->unselect());
    EXPECT_EQ(item->lines()[9]->stroke().colour, named_colours::light_grey);

    // With no samples both the frame count and the audio duration are 0, and no column is shown.
    auto silent = show_waveform(waveform({}), 0);
    EXPECT_TRUE(shown_columns(*silent).empty());
    item->deactivate();
    // Deactivating drops the item's hold on the waveform, so an unused item does not keep the
    // samples in memory.
    EXPECT_EQ(item->aw(), nullptr);
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
